#include "app/version_gate.h"

#include "app/site_links.h"
#include "platform/http_read_bytes.h"
#include "platform/shell.h"
#include "platform/window_kit.h"
#include "text/text_ops.h"

static constexpr std::string_view kExpectedVersion = "1.0";
static constexpr std::string_view kUpdateMessage =
    "\xB7\xA2\xCF\xD6\xD0\xC2\xB0\xE6\xB1\xBE\xA3\xAC"  // 发现新版本，
    "\xC4\xFA\xD0\xE8\xD2\xAA\xB8\xFC\xD0\xC2\xB2\xC5"  // 您需要更新才
    "\xC4\xDC\xBC\xCC\xD0\xF8\xCA\xB9\xD3\xC3\xA3\xA1";  // 能继续使用！

void check_for_update() { check_for_update_at(version_file_url()); }

void check_for_update_at(std::string_view url) {
  Text version;
  {
    const ByteSet body = http_read_bytes(url);
    version = to_text(body);
  }
  if (compare_texts(version, kExpectedVersion) == 0) return;
  // The browser opens only once the box is closed, and the program ends whether or not it could.
  message_box(kUpdateMessage, kBoxOk);
  open_url(site_root_url());
  end_program(0);
}
