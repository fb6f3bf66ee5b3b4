/*
 * Takes a user list from a file or from text into one table and writes the update script from it.
 * Both ways of importing meet in Take, which sets table_ and source_. The script and the marks
 * read that state, so they need an earlier import that gave users. ImportUsers turns the outcomes
 * without user rows into errors.
 */
#include "velmora/core/imported_user_list.h"

#include <utility>

#include "rtl/error.h"
#include "rtl/system.h"
#include "velmora/core/previous_values.h"
#include "velmora/core/script_path.h"
#include "velmora/core/update_script_writer.h"
#include "velmora/core/user_list_guard.h"

namespace velmora {

namespace {

// The list read whole; an rtl::IoError names the file as `path` gives it.
rtl::Text ReadList(const std::string& path)
{
    try {
        return rtl::ReadText(path);
    } catch (const rtl::IoError& error) {
        throw error.OfFile(path);
    }
}

}  // namespace

std::optional<UserListFile> FindUserList(const std::string& path)
{
    if (!rtl::FileExists(path)) return std::nullopt;
    return UserListFile{path, rtl::IdentityOf(path)};
}

ListImport ImportedUserList::Import(const UserListFile& list)
{
    return Take(ReadList(list.path), list.identity);
}

ListImport ImportedUserList::Import(rtl::Text text)
{
    return Take(std::move(text), std::nullopt);
}

ListImport ImportedUserList::Take(rtl::Text text, const std::optional<rtl::FileIdentity>& identity)
{
    ListImport imported;
    imported.endMarkLine = text.endMarkLine;
    // Its DNs would be taken for surnames: it goes to a table of its own.
    if (IsPreviousValuesRecord(text)) {
        auto record = std::make_unique<UserTable>();
        record->TakeLines(std::move(text));
        imported.content = ListContent::kPreviousValues;
        imported.record = std::move(record);
        return imported;
    }
    // Empty text returns before TakeLines, which needs at least one line; the rows and source_ of
    // an earlier import stay.
    if (text.bytes.empty()) return imported;
    table_.TakeLines(std::move(text));
    // Set even when the identity is unknown, since HoldsUsers reads source_ as the sign that a
    // list was taken.
    source_ = Source{identity};
    // A header alone cannot be fixed as the header of nothing.
    imported.content = table_.RowCount() > 1 ? ListContent::kUserRows : ListContent::kNoUserRow;
    return imported;
}

bool ImportedUserList::HoldsUsers(ScriptStyle style) const
{
    return source_ && HasUsers(table_, style);
}

WrittenScript ImportedUserList::WriteScript(const std::string& scriptPath, const std::string& listInCsv) const
{
    const ScriptStyle style = WindowScriptStyle(scriptPath);
    if (!HoldsUsers(style)) throw ListWithoutUsers();
    // Both identities are compared before anything is written; a list imported as text has none,
    // which matches nothing.
    if (std::optional<rtl::Error> refusal = ScriptOverUserList(scriptPath, {rtl::IdentityOf(listInCsv), source_->identity}))
        throw *refusal;
    return {style, WriteUpdateScript(table_, scriptPath, style)};
}

TableMarks ImportedUserList::Marks() const
{
    if (!HoldsUsers(TableMarks::kStyle)) return {};
    return TableMarks(table_);
}

void ImportUsers(const std::string& path, ImportedUserList& list)
{
    const std::optional<UserListFile> file = FindUserList(path);
    if (!file) throw UserListNotFound(path);
    // A record leaves the list's table as it was, while a list of one line has already replaced
    // the rows when this throws.
    switch (list.Import(*file).content) {
    case ListContent::kPreviousValues: throw RecordIsNoUserList(path);
    case ListContent::kNoUserRow: throw ListWithoutUsers(path);
    case ListContent::kUserRows: return;
    }
}

}  // namespace velmora
