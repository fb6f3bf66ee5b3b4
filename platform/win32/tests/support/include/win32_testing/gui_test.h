#pragma once
// What the window tests share: a ModalUi that records instead of waiting,
// message pumping, pressing buttons, and reading what a grid shows.

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "win32/control.h"
#include "win32/form_description.h"
#include "win32/modal_ui.h"

namespace win32_testing {

class RecordingModalUi : public win32::ModalUi {
public:
    void ShowMessage(const win32::MessageRequest& request) override { messages.push_back(request); }
    std::optional<std::string> OpenFile(const win32::OpenFileRequest& request) override
    {
        openRequests.push_back(request);
        return openAnswer;
    }

    std::vector<win32::MessageRequest> messages;
    std::vector<win32::OpenFileRequest> openRequests;
    std::optional<std::string> openAnswer;  // the dialog's answer; nothing: cancelled
};

// Handles every message waiting in this thread's queue. True when WM_QUIT
// was among them (the application asked to end).
bool PumpMessages();

// Handles this thread's messages until `done` holds, as long as it takes
// a busy machine, within two minutes. Gives `done` at the end.
bool PumpUntil(const std::function<bool()>& done);

// Presses a button the way the user does, through BM_CLICK.
void Click(const win32::Control& button);

// Gives `target` the focus in the foreground window and presses `key` on
// the keyboard while the keys `held` (Ctrl, Shift) are down, through the
// system's input, so that `target` gets it as from the user; returns once
// the key's release reached `target` (a failure after five seconds without).
void PressKey(HWND target, UINT key, std::initializer_list<UINT> held = {});

// Sends `form` WM_DPICHANGED for `dpi` with the window rectangle Windows
// would suggest (its size scaled from the current DPI). Returns how many
// times a control or child window was handed a new font while the one it
// was painting with had already been freed (0 when all is well).
int ChangeDpi(HWND form, UINT dpi);

// Moves `form` from the design DPI to `dpi` (ChangeDpi) and expects that no
// window was handed a font while painting with a freed one, and that every
// child window then paints with a live font scaled from the one it had.
void ExpectFontsRescaled(HWND form, UINT dpi);

// The height of the live font `window` paints with (WM_GETFONT); 0 when it
// has none or the font was freed.
LONG FontHeight(HWND window);

// The window's place and size in its parent's client area.
win32::Bounds BoundsInParent(HWND window);

// Every descendant window of `parent`.
std::vector<HWND> ChildWindows(HWND parent);

// How tall the text of `window` is, drawn in its font and wrapped at word
// breaks to `width` pixels (DrawText's DT_WORDBREAK).
int WrappedTextHeight(HWND window, int width);

// What a tooltip of this thread shows while the mouse rests in the middle of
// `window`; empty when none would show.
std::wstring ToolTipText(HWND window);

// What a StringGrid's list view shows, and the user's mouse and keys on it.
// Rows are the list view's: row 0 is the first row below the header.
struct GridView {
    explicit GridView(const win32::Control& grid) : window(grid.Handle()) {}
    int Rows() const;
    int Columns() const;
    bool HasHeader() const;
    std::wstring Header(int column) const;
    std::wstring Cell(int row, int column) const;
    int ColumnWidth(int column) const;
    // The cell's rectangle in the grid's client area, as LVM_GETSUBITEMRECT has it.
    RECT CellRect(int row, int column) const;
    // A left click in the middle of the cell.
    void Click(int row, int column) const;
    void Press(UINT key) const;
    // The colour the grid paints near the cell's right edge, clear of its text.
    COLORREF Background(int row, int column) const;

    HWND window;
};

// Application initialised, modal UI recorded, queue drained afterwards.
class GuiTest : public ::testing::Test {
protected:
    GuiTest();
    ~GuiTest() override;

    RecordingModalUi ui;

private:
    win32::ScopedModalUi modalUi_{ui};
};

}  // namespace win32_testing

namespace win32 {
void PrintTo(const Bounds& bounds, std::ostream* out);
}  // namespace win32
