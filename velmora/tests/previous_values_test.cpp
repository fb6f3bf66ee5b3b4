// The record of previous values a nightly run keeps, read into the users of
// the way back, and the scripts that go back by it.
#include "velmora/core/previous_values.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "rtl/error.h"
#include "rtl/text_reader.h"
#include "rtl/text_writer.h"
#include "utf16_text.h"
#include "velmora/core/imported_user_list.h"
#include "velmora/core/update_script_writer.h"

namespace {

using velmora::ScriptStyle;
using velmora_tests::Utf16Text;

constexpr std::string_view kHeader = "DN;Attribut;Vorher;Geschrieben\r\n";
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

rtl::Text Decoded(std::string_view bytes)
{
    return rtl::DecodeText(bytes, "vorher.csv");
}

// The four names have to match in case and stand in the first line, yet blanks and quotes around
// them or further cells after them do not matter. A fifth header cell therefore still makes a
// record here, though reading its values refuses it later.
TEST(PreviousValuesRecord, IsKnownByItsHeaderCellsInEveryEncoding)
{
    const std::string rows = "\"CN=A\";\"title\";\"a\";\"b\"\r\n";
    for (const std::string& bytes :
         {std::string(kHeader) + rows, std::string(kUtf8Mark) + std::string(kHeader) + rows,
          Utf16Text(std::string(kHeader) + rows), Utf16Text(std::string(kHeader) + rows, true),
          // The field rules: quotes, blanks around cells, a cell beyond.
          "\"DN\";\"Attribut\";\"Vorher\";\"Geschrieben\"\r\n" + rows, std::string(" DN ;Attribut; Vorher\t;Geschrieben;\n"),
          std::string("DN;Attribut;Vorher;Geschrieben;Bemerkung\n"), std::string("DN;Attribut;Vorher;Geschrieben")})
        EXPECT_TRUE(velmora::IsPreviousValuesRecord(Decoded(bytes))) << bytes;
    // The old previous-values list is a user list, and so is anything else.
    for (const std::string& bytes :
         {std::string("Name;Vorname;Titel;Abteilung;Telefon;Mobil;Fax;Bemerkung;DN\r\n\"A\";\"a\";\"\";\"\";\"\";\"\";"
                      "\"\";\"\";\"CN=A\"\r\n"),
          std::string("dn;attribut;vorher;geschrieben\r\n"), std::string("DN;Attribut;Vorher\r\n"),
          std::string("DN;Attribut;Vorher;Geschrieben2\r\n"), "\r\n" + std::string(kHeader),
          std::string("DN,Attribut,Vorher,Geschrieben\r\n"), std::string(), std::string("\x1a") + std::string(kHeader)})
        EXPECT_FALSE(velmora::IsPreviousValuesRecord(Decoded(bytes))) << bytes;
}

// Takes a record from bytes to script: Read decodes and imports it and turns the import's record
// into users, Script writes them in one style, and UserLines cuts away what that style writes
// around its users, so a test compares the user lines alone.
class WayBack : public testing::Test {
protected:
    // The record `bytes` read as the converter reads it.
    velmora::PreviousValues Read(std::string_view bytes)
    {
        // Kept in a member because the values returned refer into it. The next Read replaces it,
        // so a result must be used up before Read is called again.
        imported_ = list_.Import(Decoded(bytes));
        if (!imported_.record) {
            ADD_FAILURE() << "no record: " << bytes;
            return {};
        }
        return velmora::ReadPreviousValues(*imported_.record);
    }
    std::string Script(const velmora::PreviousValues& record, ScriptStyle style)
    {
        std::string script;
        rtl::TextWriter writer(script);
        // Each call overwrites summary_, so checks on it speak of the script written last.
        summary_ = velmora::WriteWayBackScript(record, writer, style);
        writer.Close();
        return script;
    }
    // The script of `style` for a list of one user, cut where its user's line
    // is: what every script of that style holds around its users.
    static std::pair<std::string, std::string> Frame(ScriptStyle style)
    {
        velmora::ImportedUserList list;
        list.Import({"Name\nUSER\n", rtl::TextEncoding::kAnsi});
        std::string script;
        rtl::TextWriter writer(script);
        velmora::WriteUpdateScript(list.Table(), writer, style);
        writer.Close();
        const std::size_t user = script.find(style == ScriptStyle::kPowerShell ? "\r\n2\t" : "\r\nChangeUser 2, ") + 2;
        const std::size_t next = script.find("\r\n", user) + 2;
        return {script.substr(0, user), script.substr(next)};
    }
    // The lines the script of `style` writes for `record` in its frame.
    std::string UserLines(const velmora::PreviousValues& record, ScriptStyle style)
    {
        const std::string script = Script(record, style);
        // The frame comes from a list's script, not from a way back, so the comparison also holds
        // both kinds of script to the same text around their users.
        const auto [head, tail] = Frame(style);
        EXPECT_TRUE(script.starts_with(head) && script.ends_with(tail)) << script;
        // Head and tail can overlap in a shorter script and still both match; the unsigned length
        // below would then wrap around.
        if (script.size() < head.size() + tail.size()) return {};
        return script.substr(head.size(), script.size() - head.size() - tail.size());
    }

    velmora::ImportedUserList list_;
    velmora::ListImport imported_;  // the record the values read view
    velmora::ScriptSummary summary_;
};

TEST_F(WayBack, ARunOfLinesWithOneDnIsOneUserAndAUserNamedAgainIsNamed)
{
    const velmora::PreviousValues record =
        Read(std::string(kUtf8Mark) + std::string(kHeader) +
             "\"CN=Anna Alt,OU=IT\";\"sn\";\"Alt\";\"Neu\"\r\n"                       // 2: Anna
             "\"CN=Anna Alt,OU=IT\";\"TITLE\";\"\";\"Chef\"\r\n"                      // 3
             "\r\n"                                                                  // 4: left out
             "\"CN=Bea Berg,OU=IT\";\"mobile\";\"0170 1\";\"\"\r\n"                   // 5: Bea
             "\"cn=anna alt, ou=it\";\"department\";\"Einkauf\";\"Vertrieb\"\r\n"    // 6: Anna again
             "\"CN=Anna Alt,OU=IT\";\"title\";\"t\";\"u\"\r\n"                        // 7: and again
             "\"CN=Bea Berg,OU=IT\";\"title\";\"" + std::string(129, 'x') + "\";\"x\"\r\n");  // 8: Bea, too long
    ASSERT_EQ(record.users.size(), 5u);
    const velmora::WayBackUser& anna = record.users[0];
    EXPECT_EQ(anna.line, 2);
    EXPECT_EQ(anna.dn, "CN=Anna Alt,OU=IT");
    // values is indexed like the columns of a user list: sn is 0 and title 2, here found although
    // the record spells it TITLE.
    ASSERT_TRUE(anna.values[0] && anna.values[2]);
    // target is the third cell, the value to go back to; expected is the fourth, the value the run
    // wrote.
    EXPECT_EQ(anna.values[0]->target, "Alt");
    EXPECT_EQ(anna.values[0]->expected, "Neu");
    // An empty previous value is a value of its own, unlike the untouched attributes below, which
    // hold nothing.
    EXPECT_EQ(anna.values[2]->target, "");
    EXPECT_EQ(anna.values[2]->expected, "Chef");
    EXPECT_EQ(anna.values[2]->line, 3);
    for (const std::size_t untouched : {1u, 3u, 4u, 5u, 6u}) EXPECT_FALSE(anna.values[untouched]) << untouched;
    // The user's own line is in the list, beside the other lines that name the same user.
    EXPECT_EQ(anna.sameUserLines, (std::vector<int>{2, 6, 7}));
    std::vector<int> lines;
    for (const velmora::WayBackUser& user : record.users) lines.push_back(user.line);
    EXPECT_EQ(lines, (std::vector<int>{2, 5, 6, 7, 8}));
    EXPECT_EQ(record.users[1].sameUserLines, (std::vector<int>{5, 8}));
    EXPECT_EQ(record.blankLinesLeftOut, std::vector<int>{4});

    // The PowerShell script finds a user named again itself; the VBScript
    // reports it on each of its lines, and a value too long, as for a list.
    EXPECT_EQ(UserLines(record, ScriptStyle::kPowerShell),
              "2\tCN=Anna Alt,OU=IT\tAlt\t`-\t\t`-\t`-\t`-\t`-\t"
              "Neu\t`-\tChef\t`-\t`-\t`-\t`-\r\n"
              "5\tCN=Bea Berg,OU=IT\t`-\t`-\t`-\t`-\t`-\t0170 1\t`-\t"
              "`-\t`-\t`-\t`-\t`-\t\t`-\r\n"
              "6\tcn=anna alt, ou=it\t`-\t`-\t`-\tEinkauf\t`-\t`-\t`-\t"
              "`-\t`-\t`-\tVertrieb\t`-\t`-\t`-\r\n"
              "7\tCN=Anna Alt,OU=IT\t`-\t`-\tt\t`-\t`-\t`-\t`-\t"
              "`-\t`-\tu\t`-\t`-\t`-\t`-\r\n"
              "8\tCN=Bea Berg,OU=IT\t`-\t`-\t" + std::string(129, 'x') + "\t`-\t`-\t`-\t`-\t"
              "`-\t`-\tx\t`-\t`-\t`-\t`-\r\n");
    EXPECT_EQ(summary_.users, 5);
    EXPECT_EQ(summary_.blankLinesLeftOut, std::vector<int>{4});
    // Only the later mentions count as repeats, each with the user's first line: 6 and 7 point to
    // 2, 8 points to 5.
    ASSERT_EQ(summary_.repeatedUsers.size(), 3u);
    EXPECT_EQ(summary_.repeatedUsers[0].line, 6);
    EXPECT_EQ(summary_.repeatedUsers[0].firstLine, 2);
    EXPECT_EQ(summary_.repeatedUsers[2].line, 8);
    EXPECT_EQ(summary_.repeatedUsers[2].firstLine, 5);
    ASSERT_EQ(summary_.valuesTooLong.size(), 1u);
    EXPECT_EQ(summary_.valuesTooLong[0].line, 8);
    EXPECT_EQ(summary_.valuesTooLong[0].column, 2);
    EXPECT_EQ(summary_.valuesTooLong[0].length, 129u);

    EXPECT_EQ(UserLines(record, ScriptStyle::kOnlyChanges),
              "ReportFailure 2, \"CN=Anna Alt,OU=IT\", \"derselbe Benutzer wie Zeile 6 und 7\"\r\n"
              "ReportFailure 5, \"CN=Bea Berg,OU=IT\", \"derselbe Benutzer wie Zeile 8\"\r\n"
              "ReportLine 6, \"cn=anna alt, ou=it\", \"derselbe Benutzer wie Zeile 2 und 7\"\r\n"
              "ReportLine 7, \"CN=Anna Alt,OU=IT\", \"derselbe Benutzer wie Zeile 2 und 6\"\r\n"
              "ReportLine 8, \"CN=Bea Berg,OU=IT\", \"derselbe Benutzer wie Zeile 5\"\r\n");
}

TEST_F(WayBack, AValueTooLongIsReportedInsteadOfTheUsersVbScriptLine)
{
    const velmora::PreviousValues record = Read(std::string(kHeader) + "\"CN=A\";\"sn\";\"a\";\"b\"\r\n"
                                                "\"CN=A\";\"mobile\";\"" + std::string(65, '1') + "\";\"2\"\r\n"
                                                "\"CN=B\";\"sn\";\"" + std::string(64, 'b') + "\";\"c\"\r\n");
    EXPECT_EQ(UserLines(record, ScriptStyle::kOnlyChanges),
              "ReportFailure 2, \"CN=A\", \"Mobil hat 65 Zeichen, das Verzeichnis nimmt h\xf6" "chstens 64\"\r\n"
              "RestoreUser 4, \"CN=B\", \"LDAP://CN=B\", Array(\"" + std::string(64, 'b') +
                  "\", Null, Null, Null, Null, Null, Null), Array(\"c\", Null, Null, Null, Null, Null, Null)\r\n");
    ASSERT_EQ(summary_.valuesTooLong.size(), 1u);
    EXPECT_EQ(summary_.valuesTooLong[0].line, 3);
}

// Every value reaches both scripts exactly: quotes of either script, a
// quoted semicolon, characters the code page lacks, a slash in the DN.
TEST_F(WayBack, EveryValueReachesBothScriptsExactly)
{
    // The slash is escaped with a backslash only in the LDAP path, where it would otherwise
    // separate parts of the path; the DN itself keeps it plain.
    const std::string dn = "CN=Se\u00e1n O'Neil,OU=IT/Support,DC=firma,DC=de";
    const velmora::PreviousValues record =
        Read(std::string(kUtf8Mark) + std::string(kHeader) +
             "\"" + dn + "\";\"sn\";\"O'Neil\";\"O\u2018Neil\"\r\n"
             "\"" + dn + "\";\"title\";\"Er sagt \"hi\" \u2019x\u2019\";\"\u201AChef\u201B\"\r\n"
             "\"" + dn + "\";\"facsimileTelephoneNumber\";\"\";\"+49; 30\"\r\n");
    // The fields are the list line, the DN, seven previous values and seven written ones. A
    // backtick and a hyphen stand for an attribute the record does not name, an empty field for an
    // empty value: the fax number was empty before and is +49; 30 after the run.
    EXPECT_EQ(UserLines(record, ScriptStyle::kPowerShell),
              "2\tCN=Se\u00e1n O'Neil,OU=IT/Support,DC=firma,DC=de\tO'Neil\t`-\t"
              "Er sagt \"hi\" \u2019x\u2019\t`-\t`-\t`-\t\t"
              "O\u2018Neil\t`-\t\u201AChef\u201B\t`-\t`-\t`-\t+49; 30\r\n");
    // Windows-1252 holds all but the last quote, U+201B.
    EXPECT_EQ(UserLines(record, ScriptStyle::kOnlyChanges),
              "RestoreUser 2, \"CN=Se\xe1n O'Neil,OU=IT/Support,DC=firma,DC=de\", "
              "\"LDAP://CN=Se\xe1n O'Neil,OU=IT\\/Support,DC=firma,DC=de\", "
              "Array(\"O'Neil\", Null, \"Er sagt \"\"hi\"\" \x92x\x92\", Null, Null, Null, \"\"), "
              "Array(\"O\x91Neil\", Null, \"\x82" "Chef\" & ChrW(8219), Null, Null, Null, \"+49; 30\")\r\n");
}

// A record saved in the code page: the PowerShell script is UTF-8 all the
// same, the VBScript keeps the bytes.
TEST_F(WayBack, AnAnsiRecordsUmlautsReachBothScripts)
{
    const velmora::PreviousValues record =
        Read(std::string(kHeader) + "\"CN=J\xf6rg M\xfcller\";\"sn\";\"M\xfcller\";\"M\xfcller-Gro\xdf\"\r\n");
    EXPECT_EQ(UserLines(record, ScriptStyle::kPowerShell),
              "2\tCN=J\u00f6rg M\u00fcller\tM\u00fcller\t`-\t`-\t`-\t`-\t`-\t`-\t"
              "M\u00fcller-Gro\u00df\t`-\t`-\t`-\t`-\t`-\t`-\r\n");
    EXPECT_EQ(UserLines(record, ScriptStyle::kOnlyChanges),
              "RestoreUser 2, \"CN=J\xf6rg M\xfcller\", \"LDAP://CN=J\xf6rg M\xfcller\", "
              "Array(\"M\xfcller\", Null, Null, Null, Null, Null, Null), "
              "Array(\"M\xfcller-Gro\xdf\", Null, Null, Null, Null, Null, Null)\r\n");
}

// As the scripts write it, UTF-8 with a mark or UTF-16 LE: the same script.
TEST_F(WayBack, TheEncodingsTheScriptsWriteGiveOneScript)
{
    // The first letter of the last value is missing from Windows-1252, so the record has to be
    // Unicode; the VBScript text expected below stops before that value.
    const std::string text = std::string(kHeader) + "\"CN=J\u00f6rg\";\"givenName\";\"J\u00f6rg\";\"\u0141ukasz\"\r\n";
    const struct {
        ScriptStyle style;
        std::string userLine;
    } styles[] = {{ScriptStyle::kPowerShell, "\r\n2\tCN=J\u00f6rg\t`-\tJ\u00f6rg\t"},
                  {ScriptStyle::kOnlyChanges, "RestoreUser 2, \"CN=J\xf6rg\", "}};
    for (const auto& [style, userLine] : styles) {
        const std::string fromUtf8 = Script(Read(std::string(kUtf8Mark) + text), style);
        // Makes sure the user really is in the script, since two scripts that both lack it would
        // be equal too.
        EXPECT_NE(fromUtf8.find(userLine), std::string::npos) << fromUtf8;
        EXPECT_EQ(Script(Read(Utf16Text(text)), style), fromUtf8);
    }
}

TEST_F(WayBack, OnlyTheStylesThatReadFirstGoBack)
{
    const velmora::PreviousValues record = Read(std::string(kHeader) + "\"CN=A\";\"sn\";\"a\";\"b\"\r\n");
    for (const ScriptStyle style : {ScriptStyle::kStopAtFirstError, ScriptStyle::kContinueOnError})
        EXPECT_THROW(Script(record, style), std::logic_error);
}

// A record the way back cannot trust is refused by the line that shows it.
struct RefusalCase {
    const char* name;
    std::string record;  // the whole file
    std::string message;
};

void PrintTo(const RefusalCase& refusal, std::ostream* out)
{
    *out << refusal.name;
}

// WithParamInterface adds only the parameter; TestWithParam would bring in testing::Test a second
// time beside the one WayBack has.
class WayBackRefusal : public WayBack, public testing::WithParamInterface<RefusalCase> {};

TEST_P(WayBackRefusal, NamesTheLine)
{
    try {
        // An exception other than UntrustedRecord escapes the handler and fails the test.
        Read(GetParam().record);
        ADD_FAILURE() << "taken";
    } catch (const velmora::UntrustedRecord& refusal) {
        EXPECT_EQ(std::string(refusal.what()), GetParam().message);
    }
}

const std::string kGoodLine = "\"CN=A\";\"title\";\"a\";\"b\"\r\n";

INSTANTIATE_TEST_SUITE_P(
    Records, WayBackRefusal,
    testing::Values(
        RefusalCase{"NoDn", std::string(kHeader) + kGoodLine + "\r\n\"\";\"title\";\"a\";\"b\"\r\n",
                    "Zeile 4: kein DN"},
        RefusalCase{"NoAttribute", std::string(kHeader) + "\"CN=A\";\"\";\"a\";\"b\"\r\n", "Zeile 2: kein Attribut"},
        RefusalCase{"UnknownAttribute", std::string(kHeader) + kGoodLine + "\"CN=A\";\"foo\";\"a\";\"b\"\r\n",
                    "Zeile 3: unbekanntes Attribut: foo"},
        RefusalCase{"AnAttributeOfTheWindowsList", std::string(kHeader) + "\"CN=A\";\"Titel\";\"a\";\"b\"\r\n",
                    "Zeile 2: unbekanntes Attribut: Titel"},
        RefusalCase{"UnknownAttributeInAnsi", std::string(kHeader) + "\"CN=A\";\"L\xe4nge\";\"a\";\"b\"\r\n",
                    "Zeile 2: unbekanntes Attribut: L\u00e4nge"},
        RefusalCase{"AnAttributeTwice",
                    std::string(kHeader) + kGoodLine + "\"CN=A\";\"sn\";\"a\";\"b\"\r\n\"CN=A\";\"Title\";\"c\";\"d\"\r\n",
                    "Zeile 4: title steht f\u00fcr diesen Benutzer schon in Zeile 2"},
        RefusalCase{"AFifthCell", std::string(kHeader) + "\"CN=A\";\"title\";\"a\";\"b\";\"c\"\r\n",
                    "Zeile 2: mehr als vier Felder"},
        RefusalCase{"ACellBeyondTheNinth", std::string(kHeader) + "\"CN=A\";\"title\";\"a\";\"b\";;;;;;;x\r\n",
                    "Zeile 2: mehr als vier Felder"},
        RefusalCase{"AFifthCellOfABlankLine", std::string(kHeader) + ";;;;x\r\n", "Zeile 2: mehr als vier Felder"},
        RefusalCase{"AFifthCellInTheHeader", "DN;Attribut;Vorher;Geschrieben;Bemerkung\r\n" + kGoodLine,
                    "Zeile 1: mehr als vier Felder"}),
    [](const auto& test) { return std::string(test.param.name); });

// What the record's writer may leave that changes nothing: empty cells after
// the fourth, blank lines, a user's lines in another order, and an
// attribute of one user again for the next.
TEST_F(WayBack, TakesWhatChangesNothing)
{
    // The two semicolons after the fourth cell add only empty cells, which are accepted where a
    // filled one would be refused.
    const velmora::PreviousValues record = Read(std::string(kHeader) + "\"CN=A\";\"title\";\"a\";\"b\";;\r\n"
                                                "\"CN=A\";\"sn\";\"c\";\"d\"\r\n\r\n"
                                                "\"CN=B\";\"title\";\"e\";\"f\"\r\n");
    ASSERT_EQ(record.users.size(), 2u);
    EXPECT_TRUE(record.users[0].values[0] && record.users[0].values[2]);
    // title again is no duplicate here, since the DN has changed.
    EXPECT_EQ(record.users[1].values[2]->target, "e");
    // Stays empty for a user named only once.
    EXPECT_TRUE(record.users[1].sameUserLines.empty());
}

TEST_F(WayBack, AHeaderAloneOrBlankLinesGiveNoUser)
{
    EXPECT_TRUE(Read(kHeader).users.empty());
    const velmora::PreviousValues blank = Read(std::string(kHeader) + "\r\n;;\r\n");
    EXPECT_TRUE(blank.users.empty());
    // A line of nothing but separators counts as blank too.
    EXPECT_EQ(blank.blankLinesLeftOut, (std::vector<int>{2, 3}));
}

}  // namespace
