#include "win32/string_grid.h"

#include <algorithm>

#include "rtl/wide_text.h"
#include "win32/dpi.h"

namespace win32 {

StringGrid::StringGrid(const ChildArgs& args, int columnCount, int columnWidth)
    : Control(args, WC_LISTVIEWW, WS_TABSTOP | LVS_REPORT | LVS_OWNERDATA | LVS_SINGLESEL | LVS_NOSORTHEADER,
              WS_EX_CLIENTEDGE),
      columnCount_(columnCount),
      columnWidth_(columnWidth)
{
    // Full-row select lets a click anywhere in a row hit it; the row itself
    // is not drawn selected (see CustomDraw).
    ListView_SetExtendedListViewStyle(Handle(), LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER);
    LVCOLUMNW column{};
    column.mask = LVCF_WIDTH | LVCF_TEXT | LVCF_FMT;
    column.fmt = LVCFMT_LEFT;
    column.cx = columnWidth_;
    column.pszText = const_cast<wchar_t*>(L"");
    for (int c = 0; c < columnCount_; ++c) ListView_InsertColumn(Handle(), c, &column);
    SourceChanged();
}

void StringGrid::SetSource(const GridSource* source)
{
    source_ = source;
    SourceChanged();
}

int StringGrid::FirstShownRow() const
{
    return source_ && source_->FixedRows() > 0 ? 1 : 0;
}

void StringGrid::SourceChanged()
{
    const bool header = source_ && source_->FixedRows() > 0;
    const LONG_PTR style = GetWindowLongPtrW(Handle(), GWL_STYLE);
    SetWindowLongPtrW(Handle(), GWL_STYLE, header ? style & ~LVS_NOCOLUMNHEADER : style | LVS_NOCOLUMNHEADER);

    for (int c = 0; c < columnCount_; ++c) {
        std::wstring title = header ? rtl::TextToWide(source_->Encoding(), source_->Cell(c, 0)) : std::wstring{};
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT;
        column.pszText = title.data();
        ListView_SetColumn(Handle(), c, &column);
    }
    const int rows = source_ ? std::max(source_->RowCount() - FirstShownRow(), 0) : 0;
    ListView_SetItemCountEx(Handle(), rows, 0);
    // A grid with rows always has a current cell; a shorter table keeps it in range.
    const int item = CurrentItem();
    if (rows > 0 && (item < 0 || item >= rows)) MakeCurrent(std::clamp(item, 0, rows - 1), column_);
    InvalidateRect(Handle(), nullptr, TRUE);
    NoteCurrentCell();
}

void StringGrid::CellsChanged()
{
    InvalidateRect(Handle(), nullptr, FALSE);
}

LRESULT StringGrid::HandleNotify(const NMHDR& header)
{
    // The list view hands out these notifications for the grid to fill in.
    auto& notification = const_cast<NMHDR&>(header);
    switch (header.code) {
    case LVN_GETDISPINFOW:
        return ShowCellText(reinterpret_cast<NMLVDISPINFOW&>(notification).item);
    case NM_CUSTOMDRAW:
        return CustomDraw(reinterpret_cast<NMLVCUSTOMDRAW&>(notification));
    case LVN_ITEMCHANGED: {
        // Up, Down, Page Up and Page Down move the focused row themselves;
        // the row that takes the focus tells.
        const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
        if (change.uNewState & ~change.uOldState & LVIS_FOCUSED) NoteCurrentCell();
        return 0;
    }
    case LVN_BEGINLABELEDITW:
        return TRUE;  // the cells are read-only
    default:
        return 0;
    }
}

LRESULT StringGrid::ShowCellText(LVITEMW& item)
{
    // The list view asks only for the cells it is about to paint.
    if (!source_ || !(item.mask & LVIF_TEXT)) return 0;
    const int row = item.iItem + FirstShownRow();
    cellText_ = row < source_->RowCount() && item.iSubItem < columnCount_
                    ? rtl::TextToWide(source_->Encoding(), source_->Cell(item.iSubItem, row))
                    : std::wstring{};
    item.pszText = cellText_.data();
    return 0;
}

void StringGrid::ApplyDpi(UINT dpi)
{
    for (int c = 0; c < columnCount_; ++c) ListView_SetColumnWidth(Handle(), c, Scale(columnWidth_, dpi));
}

}  // namespace win32
