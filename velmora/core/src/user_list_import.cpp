#include "velmora/user_list_import.h"

#include "apptools/next_field.h"
#include "rtl/text_file.h"

namespace velmora {

void ImportUserList(const std::string& path, UserTable& table)
{
    rtl::TextReader reader(path);
    std::string line;
    UserTable::RowCells cells;  // views into `line`
    int rows = 0;
    while (!reader.Eof()) {
        reader.ReadLine(line);
        std::string_view rest = line;
        for (std::string_view& cell : cells) cell = apptools::NextField(rest, ';');
        // Growing the table first and then filling the new row leaves it as
        // storing the cells and then growing would.
        ++rows;
        table.SetRowCount(rows);
        table.SetRow(rows - 1, cells);
    }
    table.SetFixedRows(1);
    reader.Close();
}

}  // namespace velmora
