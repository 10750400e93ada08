/*
 * Derives all four addresses by concatenation alone, so the host is used exactly as given. The
 * picture prefix is built last because it reuses the site URL.
 */
#include "app/query_site.h"

#include "app/query_texts.h"
#include "text/text_ops.h"

ExposureSite exposure_site(std::string_view host) {
  ExposureSite site;
  site.exposure_home_url = concat_texts({"http://www.", host});
  site.exposure_list_url = concat_texts({"http://", host, "/list.php?s="});
  site.exposure_site_url = concat_texts({"http://www.", host, "/"});
  site.picture_prefix = concat_texts({picture_tag, site.exposure_site_url});
  return site;
}
