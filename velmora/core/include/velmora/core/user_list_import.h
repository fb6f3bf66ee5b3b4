#pragma once

#include <string>

#include "rtl/text_reader.h"
#include "velmora/core/user_table.h"

namespace velmora {

// Reads the semicolon-separated user list at `path` into `table`, one line
// per row (the first line is the header and becomes the fixed row), nine
// fields per row, each cut by apptools::NextField. The list may be ANSI,
// UTF-8 or UTF-16 (see rtl::ReadText); the table takes its encoding. The
// table is not emptied first: an empty file leaves its rows as they were.
//
// Throws rtl::IoError when the file cannot be opened or read, rtl::Error
// when it is no text list or breaks its encoding (the table is then
// unchanged; both messages name the file), and rtl::Error when the list has
// only one line, because the header row cannot then be fixed.
void ImportUserList(const std::string& path, UserTable& table);

// The user list at `path` read whole (rtl::ReadText); an rtl::IoError names
// the file as `path` gives it.
rtl::Text ReadUserList(const std::string& path);

// The same for a list already read (see rtl::ReadText, rtl::DecodeText).
void ImportUserText(rtl::Text text, UserTable& table);

}  // namespace velmora
