/*
 * Draws small pictures with GDI and turns them into icons with an alpha channel. DrawGlyph paints
 * a shape over a key colour in a 32-bit bitmap, with the mapping mode stretching the design grid
 * to the wanted size, then sets each pixel's alpha by comparing it with the key.
 * ButtonGlyph::ApplyTo picks the size for the dpi and keeps the icon alive while the button shows
 * it.
 */
#include "win32/glyphs.h"

#include <cstdint>
#include <cstring>

#include "rtl/error.h"
#include "win32/dpi.h"

namespace win32 {

namespace {

// Drawn on this colour, which no glyph uses; it becomes transparent.
constexpr COLORREF kTransparent = RGB(255, 0, 255);

struct Shape {
    COLORREF fill;
    COLORREF outline;
};

void Polygon(HDC dc, std::initializer_list<POINT> points, Shape shape)
{
    // Declared before the selections and so destroyed after them: GDI does not delete a brush or
    // pen that is still selected into a DC.
    const UniqueBrush brush(CreateSolidBrush(shape.fill));
    // Width 0 gives a one-pixel outline whatever the mapping's scale.
    const UniquePen pen(CreatePen(PS_SOLID, 0, shape.outline));
    const SelectedObject brushScope(dc, brush.get());
    const SelectedObject penScope(dc, pen.get());
    ::Polygon(dc, std::data(points), static_cast<int>(points.size()));
}

void Line(HDC dc, std::initializer_list<POINT> points, int width, COLORREF colour)
{
    const LOGBRUSH brush{BS_SOLID, colour, 0};
    // A geometric pen's width is in logical units, so it grows with the picture: width 2 covers 4
    // pixels in a 32-pixel icon.
    const UniquePen pen(ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_ROUND | PS_JOIN_ROUND,
                                     static_cast<DWORD>(width), &brush, 0, nullptr));
    const SelectedObject penScope(dc, pen.get());
    Polyline(dc, std::data(points), static_cast<int>(points.size()));
}

// All drawings use a 16 x 16 design grid; the DC's mapping scales it.
void DrawOpeningFolder(HDC dc)
{
    Polygon(dc, {{1, 3}, {5, 3}, {6, 4}, {12, 4}, {12, 13}, {1, 13}}, {RGB(214, 160, 48), RGB(120, 84, 16)});
    // The front goes second, to cover the lower part of the back.
    Polygon(dc, {{4, 7}, {15, 7}, {12, 13}, {1, 13}}, {RGB(252, 216, 96), RGB(120, 84, 16)});
}

void DrawCheckMark(HDC dc)
{
    Line(dc, {{3, 8}, {6, 11}, {13, 4}}, 2, RGB(0, 140, 40));
}

void DrawAbort(HDC dc)
{
    const UniqueBrush brush(CreateSolidBrush(RGB(200, 30, 30)));
    const UniquePen pen(CreatePen(PS_SOLID, 0, RGB(130, 10, 10)));
    const SelectedObject brushScope(dc, brush.get());
    const SelectedObject penScope(dc, pen.get());
    Ellipse(dc, 1, 1, 15, 15);
    Line(dc, {{5, 5}, {10, 10}}, 2, RGB(255, 255, 255));
    Line(dc, {{10, 5}, {5, 10}}, 2, RGB(255, 255, 255));
}

void DrawDiskette(HDC dc)
{
    Polygon(dc, {{1, 1}, {13, 1}, {15, 3}, {15, 15}, {1, 15}}, {RGB(40, 70, 150), RGB(20, 35, 90)});
    Polygon(dc, {{4, 1}, {11, 1}, {11, 6}, {4, 6}}, {RGB(200, 205, 215), RGB(110, 115, 125)});
    Polygon(dc, {{8, 2}, {10, 2}, {10, 5}, {8, 5}}, {RGB(40, 70, 150), RGB(40, 70, 150)});
    Polygon(dc, {{3, 9}, {13, 9}, {13, 15}, {3, 15}}, {RGB(250, 250, 250), RGB(110, 115, 125)});
}

void DrawDesign(HDC dc, Glyph glyph)
{
    switch (glyph) {
    // Nothing is drawn, which leaves the icon fully transparent.
    case Glyph::None: break;
    case Glyph::OpeningFolder: DrawOpeningFolder(dc); break;
    case Glyph::CheckMark: DrawCheckMark(dc); break;
    case Glyph::Abort: DrawAbort(dc); break;
    case Glyph::Diskette: DrawDiskette(dc); break;
    }
}

}  // namespace

UniqueIcon DrawGlyph(Glyph glyph, int size)
{
    // Rows of 32-bit pixels need no padding, so the bitmap is one run of size * size values, as
    // the alpha loop expects.
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = size;
    info.bmiHeader.biHeight = -size;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    const ScreenDc screen;
    const UniqueBitmap colour(CreateDIBSection(screen.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    const UniqueMemoryDc dc(CreateCompatibleDC(screen.get()));
    if (!colour || !dc) throw rtl::Error("Das Symbol kann nicht gezeichnet werden");
    {
        // This block ends the selection before CreateIconIndirect gets the bitmap, which must not
        // be selected into a DC by then.
        const SelectedObject bitmapScope(dc.get(), colour.get());
        const RECT all{0, 0, size, size};
        const UniqueBrush background(CreateSolidBrush(kTransparent));
        FillRect(dc.get(), &all, background.get());
        // The extents only take effect in this mode, so it is set first. At size 32, grid point 8
        // lands on pixel 16.
        SetMapMode(dc.get(), MM_ANISOTROPIC);
        SetWindowExtEx(dc.get(), 16, 16, nullptr);
        SetViewportExtEx(dc.get(), size, size, nullptr);
        DrawDesign(dc.get(), glyph);
        // GDI may still hold batched drawing calls; they must finish before the code reads the
        // pixels directly.
        GdiFlush();
    }
    // GDI leaves alpha at 0: make the drawn pixels opaque, the rest clear.
    auto* pixel = static_cast<std::uint32_t*>(bits);
    // A DIB pixel holds red in the high byte and blue in the low one, the reverse of a COLORREF,
    // so the key is put together anew.
    const std::uint32_t key = (GetRValue(kTransparent) << 16) | (GetGValue(kTransparent) << 8) | GetBValue(kTransparent);
    // A check mark pixel 0x00008C28 becomes 0xFF008C28, while a key pixel 0x00FF00FF becomes 0.
    for (int i = 0; i < size * size; ++i) pixel[i] = (pixel[i] & 0xFFFFFFu) == key ? 0u : (pixel[i] | 0xFF000000u);

    const UniqueBitmap mask(CreateBitmap(size, size, 1, 1, nullptr));
    ICONINFO icon{TRUE, 0, 0, mask.get(), colour.get()};
    // The icon gets its own copies of both bitmaps, so the local ones may be freed on return.
    UniqueIcon result(CreateIconIndirect(&icon));
    if (!result) throw rtl::Error("Das Symbol kann nicht gezeichnet werden");
    return result;
}

void ButtonGlyph::ApplyTo(HWND button, UINT dpi)
{
    // If drawing throws here, the button and icon_ still hold the previous icon.
    UniqueIcon icon = DrawGlyph(glyph_, Scale(16, dpi));
    SendMessageW(button, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(icon.get()));
    icon_ = std::move(icon);  // the old one only now, when the button no longer shows it
}

}  // namespace win32
