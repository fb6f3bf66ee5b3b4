/*
 * Shapes texts for display: a message may get a closing full stop, and a program's path becomes a
 * title.
 */
#include "rtl/texts.h"

#include "rtl/error.h"

namespace rtl {

std::string DisplayMessage(std::string_view message)
{
    std::string text(message);
    // Compared as unsigned, the last byte of "ü" (0xBC) lies above '.' and gets a stop; as a
    // negative char it would not.
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') text += '.';
    return text;
}

std::string DisplayMessage(const std::exception& error)
{
    const auto* failure = dynamic_cast<const Error*>(&error);
    if (failure && failure->EndsInPath()) return error.what();
    return DisplayMessage(std::string_view(error.what()));
}

std::string ApplicationTitle(std::string_view programPath)
{
    const auto slash = programPath.find_last_of("\\/");
    std::string_view name = slash == std::string_view::npos ? programPath : programPath.substr(slash + 1);
    // The name ends at its first dot, so "C:\Tools\QUIZ.V2.EXE" gives "Quiz". Without a dot, find
    // returns npos and the whole name stays.
    name = name.substr(0, name.find('.'));
    std::string title(name);
    for (std::size_t i = 1; i < title.size(); ++i)
        if (title[i] >= 'A' && title[i] <= 'Z') title[i] = static_cast<char>(title[i] - 'A' + 'a');
    return title;
}

}  // namespace rtl
