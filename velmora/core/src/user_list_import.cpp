#include "velmora/user_list_import.h"

#include "rtl/text_file.h"

namespace velmora {

void ImportUserList(const std::string& path, UserTable& table)
{
    ImportUserText(rtl::ReadText(path), table);
}

void ImportUserText(rtl::Text text, UserTable& table)
{
    // The rows come from the lines as one import step after the other would
    // leave them: every line a row, growing from one row drops the fixed
    // rows, then the header is fixed. An empty text changes no row.
    if (!text.bytes.empty()) table.TakeLines(std::move(text));
    table.SetFixedRows(1);
}

}  // namespace velmora
