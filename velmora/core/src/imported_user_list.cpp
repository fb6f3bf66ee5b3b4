#include "velmora/core/imported_user_list.h"

#include <utility>

#include "velmora/core/update_script_writer.h"
#include "velmora/core/user_list_guard.h"
#include "velmora/core/user_list_import.h"

namespace velmora {

std::optional<rtl::Error> ImportedUserList::Import(const std::string& path)
{
    const std::optional<rtl::FileIdentity> identity = rtl::IdentityOf(path);
    // A list that cannot be read, is no text or breaks its encoding fails
    // here and changes nothing.
    rtl::Text text = ReadUserList(path);
    // Lines, once there are any, become the rows; the header refusal comes
    // after that.
    if (!text.bytes.empty()) source_ = Source{identity};
    return ImportUserText(std::move(text), table_);
}

void ImportedUserList::WriteScript(const std::string& scriptPath, const std::string& listInCsv) const
{
    constexpr ScriptStyle kStyle = ScriptStyle::kStopAtFirstError;
    if (!source_ || !HasUsers(table_, kStyle)) throw ListWithoutUsers();
    if (std::optional<rtl::Error> refusal = ScriptOverUserList(scriptPath, {rtl::IdentityOf(listInCsv), source_->identity}))
        throw *refusal;
    WriteUpdateScript(table_, scriptPath, kStyle);
}

}  // namespace velmora
