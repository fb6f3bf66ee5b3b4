/*
 * Cuts an embedded script at its marker lines into the text before the users, the template of a
 * user's lines and the text after them. Head and tail are copied into strings with their
 * insertions filled in, while the user lines stay views, so the embedded text must outlive the
 * template.
 */
#include "script_template.h"

#include <span>
#include <stdexcept>

#include "embedded_scripts.h"
#include "rtl/text_writer.h"

namespace velmora {

namespace {

// The lines of a file's text, without their line ends.
std::vector<std::string_view> LinesOf(std::string_view text)
{
    std::vector<std::string_view> lines;
    // A line end at the very end adds no empty line: "a\r\nb\n" gives "a" and "b", as it does
    // without the last "\n".
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (line.ends_with('\r')) line.remove_suffix(1);
        lines.push_back(line);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return lines;
}

// The marker of a line "<comment> @@MARKER@@", or an empty view.
std::string_view MarkerOf(std::string_view line, std::string_view comment)
{
    if (!line.starts_with(comment) || !line.substr(comment.size()).starts_with(" @@") || !line.ends_with("@@"))
        return {};
    // Cuts off the comment, the three characters " @@" and the closing "@@": with a comment of one
    // character, a line of 14 leaves the 8 of "BENUTZER".
    return line.substr(comment.size() + 3, line.size() - comment.size() - 5);
}

// Appends `lines` to `text`, each with the writer's line end, the files they
// name in place of their insertion lines.
void AppendLines(std::string& text, std::span<const std::string_view> lines, std::string_view comment)
{
    constexpr std::string_view kInsert = "EINSETZEN ";
    for (const std::string_view line : lines) {
        if (const std::string_view marker = MarkerOf(line, comment); marker.starts_with(kInsert)) {
            // An inserted file can hold insertion lines of its own, with the same comment sign;
            // the files must not insert each other in a circle.
            AppendLines(text, LinesOf(EmbeddedScript(marker.substr(kInsert.size()))), comment);
            continue;
        }
        text.append(line).append(rtl::TextWriter::kLineEnd);
    }
}

}  // namespace

ScriptTemplate ReadScriptTemplate(std::string_view fileName, std::string_view comment)
{
    const std::vector<std::string_view> lines = LinesOf(EmbeddedScript(fileName));
    // Gives the number of lines when no line has the marker, which the checks below rely on.
    const auto marked = [&](std::string_view marker, std::size_t from) {
        std::size_t at = from;
        while (at < lines.size() && MarkerOf(lines[at], comment) != marker) ++at;
        return at;
    };
    const std::size_t users = marked("BENUTZER", 0);
    if (users == lines.size()) throw std::logic_error(std::string(fileName) + " has no line for its users");
    const std::size_t usersEnd = marked("BENUTZER ENDE", users);
    const std::span<const std::string_view> all(lines);
    ScriptTemplate script;
    AppendLines(script.head, all.first(users), comment);
    // Neither marker line is kept: with markers at indexes 10 and 14 the head takes 0 to 9, the
    // user lines are 11 to 13 and the tail starts at 15.
    if (usersEnd < lines.size()) {
        script.userLines.assign(lines.begin() + static_cast<std::ptrdiff_t>(users) + 1,
                                lines.begin() + static_cast<std::ptrdiff_t>(usersEnd));
        AppendLines(script.tail, all.subspan(usersEnd + 1), comment);
    } else {
        AppendLines(script.tail, all.subspan(users + 1), comment);
    }
    return script;
}

}  // namespace velmora
