// The tool's own web site: its addresses, and the two links of the main window that open them.
#pragma once

#include <cstdint>

#include "text/text.h"

// "http://" host "/".
Text site_root_url();
// "http://" host "/forum.php?mod=post&action=newthread&fid=37".
Text report_post_url();
// "http://" host "/php/update.txt".
Text version_file_url();

// Press of the left button on 标签EX1: opens the site's root. The point and key state are not used.
void open_site_link(std::int32_t point, std::int32_t key_state);
// Click on 按钮EX2: opens the forum page where a new report is posted.
void open_report_page();
