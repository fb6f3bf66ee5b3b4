#pragma once

#include <functional>
#include <optional>
#include <string>

#include "win32/control.h"
#include "win32/grid_source.h"

namespace win32 {

// A cell of a StringGrid, addressed as its GridSource addresses cells: when
// the source has a fixed row, that is row 0 and the first data row is row 1.
struct GridCell {
    int column = 0;
    int row = 0;
    bool operator==(const GridCell&) const = default;
};

// A read-only grid of text cells, a view of a GridSource.
//
// Built on the list view in virtual mode (LVS_OWNERDATA): the list view asks
// for the text of the cells it is about to paint and of nothing else, so a
// table of a million rows shows at once and scrolls smoothly, and the cells
// stay where they are. The list view brings scrolling, the header that stays
// in place, keyboard handling for rows and accessibility, which an
// owner-drawn grid would have to rebuild. The first fixed row is the header;
// fixed rows beyond it (the programs never set them) scroll with the data.
//
// The user selects one cell, the current cell: its row is the list view's
// focused item (so Up, Down, Page Up and Page Down work as the list view has
// them), its column the grid's own, moved by Left and Right and set by a
// click. Home and End go to the first and last cell of the row, Ctrl+Home
// and Ctrl+End to the first cell below the header and the last cell. Only
// the current cell is drawn highlighted, the cells the source marks on the
// mark's background; no cell can be edited.
class StringGrid : public Control {
public:
    StringGrid(const ChildArgs& args, int columnCount, int columnWidth);

    // The background a marked cell is drawn on.
    static COLORREF MarkBackground(CellMark mark);

    // Runs whenever the current cell moves to another cell or goes.
    std::function<void()> onCurrentCellChange;

    // Shows `source` (null: nothing); it must outlive the grid or be replaced.
    void SetSource(const GridSource* source);
    // Call after the source's rows, fixed rows or cells changed.
    void SourceChanged();
    // Call after only cells' texts or marks changed: repaints them and
    // keeps the view where the user scrolled it.
    void CellsChanged();
    // Nothing while the grid shows no rows.
    std::optional<GridCell> CurrentCell() const;

    LRESULT HandleNotify(const NMHDR& header) override;
    void ApplyDpi(UINT dpi) override;

private:
    // Clicks and the Left, Right, Home and End keys move the current cell.
    std::optional<LRESULT> HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    int FirstShownRow() const;
    int CurrentItem() const;
    LRESULT ShowCellText(LVITEMW& item);
    void NoteCurrentCell();
    LRESULT CustomDraw(NMLVCUSTOMDRAW& draw) const;
    void ClickAt(POINT point);
    void MoveColumn(int step);
    void MoveToEdge(bool last, bool wholeGrid);
    void MakeCurrent(int item, int column);
    void ScrollColumnIntoView(int item);

    const GridSource* source_ = nullptr;
    int columnCount_;
    int columnWidth_;
    int column_ = 0;         // the current cell's column
    mutable int paintedCurrentItem_ = -1;  // the current row while the list view paints (CustomDraw)
    std::optional<GridCell> noted_;  // the current cell onCurrentCellChange last ran for
    std::wstring cellText_;  // the text handed to the list view last
};

}  // namespace win32
