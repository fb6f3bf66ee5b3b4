#include "velmora/core/user_list_import.h"

#include "rtl/error.h"
#include "rtl/text_reader.h"

namespace velmora {

std::optional<rtl::Error> ImportUserList(const std::string& path, UserTable& table)
{
    return ImportUserText(ReadUserList(path), table);
}

rtl::Text ReadUserList(const std::string& path)
{
    try {
        return rtl::ReadText(path);
    } catch (const rtl::IoError& error) {
        throw error.OfFile(path);
    }
}

std::optional<rtl::Error> ImportUserText(rtl::Text text, UserTable& table)
{
    // The rows come from the lines as one import step after the other would
    // leave them: every line a row, growing from one row drops the fixed
    // rows, then the header is fixed. An empty text changes no row.
    if (!text.bytes.empty()) table.TakeLines(std::move(text));
    return table.SetFixedRows(1);
}

}  // namespace velmora
