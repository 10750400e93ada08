// The query's fixed texts and markers, checked against the pages and texts written out independently here.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "app/query_markers.h"
#include "app/query_site.h"
#include "app/query_texts.h"
#include "platform/codepage.h"

// Reserves two bytes per UTF-16 unit, since GBK writes each character here in at most two bytes,
// then trims to the count the conversion returns. For example, the waiting text has 15 Chinese
// characters, giving 30 bytes, plus three ASCII dots, giving 33.
static std::string gbk_of(std::u16string_view text) {
  std::string out(text.size() * 2, '\0');
  int n = wide_char_to_multi_byte(kCpGbk, 0, text.data(), static_cast<int>(text.size()), out.data(),
                                  static_cast<int>(out.size()));
  out.resize(n);
  return out;
}

// The size adds up as 25 for the header tag, 4 for the two line breaks, 64 spaces, 23 for the h3
// tag, 2 for its line break, 72 spaces and 9 for "<a href=\"", giving 199.
TEST(QueryConstants, ListEntryMarkerMatchesTheSitesMarkupByteForByte) {
  const std::string entry = "<header class=\"clearfix\">\r\n\r\n" + std::string(64, ' ') +
                            "<h3 class=\"post-title\">\r\n" + std::string(72, ' ') + "<a href=\"";
  EXPECT_EQ(list_link_marker.size(), 199u);
  EXPECT_EQ(list_link_marker, entry);
  EXPECT_EQ(list_link_end, "\x22\x3E");
}

// The start marker stops at a bare CR, so the body begins with the LF. The end marker stops at the
// CR of the blank line after "</div>".
TEST(QueryConstants, ReportMarkersEndWithTheirExactLineBreaks) {
  EXPECT_EQ(report_start_marker, std::string_view("<div style=\"min-height:300px;\">\x0D"));
  EXPECT_EQ(report_end_marker, std::string_view("</div>\x0D\x0A\x0D"));
}

TEST(QueryConstants, ResultTextsAreTheirGbkBytes) {
  EXPECT_EQ(waiting_text, gbk_of(u"正在查询中，请耐心等待查询结果..."));
  EXPECT_EQ(waiting_text.size(), 33u);
  EXPECT_EQ(fallback_text, gbk_of(u"该用户还没有在本平台曝光过！"));
  EXPECT_EQ(fallback_text.size(), 28u);
  EXPECT_EQ(picture_tag, "<img src=\"");
}

TEST(QueryConstants, SiteAddressesShareOneHostWithAndWithoutWww) {
  const ExposureSite site = exposure_site("localhost:18080");
  EXPECT_EQ(site.exposure_home_url, "http://www.localhost:18080");
  EXPECT_EQ(site.exposure_list_url, "http://localhost:18080/list.php?s=");
  EXPECT_EQ(site.exposure_site_url, "http://www.localhost:18080/");
  EXPECT_EQ(site.picture_prefix, "<img src=\"http://www.localhost:18080/");
}
