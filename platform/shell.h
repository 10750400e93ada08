// The shell's services that the program uses: opening an address in the desktop's browser, the user's private
// temporary folder, and writing a whole file.
#pragma once

#include <string_view>

#include "text/text.h"

// Folder code of the user's temporary folder.
inline constexpr int kTemporaryFolder = 11;

// Hands the address (a GBK text) to the desktop's URL handler as one argument, never through a shell, and returns
// without waiting. Failures are ignored.
void open_url(std::string_view address);

// The folder for `folder_code` (only kTemporaryFolder is known), ending with '/'; the empty text when there is none.
// The temporary folder is private to the user.
Text special_folder_path(int folder_code);

// Creates or truncates the file (never through a symbolic link, mode 0600), writes all bytes and closes it.
bool write_bytes_to_file(std::string_view path, const ByteSet& bytes);
