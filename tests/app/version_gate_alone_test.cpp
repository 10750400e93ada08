// The program's start without its browser plugin: this test binary is built into a folder of its own, where the
// kit looks for the plugin in vain.
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

#include "tests/app/gate_child.h"
#include "tests/support/loopback_listener.h"

TEST(VersionGateAloneDeathTest, WithoutTheBrowserPluginTheProgramWarnsAndGoesOnToTheGate) {
  const std::filesystem::path plugin =
      std::filesystem::read_symlink("/proc/self/exe").parent_path() / BROWSER_BOX_LIBRARY;
  ASSERT_FALSE(std::filesystem::exists(plugin));
  // [告警:] 无法载入支持库：<the path looked at>, then the gate as ever.
  const std::string warning = box_before_the_window(
      "\xE5\x91\x8A\xE8\xAD\xA6:",
      "\xE6\x97\xA0\xE6\xB3\x95\xE8\xBD\xBD\xE5\x85\xA5\xE6\x94\xAF\xE6\x8C\x81\xE5\xBA\x93\xEF\xBC\x9A" +
          plugin.string(),
      "");
  EXPECT_EXIT(
      {
        RefusingPort refusing;
        start_program(refusing.port(), [] { return std::string(); });
      },
      ::testing::ExitedWithCode(0), warning + "(.|\n)*" + update_path_output(""));
}
