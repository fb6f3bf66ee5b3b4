#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "rtl/text_encoding.h"
#include "test_support/powershell_user_data.h"

namespace fuzz {

// The users of a PowerShell script, a list's or a way back, read as
// PowerShell reads them: UTF-8 with a mark; the here-string of users ends
// where PowerShell ends it, at the first line that starts with a single
// quote and @, and that line is its closing line '@; every line before it
// is a data line by the format's rule (test_support/powershell_user_data.h);
// the head up to the here-string and the tail from its closing line are the
// same for every script.
std::vector<test_support::PowerShellDataLine> ReadPowerShellUsers(std::string_view script);

// A cell of `encoding` in UTF-8, as the PowerShell script holds it.
std::string InUtf8(std::string_view cell, rtl::TextEncoding encoding);

}  // namespace fuzz
