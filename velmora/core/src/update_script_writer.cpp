#include "velmora/update_script_writer.h"

#include <string_view>

#include "rtl/text_file.h"
#include "script_builder.h"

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

void WriteUserBlock(ScriptBuilder& script, const UserTable& table, int row)
{
    const UserTable::RowCells cells = table.Row(row);
    const auto cell = [&](Column column) { return cells[column]; };

    script.Text("Set objUser = GetObject(").BeginString().Chars("LDAP://").DistinguishedName(cell(kDistinguishedName))
        .EndString().Text(")").EndLine();
    script.Text("wscript.echo ").BeginString().Value(cell(kGivenName)).Chars(" ").Value(cell(kSurname)).EndString()
        .EndLine();

    const auto putOrClear = [&](const ClearableAttribute& attribute) {
        const std::string_view value = cell(attribute.column);
        if (value.empty())
            script.Text("objUser.PutEx ADS_PROPERTY_CLEAR, \"").Text(attribute.clearName).Text("\", 0").EndLine();
        else
            script.Text("objUser.Put \"").Text(attribute.setName).Text("\", ").BeginString().Value(value).EndString()
                .EndLine();
    };

    putOrClear({kGivenName, "givenName", "givenname"});
    script.Text("objUser.Put \"sn\", ").BeginString().Value(cell(kSurname)).EndString().EndLine();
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
    rtl::TextWriter writer(scriptPath);
    ScriptBuilder script(writer, table.Encoding());
    script.Text("Const ADS_PROPERTY_CLEAR = 1").EndLine();
    for (int row = 1; row < table.RowCount(); ++row) WriteUserBlock(script, table, row);
    writer.Close();
}

}  // namespace velmora
