#include "velmora/user_list_import.h"

#include "apptools/next_field.h"
#include "rtl/text_file.h"

namespace velmora {

void ImportUserList(const std::string& path, UserTable& table)
{
    // The whole list is read and its encoding decided before any row is
    // stored, so a list that is no text or breaks its encoding changes nothing.
    const rtl::Text text = rtl::ReadText(path);
    if (!text.bytes.empty()) table.SetEncoding(text.encoding);

    std::string scratch;
    UserTable::RowCells cells;  // views into the text or `scratch`
    int rows = 0;
    for (std::string_view rest = text.bytes; !rest.empty();) {
        std::string_view line = rtl::CutLine(rest, scratch);
        for (std::string_view& cell : cells) cell = apptools::NextField(line, ';');
        // Growing the table first and then filling the new row leaves it as
        // storing the cells and then growing would.
        ++rows;
        table.SetRowCount(rows);
        table.SetRow(rows - 1, cells);
    }
    table.SetFixedRows(1);
}

}  // namespace velmora
