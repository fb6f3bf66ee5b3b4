#pragma once

#include "win32/unique_handles.h"

namespace win32 {

// The small pictures on buttons, drawn for this system at run time so they
// are sharp at every DPI.
enum class Glyph { None, OpeningFolder, CheckMark, Abort, Diskette };

// The glyph as an icon of `size` x `size` pixels with a transparent background.
UniqueIcon DrawGlyph(Glyph glyph, int size);

// The glyph a button shows, redrawn for each DPI.
class ButtonGlyph {
public:
    explicit ButtonGlyph(Glyph glyph) : glyph_(glyph) {}
    void ApplyTo(HWND button, UINT dpi);

private:
    Glyph glyph_;
    UniqueIcon icon_;
};

}  // namespace win32
