#include "win32_testing/gui_test.h"

#include <commctrl.h>

#include "win32/application.h"

namespace win32_testing {

bool PumpMessages()
{
    bool quit = false;
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            quit = true;
            continue;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return quit;
}

void Click(const win32::Control& button)
{
    SendMessageW(button.Handle(), BM_CLICK, 0, 0);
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

GuiTest::GuiTest()
{
    win32::Application::Instance().Initialize();
}

GuiTest::~GuiTest()
{
    PumpMessages();
}

}  // namespace win32_testing
