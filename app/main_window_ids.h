// Ids of the main window and its controls, as the window definition gives them.
#pragma once

#include <cstdint>

inline constexpr std::int32_t kMainWindowId = 1375797249;
inline constexpr std::int32_t kMainWindowSelf = 100728832;  // the window addressed as a control of itself
inline constexpr std::int32_t kSkinWindowEx1 = 369171927;    // 窗口EX1
inline constexpr std::int32_t kEditboxEx1 = 369171928;       // 编辑框EX1
inline constexpr std::int32_t kButtonEx1 = 369171929;        // 按钮EX1, "快速查询"
inline constexpr std::int32_t kButtonEx2 = 369171930;        // 按钮EX2, "我要曝光"
inline constexpr std::int32_t kBrowseboxEx1 = 369171931;     // 浏览框EX1
inline constexpr std::int32_t kLabelEx1 = 369171932;         // 标签EX1
