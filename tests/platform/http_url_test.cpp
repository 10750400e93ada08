#include "platform/http_url.h"

#include <gtest/gtest.h>

struct EscapeCase {
  const char* url;
  const char* wire;
};

static void PrintTo(const EscapeCase& c, std::ostream* os) { *os << ::testing::PrintToString(std::string(c.url)); }

class EscapeUrlForRequest : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(EscapeUrlForRequest, EncodesWhatCannotStandInAUrl) {
  const std::string wire = escape_url_for_request(GetParam().url);
  EXPECT_EQ(wire, GetParam().wire);
  for (unsigned char c : wire) EXPECT_TRUE(c > 0x20 && c < 0x7F) << int(c);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EscapeUrlForRequest,
    ::testing::Values(EscapeCase{"http://h/list.php?s=%D6%D0&x=1#f", "http://h/list.php?s=%D6%D0&x=1#f"},
                      EscapeCase{"http://h/a b", "http://h/a%20b"},
                      EscapeCase{"http://h/\r\nHost: evil\t\x7F", "http://h/%0D%0AHost:%20evil%09%7F"},
                      // 中文 in GBK becomes the UTF-8 of the characters.
                      EscapeCase{"http://h/\xD6\xD0\xCE\xC4?q=\xD6\xD0", "http://h/%E4%B8%AD%E6%96%87?q=%E4%B8%AD"},
                      // A double-byte character whose second byte is ASCII stays one character.
                      EscapeCase{"http://h/\x81\x40/", "http://h/%E4%B8%82/"},
                      // 0x80 is the euro sign; a lead byte at the end decodes to "?", which is encoded too.
                      EscapeCase{"http://h/\x80", "http://h/%E2%82%AC"},
                      EscapeCase{"http://h/x\xD6", "http://h/x%3F"},
                      // A lead byte before a line break cannot hide it: the pair decodes to "?".
                      EscapeCase{"http://h/\xD6\r\nX: 1", "http://h/%3F%0AX:%201"},
                      EscapeCase{"", ""}));
