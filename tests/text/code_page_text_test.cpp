#include "text/code_page_text.h"

#include <gtest/gtest.h>

namespace {

const Text kZhongWen = "\xD6\xD0\xCE\xC4";  // "中文"
const ByteSet kZhongWenUtf16{0x2D, 0x4E, 0x87, 0x65, 0x00, 0x00};

TEST(MultibyteToUtf16, SizedWithTheAnsiCodePage) {
  EXPECT_EQ(multibyte_to_utf16("abc"), (ByteSet{0x61, 0, 0x62, 0, 0x63, 0, 0, 0}));
  EXPECT_EQ(multibyte_to_utf16(kZhongWen, kCpGbk), kZhongWenUtf16);
  EXPECT_EQ(multibyte_to_utf16(kZhongWen, kCpAnsi), kZhongWenUtf16);
  // "你好" in UTF-8 counts as three GBK characters in the measurement; the fourth unit stays zero.
  EXPECT_EQ(multibyte_to_utf16("\xE4\xBD\xA0\xE5\xA5\xBD"), (ByteSet{0x60, 0x4F, 0x7D, 0x59, 0, 0, 0, 0}));
  EXPECT_EQ(multibyte_to_utf16(""), (ByteSet{0, 0}));
}

TEST(MultibyteToUtf16, ResultThatDoesNotFitKeepsTheUnitsThatDo) {
  // Three bytes read as one GBK pair and a lone lead byte make 3 units with the terminator; read as UTF-8
  // they make 4 (an invalid sequence per byte and the terminator), so the last units do not fit.
  const ByteSet utf16 = multibyte_to_utf16("\x81\x30\x81");
  ASSERT_EQ(utf16.size(), 6u);
  EXPECT_EQ(utf16, (ByteSet{0xFD, 0xFF, 0x30, 0x00, 0xFD, 0xFF}));
}

TEST(Utf16ToMultibyte, StopsAtTheFirstZeroUnit) {
  EXPECT_EQ(utf16_to_multibyte(kZhongWenUtf16), kZhongWen);
  EXPECT_EQ(utf16_to_multibyte(kZhongWenUtf16, kCpUtf8), "\xE4\xB8\xAD\xE6\x96\x87");
  EXPECT_EQ(utf16_to_multibyte(ByteSet{0x41, 0, 0, 0, 0x42, 0, 0, 0}), "A");
  EXPECT_EQ(utf16_to_multibyte(ByteSet{}), "");
  EXPECT_EQ(utf16_to_multibyte(ByteSet{0, 0, 0x41, 0}), "");
}

TEST(Utf16ToMultibyte, NeverReadsPastAByteSetWithoutZeroUnit) {
  EXPECT_EQ(utf16_to_multibyte(ByteSet{0x41, 0x00, 0x42, 0x00}), "AB");
  EXPECT_EQ(utf16_to_multibyte(ByteSet{0x41, 0x00, 0x42}), "A");  // an odd last byte is no unit
  EXPECT_EQ(utf16_to_multibyte(ByteSet{0x41}), "");
}

TEST(Utf16ToMultibyte, ResultLongerThanItsBufferIsCutAtTheBuffer) {
  // "€€€€" takes 5 bytes in GBK with the terminator, so the buffer holds 10; UTF-8 needs 12 and the terminator.
  const ByteSet euros{0xAC, 0x20, 0xAC, 0x20, 0xAC, 0x20, 0xAC, 0x20, 0, 0};
  EXPECT_EQ(utf16_to_multibyte(euros, kCpUtf8), "\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2");
}

TEST(GbkToUtf8, ConvertsGbkAndKeepsAscii) {
  EXPECT_EQ(gbk_to_utf8(kZhongWen), "\xE4\xB8\xAD\xE6\x96\x87");
  EXPECT_EQ(gbk_to_utf8("plain ASCII 123 <>&"), "plain ASCII 123 <>&");
  EXPECT_EQ(gbk_to_utf8(""), "");
  EXPECT_EQ(gbk_to_utf8("\x81\x47"), "\xE4\xB8\x9F");  // "丟"
  EXPECT_EQ(gbk_to_utf8("a\x81"), "a?");               // a lead byte at the end
}

}  // namespace
