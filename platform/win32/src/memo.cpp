#include "win32/memo.h"

#include "rtl/text_reader.h"
#include "rtl/text_writer.h"
#include "rtl/wide_text.h"

namespace win32 {

namespace {
constexpr std::wstring_view kLineBreak = L"\r\n";
}  // namespace

Memo::Memo(const ChildArgs& args)
    : Control(args, WC_EDITW, WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN,
              WS_EX_CLIENTEDGE)
{
}

void Memo::SetReadOnly(bool readOnly)
{
    SendMessageW(Handle(), EM_SETREADONLY, readOnly, 0);
}

bool Memo::ReadOnly() const
{
    return (GetWindowLongPtrW(Handle(), GWL_STYLE) & ES_READONLY) != 0;
}

std::vector<std::string> Memo::AnsiLines() const
{
    // A line break ends a line; one that ends the text starts no further line.
    const std::wstring text = WideText();
    std::vector<std::string> lines;
    std::wstring_view rest = text;
    while (!rest.empty()) {
        const std::size_t end = rest.find(kLineBreak);
        lines.push_back(rtl::WideToAnsi(rest.substr(0, end)));
        rest = end == std::wstring_view::npos ? std::wstring_view{} : rest.substr(end + kLineBreak.size());
    }
    return lines;
}

void Memo::SetAnsiLines(const std::vector<std::string>& lines)
{
    // Every line ends with a line break, as in a file, so that a last empty
    // line is kept: reading stops at a line break that ends the text.
    std::wstring text;
    for (const std::string& line : lines) {
        text += rtl::AnsiToWide(line);
        text += kLineBreak;
    }
    SetWindowTextW(Handle(), text.c_str());
}

void Memo::LoadFromFile(const std::string& path)
{
    SetAnsiLines(rtl::ReadTextLines(path));
}

void Memo::SaveToFile(const std::string& path) const
{
    rtl::TextWriter writer(path);
    for (const std::string& line : AnsiLines()) writer.WriteLine(line);
    writer.Close();
}

std::optional<LRESULT> Memo::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A multi-line edit control asks for every key, Tab too, and passes Tab
    // to its parent, here a panel or group box that does nothing with it.
    // Giving Tab up lets the form's tab order move on; the other keys stay
    // the box's.
    const auto* key = reinterpret_cast<const MSG*>(lParam);
    if (message == WM_GETDLGCODE && key && key->message == WM_KEYDOWN && key->wParam == VK_TAB)
        return DefSubclassProc(Handle(), message, wParam, lParam) & ~LRESULT{DLGC_WANTALLKEYS | DLGC_WANTTAB};
    return Control::HandleMessage(message, wParam, lParam);
}

HBRUSH Memo::Background(HDC dc)
{
    SetBkColor(dc, GetSysColor(COLOR_WINDOW));
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    return GetSysColorBrush(COLOR_WINDOW);
}

}  // namespace win32
