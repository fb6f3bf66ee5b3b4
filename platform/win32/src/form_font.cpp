/*
 * Builds a form's font, looking up the described face among the installed ones first because
 * CreateFontIndirectW accepts an unknown name and quietly substitutes another face. An empty,
 * overlong or missing face leads to the system's message font instead. Both paths scale their
 * height with the same dpi, and the caller owns the returned font.
 */
#include "form_font.h"

#include "rtl/wide_text.h"
#include "win32/dpi.h"

namespace win32 {

namespace {
// Being called at all means a match, and returning 0 ends the enumeration there.
int CALLBACK NoteFound(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found)
{
    *reinterpret_cast<bool*>(found) = true;
    return 0;
}

bool FontInstalled(const std::wstring& face)
{
    LOGFONTW query{};
    query.lfCharSet = DEFAULT_CHARSET;
    face.copy(query.lfFaceName, LF_FACESIZE - 1);
    bool found = false;
    const ScreenDc screen;
    EnumFontFamiliesExW(screen.get(), &query, NoteFound, reinterpret_cast<LPARAM>(&found), 0);
    return found;
}
}  // namespace

UniqueFont CreateFormFont(const FontDescription& description, UINT dpi)
{
    const std::wstring face = rtl::Utf8ToWide(description.name);
    if (!face.empty() && face.size() < LF_FACESIZE && FontInstalled(face)) {
        LOGFONTW font{};
        font.lfHeight = ScaleFontHeight(description.height, dpi);
        font.lfWeight = FW_NORMAL;
        font.lfCharSet = DEFAULT_CHARSET;
        face.copy(font.lfFaceName, LF_FACESIZE - 1);
        return UniqueFont(CreateFontIndirectW(&font));
    }
    // The system's message font as at 96 DPI, scaled like a described one.
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    // Metrics fetched for the target dpi would have their height scaled twice.
    SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0, kDesignDpi);
    metrics.lfMessageFont.lfHeight = ScaleFontHeight(metrics.lfMessageFont.lfHeight, dpi);
    return UniqueFont(CreateFontIndirectW(&metrics.lfMessageFont));
}

}  // namespace win32
