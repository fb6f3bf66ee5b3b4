/*
 * Splits a whole script into head, users and tail, aborts through Require on the first broken
 * property, and returns the users in script order. Head and tail are compared across calls, so the
 * checks depend on state that lasts for the process.
 */
#include "powershell_users.h"

#include <optional>

#include "require.h"
#include "rtl/ansi_code_page.h"
#include "script_lines.h"

namespace fuzz {

std::vector<test_support::PowerShellDataLine> ReadPowerShellUsers(std::string_view script)
{
    // Empty until the first script fills them; each later script, whatever its table, must match
    // that text exactly.
    static std::optional<std::string> head;
    static std::optional<std::string> tail;
    Require(script.starts_with("\xEF\xBB\xBF"), "the PowerShell script is UTF-8 with a mark");
    const std::optional<test_support::PowerShellUserBlock> block = test_support::CutPowerShellUserBlock(script);
    Require(block.has_value(), "the PowerShell script's here-string of users opens and ends");
    RequireUnchanging(head, block->head, "the PowerShell script's head is the same for every script");
    // A line that starts with '@ but goes on with other text fails here.
    Require(block->tail.starts_with("'@\r\n"), "the here-string of users ends at its own closing line");
    RequireUnchanging(tail, block->tail, "the PowerShell script's tail is the same for every script");
    std::vector<test_support::PowerShellDataLine> users;
    users.reserve(block->lines.size());
    for (const std::string_view text : block->lines) {
        std::optional<test_support::PowerShellDataLine> line = test_support::ReadPowerShellDataLine(text);
        Require(line.has_value(), "every line of the here-string is a data line, its fields spelt by the rule");
        users.push_back(std::move(*line));
    }
    return users;
}

std::string InUtf8(std::string_view cell, rtl::TextEncoding encoding)
{
    // Only ANSI cells are converted; others are copied byte for byte.
    return encoding == rtl::TextEncoding::kAnsi ? rtl::AnsiToUtf8(cell) : std::string(cell);
}

}  // namespace fuzz
