#pragma once

#include <optional>
#include <string>
#include <vector>

#include "win32/control.h"

namespace win32 {

// A multi-line text box with a vertical scroll bar; long lines wrap. Its
// lines are file lines: 8-bit text in the ANSI code page. Tab moves on to
// the next control, as everywhere in a form; Enter breaks the line.
class Memo : public Control {
public:
    explicit Memo(const ChildArgs& args);

    void SetReadOnly(bool readOnly);
    bool ReadOnly() const;

    std::vector<std::string> AnsiLines() const;
    void SetAnsiLines(const std::vector<std::string>& lines);
    // Lines from / to a text file (rtl::ReadTextLines / rtl::TextWriter, CR LF
    // after every line); throws rtl::IoError.
    void LoadFromFile(const std::string& path);
    void SaveToFile(const std::string& path) const;

    // Stays white when read-only, like an editable box.
    HBRUSH Background(HDC dc) override;

private:
    std::optional<LRESULT> HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
};

}  // namespace win32
