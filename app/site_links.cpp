/*
 * Builds the tool site's three addresses from kToolSiteHost by concatenation, and opens two of
 * them in the browser through open_url. The arguments of the label's press are ignored.
 */
#include "app/site_links.h"

#include "app/site_hosts.h"
#include "platform/shell.h"
#include "text/text_ops.h"

Text site_root_url() { return concat_texts({"http://", kToolSiteHost, "/"}); }

Text report_post_url() {
  return concat_texts({"http://", kToolSiteHost, "/forum.php?mod=post&action=newthread&fid=37"});
}

Text version_file_url() { return concat_texts({"http://", kToolSiteHost, "/php/update.txt"}); }

void open_site_link(std::int32_t, std::int32_t) { open_url(site_root_url()); }

void open_report_page() { open_url(report_post_url()); }
