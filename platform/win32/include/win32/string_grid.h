#pragma once

#include <string>

#include "win32/control.h"
#include "win32/grid_source.h"

namespace win32 {

// A read-only grid of text cells, a view of a GridSource.
//
// Built on the list view in virtual mode (LVS_OWNERDATA): the list view asks
// for the text of the cells it is about to paint and of nothing else, so a
// table of a million rows shows at once and scrolls smoothly, and the cells
// stay where they are. The list view brings scrolling, the header that stays
// in place, selection, keyboard handling and accessibility, which an
// owner-drawn grid would have to rebuild. The first fixed row is the header;
// fixed rows beyond it (the programs never set them) scroll with the data.
class StringGrid : public Control {
public:
    StringGrid(const ChildArgs& args, int columnCount, int columnWidth);

    // Shows `source` (null: nothing); it must outlive the grid or be replaced.
    void SetSource(const GridSource* source);
    // Call after the source's rows, fixed rows or cells changed.
    void SourceChanged();

    LRESULT HandleNotify(const NMHDR& header) override;
    void ApplyDpi(UINT dpi) override;

private:
    int FirstShownRow() const;

    const GridSource* source_ = nullptr;
    int columnCount_;
    int columnWidth_;
    std::wstring cellText_;  // the text handed to the list view last
};

}  // namespace win32
