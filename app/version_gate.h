// The version gate: before the main window is first shown, the tool's site must answer "1.0".
#pragma once

#include <string_view>

// Created-event handler of the main window: the gate on the tool's own version file.
void check_for_update();

// The gate on the version file at `url`: returns when its body, up to the first zero byte, is exactly "1.0";
// otherwise tells the user, opens the site's root in the browser and ends the program with code 0.
void check_for_update_at(std::string_view url);
