#include "velmora/user_list_import.h"

#include "apptools/next_field.h"
#include "rtl/text_file.h"

namespace velmora {

void ImportUserList(const std::string& path, UserTable& table)
{
    rtl::TextReader reader(path);
    std::string line;
    std::array<std::string, kUserTableColumns> fields;
    UserTable::RowCells cells;
    int rows = 0;
    while (!reader.Eof()) {
        reader.ReadLine(line);
        for (std::size_t c = 0; c < fields.size(); ++c) {
            apptools::NextField(line, ';', fields[c]);
            cells[c] = fields[c];
        }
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
