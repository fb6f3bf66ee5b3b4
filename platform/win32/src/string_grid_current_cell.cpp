// The grid's current cell: moved by clicks and keys, drawn highlighted; and
// the marked cells' backgrounds.
#include <windowsx.h>

#include <algorithm>

#include "win32/string_grid.h"

namespace win32 {

std::optional<GridCell> StringGrid::CurrentCell() const
{
    const int item = CurrentItem();
    if (item < 0) return std::nullopt;
    return GridCell{.column = column_, .row = item + FirstShownRow()};
}

int StringGrid::CurrentItem() const
{
    return ListView_GetNextItem(Handle(), -1, LVNI_FOCUSED);
}

void StringGrid::NoteCurrentCell()
{
    const std::optional<GridCell> cell = CurrentCell();
    if (cell == noted_) return;
    noted_ = cell;
    if (onCurrentCellChange) onCurrentCellChange();
}

std::optional<LRESULT> StringGrid::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // Taken over entirely: the list view would start a drag or a marquee.
        ClickAt({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    case WM_KEYDOWN:
        // Left and Right would scroll the list view, Home and End go to its
        // first and last row; here they move along the row.
        switch (wParam) {
        case VK_LEFT:
        case VK_RIGHT:
            MoveColumn(wParam == VK_LEFT ? -1 : 1);
            return 0;
        case VK_HOME:
        case VK_END:
            MoveToEdge(wParam == VK_END, GetKeyState(VK_CONTROL) < 0);
            return 0;
        }
        break;
    }
    return Control::HandleMessage(message, wParam, lParam);
}

void StringGrid::ClickAt(POINT point)
{
    SetFocus(Handle());
    LVHITTESTINFO hit{};
    hit.pt = point;
    if (ListView_SubItemHitTest(Handle(), &hit) < 0 || hit.iSubItem < 0) return;
    MakeCurrent(hit.iItem, hit.iSubItem);
}

void StringGrid::MoveColumn(int step)
{
    const int item = CurrentItem();
    const int column = std::clamp(column_ + step, 0, columnCount_ - 1);
    if (item < 0 || column == column_) return;
    MakeCurrent(item, column);
}

void StringGrid::MoveToEdge(bool last, bool wholeGrid)
{
    const int item = CurrentItem();
    if (item < 0) return;
    const int lastItem = ListView_GetItemCount(Handle()) - 1;
    MakeCurrent(wholeGrid ? (last ? lastItem : 0) : item, last ? columnCount_ - 1 : 0);
}

void StringGrid::MakeCurrent(int item, int column)
{
    column_ = column;
    ListView_SetItemState(Handle(), item, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
    // The row may have been current already, so the list view would not repaint it.
    ListView_RedrawItems(Handle(), item, item);
    ListView_EnsureVisible(Handle(), item, FALSE);
    ScrollColumnIntoView(item);
    NoteCurrentCell();
}

void StringGrid::ScrollColumnIntoView(int item)
{
    // The list view's bounds of subitem 0 are the whole row; its label is the cell.
    RECT cell{};
    if (!ListView_GetSubItemRect(Handle(), item, column_, column_ == 0 ? LVIR_LABEL : LVIR_BOUNDS, &cell)) return;
    RECT client{};
    GetClientRect(Handle(), &client);
    int dx = 0;
    if (cell.left < client.left)
        dx = cell.left - client.left;
    else if (cell.right > client.right)
        dx = std::min(cell.right - client.right, cell.left - client.left);
    if (dx != 0) ListView_Scroll(Handle(), dx, 0);
}

COLORREF StringGrid::MarkBackground(CellMark mark)
{
    switch (mark) {
    case CellMark::kError: return RGB(255, 199, 206);
    case CellMark::kWarning: return RGB(255, 235, 156);
    case CellMark::kNone: break;
    }
    return GetSysColor(COLOR_WINDOW);
}

LRESULT StringGrid::CustomDraw(NMLVCUSTOMDRAW& draw) const
{
    switch (draw.nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
        paintedCurrentItem_ = CurrentItem();
        return CDRF_NOTIFYITEMDRAW;
    case CDDS_ITEMPREPAINT:
        // The list view would paint the whole focused row as selected.
        draw.nmcd.uItemState &= ~UINT{CDIS_SELECTED};
        return CDRF_NOTIFYSUBITEMDRAW;
    case CDDS_ITEMPREPAINT | CDDS_SUBITEM: {
        const int item = static_cast<int>(draw.nmcd.dwItemSpec);
        const bool current = draw.iSubItem == column_ && item == paintedCurrentItem_;
        draw.nmcd.uItemState &= ~UINT{CDIS_SELECTED};
        const CellMark mark =
            current || !source_ ? CellMark::kNone : source_->Mark(draw.iSubItem, item + FirstShownRow());
        // Every cell sets both colours: the list view keeps them from one cell to the next.
        draw.clrText = GetSysColor(current ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
        draw.clrTextBk = current ? GetSysColor(COLOR_HIGHLIGHT) : MarkBackground(mark);
        return CDRF_NEWFONT;
    }
    default:
        return CDRF_DODEFAULT;
    }
}

}  // namespace win32
