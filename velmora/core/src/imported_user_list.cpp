#include "velmora/core/imported_user_list.h"

#include <utility>

#include "velmora/core/previous_values.h"
#include "velmora/core/script_path.h"
#include "velmora/core/user_list_guard.h"
#include "velmora/core/user_list_import.h"

namespace velmora {

std::optional<rtl::Error> ImportedUserList::Import(const std::string& path)
{
    const std::optional<rtl::FileIdentity> identity = rtl::IdentityOf(path);
    // A list that cannot be read, is no text or breaks its encoding fails
    // here and changes nothing.
    rtl::Text text = ReadUserList(path);
    // Its DNs would be taken for surnames.
    if (IsPreviousValuesRecord(text)) throw RecordIsNoUserList(path);
    if (text.bytes.empty()) return ListWithoutUsers(path);
    source_ = Source{identity};
    // A header alone cannot be fixed: that is the table's refusal.
    if (ImportUserText(std::move(text), table_)) return ListWithoutUsers(path);
    return std::nullopt;
}

WrittenScript ImportedUserList::WriteScript(const std::string& scriptPath, const std::string& listInCsv) const
{
    const ScriptStyle style = WindowScriptStyle(scriptPath);
    if (!source_ || !HasUsers(table_, style)) throw ListWithoutUsers();
    if (std::optional<rtl::Error> refusal = ScriptOverUserList(scriptPath, {rtl::IdentityOf(listInCsv), source_->identity}))
        throw *refusal;
    return {style, WriteUpdateScript(table_, scriptPath, style)};
}

TableMarks ImportedUserList::Marks() const
{
    if (!source_ || !HasUsers(table_, TableMarks::kStyle)) return {};
    return TableMarks(table_);
}

}  // namespace velmora
