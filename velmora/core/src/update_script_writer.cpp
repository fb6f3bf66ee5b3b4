#include "velmora/update_script_writer.h"

#include <string_view>

#include "rtl/text_file.h"

namespace velmora {

namespace {

enum Column { kSurname = 0, kGivenName, kTitle, kDepartment, kTelephone, kMobile, kFax, kDistinguishedName = 8 };

// An attribute that is set from its column when the cell has text and
// cleared otherwise. Some are spelt differently in the two lines; LDAP
// attribute names ignore case, and both spellings are kept as they are.
struct ClearableAttribute {
    Column column;
    std::string_view setName;
    std::string_view clearName;
};

// Writes each line straight into the writer's buffer, piece by piece.
class ScriptBuilder {
public:
    explicit ScriptBuilder(rtl::TextWriter& writer) : writer_(writer) {}

    ScriptBuilder& Text(std::string_view text)
    {
        writer_.Write(text);
        return *this;
    }
    // The inside of a VBScript string literal: every quote doubled.
    ScriptBuilder& Literal(std::string_view value)
    {
        for (std::size_t quote; (quote = value.find('"')) != std::string_view::npos;) {
            writer_.Write(value.substr(0, quote + 1));
            writer_.Write("\"");
            value.remove_prefix(quote + 1);
        }
        writer_.Write(value);
        return *this;
    }
    // In an ADsPath a "/" separates the server from the distinguished name,
    // so every slash of the name that is not already escaped gets a
    // backslash. A slash is escaped when an odd number of backslashes stand
    // before it.
    ScriptBuilder& DistinguishedNameLiteral(std::string_view name)
    {
        std::size_t backslashes = 0;
        std::size_t done = 0;
        for (std::size_t i = 0; i < name.size(); ++i) {
            if (name[i] == '/' && backslashes % 2 == 0) {
                Literal(name.substr(done, i - done)).Text("\\");
                done = i;
            }
            backslashes = name[i] == '\\' ? backslashes + 1 : 0;
        }
        return Literal(name.substr(done));
    }
    void EndLine() { writer_.WriteLine({}); }

private:
    rtl::TextWriter& writer_;
};

void WriteUserBlock(ScriptBuilder& script, const UserTable& table, int row)
{
    const UserTable::RowCells cells = table.Row(row);
    const auto cell = [&](Column column) { return cells[column]; };

    script.Text("Set objUser = GetObject(\"LDAP://").DistinguishedNameLiteral(cell(kDistinguishedName)).Text("\")").EndLine();
    script.Text("wscript.echo \"").Literal(cell(kGivenName)).Text(" ").Literal(cell(kSurname)).Text("\"").EndLine();

    const auto putOrClear = [&](const ClearableAttribute& attribute) {
        const std::string_view value = cell(attribute.column);
        if (value.empty())
            script.Text("objUser.PutEx ADS_PROPERTY_CLEAR, \"").Text(attribute.clearName).Text("\", 0").EndLine();
        else
            script.Text("objUser.Put \"").Text(attribute.setName).Text("\", \"").Literal(value).Text("\"").EndLine();
    };

    putOrClear({kGivenName, "givenName", "givenname"});
    script.Text("objUser.Put \"sn\", \"").Literal(cell(kSurname)).Text("\"").EndLine();
    putOrClear({kTitle, "title", "title"});
    putOrClear({kDepartment, "Department", "department"});
    putOrClear({kTelephone, "telephoneNumber", "TelephoneNumber"});
    putOrClear({kMobile, "mobile", "mobile"});
    putOrClear({kFax, "facsimileTelephoneNumber", "facsimileTelephoneNumber"});
    script.Text("objUser.SetInfo").EndLine();
    script.EndLine();
}

}  // namespace

void WriteUpdateScript(const UserTable& table, const std::string& scriptPath)
{
    // An administrator may run the script at any time: it is there whole or
    // the earlier one stays, never a part of it.
    rtl::TextWriter writer(scriptPath, rtl::ReplaceMode::kAllOrNothing);
    ScriptBuilder script(writer);
    script.Text("Const ADS_PROPERTY_CLEAR = 1").EndLine();
    for (int row = 1; row < table.RowCount(); ++row) WriteUserBlock(script, table, row);
    writer.Close();
}

}  // namespace velmora
