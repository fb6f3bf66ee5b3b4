/*
 * Carries out the user's part in window tests and reads back what the windows show. Most helpers
 * send messages straight to a window, so their effect is complete on return; PressKey instead goes
 * through the system's input and pumps until the key has arrived. The font checks build on each
 * other: ExpectFontsRescaled notes FontHeight for each child, lets ChangeDpi send the change and
 * compares afterwards. GuiTest ties the tests together by installing the recorder and emptying the
 * queue at the end. The helpers belong on the thread that owns the windows, as queue, focus and
 * subclassing are bound to it.
 */
#include "win32_testing/gui_test.h"

#include <commctrl.h>

#include <chrono>
#include <cwchar>
#include <string_view>

#include "rtl/wide_text.h"
#include "win32/application.h"
#include "win32/dpi.h"
#include "win32/unique_handles.h"

namespace win32_testing {

bool PumpMessages()
{
    bool quit = false;
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            // WM_QUIT goes to no window. The loop carries on with the messages behind it, and
            // since it is now out of the queue, the return value is the only trace of it.
            quit = true;
            continue;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return quit;
}

bool PumpUntil(const std::function<bool()>& done)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (!done() && std::chrono::steady_clock::now() < end) {
        PumpMessages();
        // Sleeps until a message comes, but at most 10 ms, so that a condition which changes
        // without a message, say on another thread, is noticed too. `done` is asked many times and
        // must bear that.
        if (!done()) MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    PumpMessages();
    return done();
}

void Click(const win32::Control& button)
{
    // Sent, not posted: the button's click handler has run by the time this returns.
    SendMessageW(button.Handle(), BM_CLICK, 0, 0);
}

namespace {
// Builds one key event; `flags` is 0 for down and KEYEVENTF_KEYUP for up. The range from VK_LEFT
// to VK_DOWN covers the four arrows, whose codes follow each other as left, up, right, down.
INPUT KeyInput(UINT key, DWORD flags)
{
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = static_cast<WORD>(key);
    // The keys of the block between letters and number pad, not the pad's.
    const bool extended = key == VK_HOME || key == VK_END || key == VK_PRIOR || key == VK_NEXT ||
                          (key >= VK_LEFT && key <= VK_DOWN);
    input.ki.dwFlags = flags | (extended ? KEYEVENTF_EXTENDEDKEY : 0);
    return input;
}

// Lives on PressKey's stack while the subclass procedure writes to it, so the subclass must be
// gone before PressKey returns.
struct KeyWatch {
    UINT key;
    bool released = false;
};

LRESULT CALLBACK NoteKeyRelease(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR watch)
{
    auto& watched = *reinterpret_cast<KeyWatch*>(watch);
    // With Alt down the release comes as WM_SYSKEYUP. The message is passed on in either case, so
    // that the window handles the key as usual.
    if ((message == WM_KEYUP || message == WM_SYSKEYUP) && wParam == watched.key) watched.released = true;
    return DefSubclassProc(window, message, wParam, lParam);
}
}  // namespace

void PressKey(HWND target, UINT key, std::initializer_list<UINT> held)
{
    // How long the system may take on a busy machine.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    // Input goes to the focus of the foreground window, which the X server
    // may have moved since the window was shown, and may move again while
    // it catches up: the key is sent once the window holds the focus.
    const HWND root = GetAncestor(target, GA_ROOT);
    for (;;) {
        SetForegroundWindow(root);
        SetFocus(target);
        PumpMessages();
        if ((GetForegroundWindow() == root && GetFocus() == target) || std::chrono::steady_clock::now() > deadline)
            break;
        Sleep(10);
    }
    EXPECT_EQ(GetFocus(), target) << "the window never took the focus for key " << key;
    // The modifiers enclose the key: Ctrl+End becomes Ctrl down, End down, End up, Ctrl up. Sent
    // in one SendInput call, the events are not interleaved with other input.
    std::vector<INPUT> inputs;
    for (const UINT modifier : held) inputs.push_back(KeyInput(modifier, 0));
    inputs.push_back(KeyInput(key, 0));
    inputs.push_back(KeyInput(key, KEYEVENTF_KEYUP));
    for (const UINT modifier : held) inputs.push_back(KeyInput(modifier, KEYEVENTF_KEYUP));
    KeyWatch watch{key};
    constexpr UINT_PTR kWatchId = 0x4b455953;  // "KEYS"
    // Installed before the input is sent, so the release can't slip past unseen.
    SetWindowSubclass(target, NoteKeyRelease, kWatchId, reinterpret_cast<DWORD_PTR>(&watch));
    EXPECT_EQ(SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)), inputs.size());
    // The input reaches this thread's queue through the system, not at once.
    for (;;) {
        PumpMessages();
        if (watch.released || std::chrono::steady_clock::now() > deadline) break;
        Sleep(10);
    }
    PumpMessages();  // what the modifiers' release brought
    RemoveWindowSubclass(target, NoteKeyRelease, kWatchId);
    EXPECT_TRUE(watch.released) << "key " << key << " never reached the window";
}

namespace {
LRESULT CALLBACK NoteFreedFont(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id, DWORD_PTR freed)
{
    if (message == WM_SETFONT) {
        // Asked before the message is passed on, while the window still has its old font. For a
        // handle already deleted GetObjectType gives 0 instead of OBJ_FONT.
        const auto current = reinterpret_cast<HGDIOBJ>(SendMessageW(window, WM_GETFONT, 0, 0));
        if (current && GetObjectType(current) != OBJ_FONT) ++*reinterpret_cast<int*>(freed);
    }
    // A subclass has to be removed before its window is gone, and a child may be destroyed while
    // the DPI changes.
    if (message == WM_NCDESTROY) RemoveWindowSubclass(window, NoteFreedFont, id);
    return DefSubclassProc(window, message, wParam, lParam);
}

BOOL CALLBACK CollectWindow(HWND window, LPARAM windows)
{
    reinterpret_cast<std::vector<HWND>*>(windows)->push_back(window);
    // TRUE keeps the enumeration going.
    return TRUE;
}
}  // namespace

std::vector<HWND> ChildWindows(HWND parent)
{
    std::vector<HWND> windows;
    EnumChildWindows(parent, CollectWindow, reinterpret_cast<LPARAM>(&windows));
    return windows;
}

int WrappedTextHeight(HWND window, int width)
{
    const std::wstring text = rtl::Utf8ToWide(win32::WindowText(window));
    const win32::ScreenDc screen;
    // Declared after `screen` and so destroyed before it, while the device context still exists.
    const win32::SelectedObject font(screen.get(), reinterpret_cast<HGDIOBJ>(SendMessageW(window, WM_GETFONT, 0, 0)));
    RECT area{0, 0, width, 0};
    // DT_CALCRECT draws nothing and only extends the rectangle's bottom; as the top is 0, the
    // bottom is the height. DT_NOPREFIX measures an ampersand as a character instead of an
    // underline mark.
    DrawTextW(screen.get(), text.c_str(), -1, &area, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    return area.bottom;
}

namespace {
BOOL CALLBACK CollectToolTip(HWND window, LPARAM toolTips)
{
    wchar_t name[64] = L"";
    GetClassNameW(window, name, 64);
    if (std::wstring_view(name) == TOOLTIPS_CLASSW) reinterpret_cast<std::vector<HWND>*>(toolTips)->push_back(window);
    return TRUE;
}
}  // namespace

std::wstring ToolTipText(HWND window)
{
    std::vector<HWND> toolTips;
    // Tooltips are top-level windows, so they are looked for among the thread's windows and not
    // among the children of `window`.
    EnumThreadWindows(GetCurrentThreadId(), CollectToolTip, reinterpret_cast<LPARAM>(&toolTips));
    RECT client;
    GetClientRect(window, &client);
    for (const HWND toolTip : toolTips) {
        TTHITTESTINFOW hit{};
        hit.hwnd = window;
        hit.pt = {client.right / 2, client.bottom / 2};
        hit.ti.cbSize = sizeof(hit.ti);
        // The hit test also fills hit.ti with the tool it found, which the text request below
        // needs; that is why the text buffer is only set afterwards.
        if (!SendMessageW(toolTip, TTM_HITTESTW, 0, reinterpret_cast<LPARAM>(&hit))) continue;
        // The most a tooltip shows (INFOTIPSIZE).
        std::wstring text(1024, L'\0');
        hit.ti.lpszText = text.data();
        SendMessageW(toolTip, TTM_GETTEXTW, text.size(), reinterpret_cast<LPARAM>(&hit.ti));
        // Cuts the buffer at the NUL that ends the text.
        text.resize(std::wcslen(text.c_str()));
        return text;
    }
    return {};
}

int ChangeDpi(HWND form, UINT dpi)
{
    int freed = 0;
    const std::vector<HWND> children = ChildWindows(form);
    for (const HWND child : children)
        SetWindowSubclass(child, NoteFreedFont, 1, reinterpret_cast<DWORD_PTR>(&freed));
    RECT suggested;
    GetWindowRect(form, &suggested);
    const int from = static_cast<int>(GetDpiForWindow(form));
    // Left and top stay, the size is scaled: a width of 500 going from 96 to 144 DPI becomes 750.
    suggested.right = suggested.left + MulDiv(suggested.right - suggested.left, static_cast<int>(dpi), from);
    suggested.bottom = suggested.top + MulDiv(suggested.bottom - suggested.top, static_cast<int>(dpi), from);
    SendMessageW(form, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
    // The subclasses point to the local `freed` and must not outlive it.
    for (const HWND child : children) RemoveWindowSubclass(child, NoteFreedFont, 1);
    return freed;
}

// `form` must still be at the design DPI, because the expected height is worked out from the old
// height and `dpi` alone.
void ExpectFontsRescaled(HWND form, UINT dpi)
{
    const std::vector<HWND> children = ChildWindows(form);
    std::vector<LONG> before;
    for (const HWND child : children) {
        before.push_back(FontHeight(child));
        EXPECT_NE(before.back(), 0) << "a child window without a live font";
    }

    EXPECT_EQ(ChangeDpi(form, dpi), 0) << "windows handed a new font while painting with a freed one";

    for (std::size_t i = 0; i < children.size(); ++i)
        EXPECT_EQ(FontHeight(children[i]), win32::ScaleFontHeight(before[i], dpi)) << "child window " << i;
}

LONG FontHeight(HWND window)
{
    const auto font = reinterpret_cast<HGDIOBJ>(SendMessageW(window, WM_GETFONT, 0, 0));
    LOGFONTW description{};
    // The type is checked first, so a freed handle gives 0. The height itself may be negative,
    // which in a LOGFONT means character height without internal leading.
    if (!font || GetObjectType(font) != OBJ_FONT || !GetObjectW(font, sizeof(description), &description)) return 0;
    return description.lfHeight;
}

win32::Bounds BoundsInParent(HWND window)
{
    RECT bounds;
    GetWindowRect(window, &bounds);
    // Treats the rectangle as two points, its top left and bottom right corner, and converts both
    // from screen coordinates.
    MapWindowPoints(HWND_DESKTOP, GetParent(window), reinterpret_cast<POINT*>(&bounds), 2);
    return {bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top};
}

int GridView::Rows() const
{
    return static_cast<int>(SendMessageW(window, LVM_GETITEMCOUNT, 0, 0));
}

int GridView::Columns() const
{
    return Header_GetItemCount(ListView_GetHeader(window));
}

bool GridView::HasHeader() const
{
    return (GetWindowLongPtrW(window, GWL_STYLE) & LVS_NOCOLUMNHEADER) == 0;
}

std::wstring GridView::Header(int column) const
{
    wchar_t text[512] = L"";
    LVCOLUMNW item{};
    item.mask = LVCF_TEXT;
    item.pszText = text;
    item.cchTextMax = 512;
    ListView_GetColumn(window, column, &item);
    return item.pszText;
}

std::wstring GridView::Cell(int row, int column) const
{
    wchar_t text[512] = L"";
    ListView_GetItemText(window, row, column, text, 512);
    return text;
}

int GridView::ColumnWidth(int column) const
{
    return ListView_GetColumnWidth(window, column);
}

RECT GridView::CellRect(int row, int column) const
{
    // Subitem 0's bounds are the whole row; its label is the cell.
    RECT cell{};
    ListView_GetSubItemRect(window, row, column, column == 0 ? LVIR_LABEL : LVIR_BOUNDS, &cell);
    return cell;
}

void GridView::Click(int row, int column) const
{
    const RECT cell = CellRect(row, column);
    // The cell must be scrolled into view, since the point is sent as it is, even when it lies
    // outside the client area. A cell from 120 to 240 across and 24 to 44 down is clicked at 180,
    // 34.
    const LPARAM at = MAKELPARAM((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
    SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(window, WM_LBUTTONUP, 0, at);
}

void GridView::Press(UINT key) const
{
    // Sent messages leave the keyboard state alone, so a modifier can't be held this way; PressKey
    // is for that. The 1 is the repeat count.
    SendMessageW(window, WM_KEYDOWN, key, 1);
    SendMessageW(window, WM_KEYUP, key, 1);
}

COLORREF GridView::Background(int row, int column) const
{
    RECT client{};
    GetClientRect(window, &client);
    const win32::ScreenDc screen;
    const win32::UniqueMemoryDc dc(CreateCompatibleDC(screen.get()));
    // Made to match the screen, not the memory context, which starts with a monochrome bitmap and
    // would lose the colours.
    const win32::UniqueBitmap bitmap(CreateCompatibleBitmap(screen.get(), client.right, client.bottom));
    const win32::SelectedObject selected(dc.get(), bitmap.get());
    // The grid paints into the bitmap, so windows lying over it on the screen don't matter.
    SendMessageW(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc.get()), PRF_CLIENT | PRF_ERASEBKGND);
    const RECT cell = CellRect(row, column);
    // Works for visible cells only: outside the bitmap GetPixel gives CLR_INVALID.
    return GetPixel(dc.get(), cell.right - 4, (cell.top + cell.bottom) / 2);
}

// The members are built before this body, so the recorder is already in place when the application
// is initialised.
GuiTest::GuiTest()
{
    win32::Application::Instance().Initialize();
}

// Runs after the members of a derived fixture are gone but before the recorder is removed.
// Messages left over, WM_QUIT included, are used up here and don't reach the next test.
GuiTest::~GuiTest()
{
    PumpMessages();
}

}  // namespace win32_testing

// In the namespace of Bounds, where googletest finds it by argument-dependent lookup.
void win32::PrintTo(const Bounds& bounds, std::ostream* out)
{
    *out << bounds.left << ", " << bounds.top << ", " << bounds.width << " x " << bounds.height;
}
