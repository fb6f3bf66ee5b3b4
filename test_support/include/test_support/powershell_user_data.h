#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace test_support {

// The users' data of the PowerShell script read by the format's own rule,
// apart from the writer's code, for the tests and the fuzzers.
//
// The data stands in a single-quoted here-string: the lines between the line
// "$UserData = @'" and the line "'@", one per user, each ending in CR LF.
// A line is the list line's digits, then fields, each after a tab. A field
// is `- for no value, or the value's text in which a backtick starts an
// escape: `` a backtick, `t a tab, `n a line feed, `r a carriage return,
// `u{HEX} (upper-case hexadecimal, no leading zero) any other control
// character U+0000 to U+001F and the line breaks NEL (U+0085), U+2028 and
// U+2029. None of those characters stands in a field unescaped, and nothing
// else is escaped, so each value has exactly one way to be written.

struct PowerShellDataLine {
    int listLine = 0;
    // The fields after the list line, nothing for `-.
    std::vector<std::optional<std::string>> values;
};

// Reads one line of the data (without its CR LF) exactly; nothing when it
// holds anything else.
std::optional<PowerShellDataLine> ReadPowerShellDataLine(std::string_view line);

// A script cut where PowerShell cuts its here-string of users: it opens
// after the line "$UserData = @'" and ends at the first line that starts
// with a single quote (' or one of the typographic ‘ ’ ‚ ‛) followed by @.
// Any line break starts a line here, NEL, U+2028 and U+2029 included, more
// than PowerShell's tokenizer takes, so that no reading of the script finds
// an earlier end.
struct PowerShellUserBlock {
    std::string_view head;  // the script through the opening line and its CR LF
    // The here-string's text cut at each CR LF, without them; a rest
    // after the last CR LF is a line too.
    std::vector<std::string_view> lines;
    std::string_view tail;  // the script from the line that ends the here-string
};

// Nothing when the script has no opening line or the here-string never ends.
std::optional<PowerShellUserBlock> CutPowerShellUserBlock(std::string_view script);

}  // namespace test_support
