#pragma once

#include <optional>
#include <string>

#include "rtl/error.h"
#include "rtl/text_reader.h"
#include "velmora/core/user_table.h"

namespace velmora {

// Reads the semicolon-separated user list at `path` into `table`, one line
// per row (the first line is the header and becomes the fixed row), nine
// fields per row, each cut by apptools::NextField. The list may be ANSI,
// UTF-8 or UTF-16 (see rtl::ReadText); the table takes its encoding. The
// table is not emptied first: an empty file leaves its rows as they were.
//
// Throws rtl::IoError when the file cannot be opened or read, and rtl::Error
// when it is no text list or breaks its encoding (the table is then
// unchanged; both messages name the file). When the table is left with one
// row (a list of one line), its header cannot be fixed: the table's refusal
// comes back, as the window shows it; a list with user rows gives nothing.
[[nodiscard]] std::optional<rtl::Error> ImportUserList(const std::string& path, UserTable& table);

// The user list at `path` read whole (rtl::ReadText); an rtl::IoError names
// the file as `path` gives it.
rtl::Text ReadUserList(const std::string& path);

// The same for a list already read (see rtl::ReadText, rtl::DecodeText).
[[nodiscard]] std::optional<rtl::Error> ImportUserText(rtl::Text text, UserTable& table);

}  // namespace velmora
