#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// A script's fixed text from its file in the sources (see EmbeddedScript),
// cut where its users go. A line "<comment> @@BENUTZER@@" marks that place;
// when a line "<comment> @@BENUTZER ENDE@@" follows, the lines between them
// are the template of each user's lines. A line "<comment> @@EINSETZEN
// NAME@@" before or after them stands for the lines of the file NAME.
struct ScriptTemplate {
    // Every line with the script writer's line end, ready to be copied.
    std::string head;
    std::string tail;
    // The user template's lines as the file holds them, without line ends.
    std::vector<std::string_view> userLines;
};

// Throws std::logic_error for a file without its users' place.
ScriptTemplate ReadScriptTemplate(std::string_view fileName, std::string_view comment);

}  // namespace velmora
