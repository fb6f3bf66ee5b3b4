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

// Appends `value` as the inside of a VBScript string literal.
void AppendLiteral(std::string& out, std::string_view value)
{
    for (const char c : value) {
        out += c;
        if (c == '"') out += '"';
    }
}

// In an ADsPath a "/" separates the server from the distinguished name, so
// every slash of the name that is not already escaped gets a backslash.
// A slash is escaped when an odd number of backslashes stand before it.
std::string EscapeSlashes(std::string_view distinguishedName)
{
    std::string escaped;
    escaped.reserve(distinguishedName.size());
    std::size_t backslashes = 0;
    for (const char c : distinguishedName) {
        if (c == '/' && backslashes % 2 == 0) escaped += '\\';
        escaped += c;
        backslashes = c == '\\' ? backslashes + 1 : 0;
    }
    return escaped;
}

class ScriptBuilder {
public:
    explicit ScriptBuilder(rtl::TextWriter& writer) : writer_(writer) {}

    ScriptBuilder& Text(std::string_view text)
    {
        line_ += text;
        return *this;
    }
    ScriptBuilder& Literal(std::string_view value)
    {
        AppendLiteral(line_, value);
        return *this;
    }
    void EndLine()
    {
        writer_.WriteLine(line_);
        line_.clear();
    }

private:
    rtl::TextWriter& writer_;
    std::string line_;
};

void WriteUserBlock(ScriptBuilder& script, const UserTable& table, int row)
{
    const auto cell = [&](Column column) { return table.Cell(column, row); };

    script.Text("Set objUser = GetObject(\"LDAP://").Literal(EscapeSlashes(cell(kDistinguishedName))).Text("\")").EndLine();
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
    rtl::TextWriter writer(scriptPath);
    ScriptBuilder script(writer);
    script.Text("Const ADS_PROPERTY_CLEAR = 1").EndLine();
    for (int row = 1; row < table.RowCount(); ++row) WriteUserBlock(script, table, row);
    writer.Close();
}

}  // namespace velmora
