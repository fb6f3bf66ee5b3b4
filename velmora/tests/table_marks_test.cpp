/*
 * Runs short semicolon-separated lists through a real import and checks two views of the resulting
 * table: the marks set on single cells, and the text reported once a script has been written. Both
 * fixtures get their table from MarkedTable, so an import always comes before marks are built or
 * users are checked. For the report, CheckUsers turns the table into a summary for one script
 * style, and WindowScriptReport turns that summary into text. Expected texts are compared whole,
 * in UTF-8, so wording, singular and plural forms and paragraph breaks all count.
 */
#include "velmora/core/table_marks.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "velmora/core/imported_user_list.h"
#include "velmora/core/script_report.h"
#include "velmora/core/update_script_writer.h"

namespace {

using Kind = velmora::TableMarks::Kind;

constexpr std::string_view kHeader = "Name;Vorname;Titel;Abteilung;Telefon;Mobil;Fax;Bemerkung;DN\r\n";

// A list with a row of each kind the directory refuses, one user on two
// lines under two spellings, and a blank row (lines 2 to 8).
const std::string kProblems = std::string(kHeader) +
                              "Alt;Anna;;IT;;;;;CN=Anna Alt,OU=B\r\n"                       // 2
                              ";Bernd;;;;;;;CN=Bernd,OU=B\r\n"                              // 3: no Name
                              "Cem;Cem;" + std::string(129, 't') + ";;;;;;CN=Cem,OU=B\r\n"  // 4: title too long
                              "Dora;Dora;;;;;;;\r\n"                                        // 5: no DN
                              "Vera;Vera;;;;;;;cn=anna alt, ou=b\r\n"                       // 6: Anna again
                              "Emil;" + std::string(65, 'e') + ";;;;;;;CN=Emil,OU=B\r\n"    // 7: given name too long
                              ";;;;;;;;\r\n";                                               // 8: blank

const std::string kClean = std::string(kHeader) + "Alt;Anna;;IT;;;;;CN=Anna Alt,OU=B\r\nBauer;Bernd;;;;;;;CN=Bernd,OU=B\r\n";

// The table as an import of `list` leaves it.
class MarkedTable : public testing::Test {
protected:
    // Imports anew on each call and returns a reference to the table held by list_, so a reference
    // from an earlier call must not be used for the earlier list. Tests may read list_.Table()
    // afterwards to see the same rows again.
    const velmora::UserTable& Table(const std::string& list)
    {
        list_.Import({list, rtl::TextEncoding::kAnsi});
        return list_.Table();
    }

    velmora::ImportedUserList list_;
};

// The row is a table index while the reason speaks of list lines, so the two differ by one: row 2
// goes with "Zeile 3".
struct MarkedCell {
    int column;
    int row;
    Kind kind;
    std::string reason;
};

TEST_F(MarkedTable, MarksEachCellTheDirectoryRefusesAndEachRowOfARepeatedUserWithItsReason)
{
    const velmora::TableMarks marks(Table(kProblems));
    // The literals are split after \xb6 because a hex escape takes in every hex digit that
    // follows, and the "c" of "chstens" is one.
    const MarkedCell expected[] = {
        {0, 2, Kind::kRefused, "Zeile 3: kein Name"},
        {2, 3, Kind::kRefused, "Zeile 4: Titel hat 129 Zeichen, das Verzeichnis nimmt h\xc3\xb6" "chstens 128"},
        {8, 4, Kind::kRefused, "Zeile 5: kein DN"},
        {8, 1, Kind::kSameUser, "Zeile 2: derselbe Benutzer wie Zeile 6"},
        {8, 5, Kind::kSameUser, "Zeile 6: derselbe Benutzer wie Zeile 2"},
        {1, 6, Kind::kRefused, "Zeile 7: Vorname hat 65 Zeichen, das Verzeichnis nimmt h\xc3\xb6" "chstens 64"},
        {0, 7, Kind::kRefused, "Zeile 8: kein Name"},
        {8, 7, Kind::kRefused, "Zeile 8: kein DN"},
    };
    // Counts the expected entries the loops really met. Without it, an entry whose column or row
    // lies outside the table would never be compared and the test would still pass.
    int marked = 0;
    // Starts at row 0, so the header row too is held to have no mark.
    for (int row = 0; row < list_.Table().RowCount(); ++row) {
        for (int column = 0; column < velmora::kUserTableColumns; ++column) {
            // Stays null for a cell that is not in the list above, which then must have neither a
            // kind nor a reason.
            const MarkedCell* cell = nullptr;
            for (const MarkedCell& candidate : expected)
                if (candidate.column == column && candidate.row == row) cell = &candidate;
            SCOPED_TRACE("column " + std::to_string(column) + ", row " + std::to_string(row));
            EXPECT_EQ(marks.KindAt(column, row), cell ? std::optional(cell->kind) : std::nullopt);
            EXPECT_EQ(marks.ReasonAt(column, row), cell ? cell->reason : "");
            marked += cell != nullptr;
        }
    }
    EXPECT_EQ(marked, 8);
}

TEST_F(MarkedTable, TheLineCountsTheUsersAndTheMarkedRowsOfEachKindAndNamesTheReasonOfTheCell)
{
    const velmora::TableMarks marks(Table(kProblems));
    const std::string counts =
        "7 Benutzer. Das Verzeichnis lehnt 5 Zeilen ab: 2 ohne DN, 2 ohne Namen, 2 mit zu langem Wert. "
        "2 Zeilen nennen denselben Benutzer wie eine andere.";

    EXPECT_EQ(marks.Line(), counts);
    // Row 1 does have a mark, but in column 8. The reason is looked up for the cell, not for its
    // row, so nothing is added here.
    EXPECT_EQ(marks.Line(1, 1), counts);  // a cell without a mark
    // A marked cell's reason follows the counts after a spaced en dash, written as its three UTF-8
    // bytes.
    EXPECT_EQ(marks.Line(2, 3), counts + " \xe2\x80\x93 Zeile 4: Titel hat 129 Zeichen, das Verzeichnis nimmt h\xc3\xb6"
                                         "chstens 128");
}

TEST_F(MarkedTable, ACleanListHasNoMarkAndSaysSo)
{
    const velmora::TableMarks marks(Table(kClean));
    for (int row = 0; row < list_.Table().RowCount(); ++row)
        for (int column = 0; column < velmora::kUserTableColumns; ++column)
            EXPECT_EQ(marks.KindAt(column, row), std::nullopt) << column << ", " << row;
    // Naming a cell adds nothing when it has no mark, and the header row is not counted as a user.
    EXPECT_EQ(marks.Line(0, 1), "2 Benutzer, keine Zeile markiert");
}

// Marks built without a table answer for a cell that does not exist instead of failing. Their line
// is empty, unlike that of a clean list, which still gives its number of users.
TEST_F(MarkedTable, NoListNoMarkAndNoLine)
{
    const velmora::TableMarks marks;
    EXPECT_EQ(marks.KindAt(8, 1), std::nullopt);
    EXPECT_EQ(marks.ReasonAt(8, 1), "");
    EXPECT_EQ(marks.Line(8, 1), "");
}

TEST_F(MarkedTable, OneRowOfAKindIsCountedInTheSingular)
{
    const velmora::TableMarks marks(Table(std::string(kHeader) + "A;a;;;;;;;\r\n"));
    // Kinds that no row has are left out of the sentence, so only the missing DN is named.
    EXPECT_EQ(marks.Line(), "1 Benutzer. Das Verzeichnis lehnt 1 Zeile ab: 1 ohne DN.");
}

// Each line of a user the list names three times names the two others; a
// row with two values too long counts as one row.
TEST_F(MarkedTable, EachLineOfAUserNamedThreeTimesNamesTheOthers)
{
    const velmora::TableMarks marks(Table(std::string(kHeader) + "A;a;;;;;;;CN=A\r\n" + std::string(65, 'x') + ";" +
                                          std::string(65, 'y') + ";;;;;;;CN=B\r\nA;a;;;;;;;cn=a\r\nA;a;;;;;;;CN = A\r\n"));
    EXPECT_EQ(marks.ReasonAt(8, 1), "Zeile 2: derselbe Benutzer wie Zeile 4 und 5");
    EXPECT_EQ(marks.ReasonAt(8, 3), "Zeile 4: derselbe Benutzer wie Zeile 2 und 5");
    EXPECT_EQ(marks.KindAt(8, 2), std::nullopt);
    EXPECT_EQ(marks.Line(), "4 Benutzer. Das Verzeichnis lehnt 1 Zeile ab: 1 mit zu langem Wert. "
                            "3 Zeilen nennen denselben Benutzer wie eine andere.");
}

// What "Skript" reports is what the writer met in the same rows.
class ScriptReport : public MarkedTable {};

TEST_F(ScriptReport, TheVbScriptStopsAtTheFirstRefusedRow)
{
    const velmora::ScriptSummary summary =
        velmora::CheckUsers(Table(kProblems), velmora::ScriptStyle::kStopAtFirstError);
    const velmora::ScriptReport report =
        velmora::WindowScriptReport("d:\\transfer\\velmora.vbs", velmora::ScriptStyle::kStopAtFirstError, summary);

    EXPECT_TRUE(report.warns);
    EXPECT_EQ(report.text,
              "Skript geschrieben: d:\\transfer\\velmora.vbs (7 Benutzer)\n\n"
              "Das Verzeichnis wird 5 Zeilen ablehnen (in der Tabelle markiert). Das Skript h\xc3\xa4lt bei der ersten "
              "an, Zeile 3; die Benutzer ab dort bleiben unver\xc3\xa4ndert.\n\n"
              "1 Zeile ab Zeile 3 nennt denselben Benutzer wie eine andere (in der Tabelle markiert); das Skript "
              "erreicht sie nicht.");
}

// Where the VBScript stops, it tells of the repeated users as far as it
// gets: their lines before the stop it changes, those from there it never
// reaches.
TEST_F(ScriptReport, TheVbScriptTellsOfTheRepeatedUsersUpToItsStop)
{
    const std::string changedUpTo4 = "2 Zeilen vor Zeile 4 nennen denselben Benutzer wie eine andere (in der Tabelle "
                                     "markiert). Das Skript \xc3\xa4ndert jeden dieser Benutzer in jeder seiner Zeilen "
                                     "davor; es bleiben die Werte der letzten.";
    const std::string stopAt3 = "Das Verzeichnis wird 1 Zeile ablehnen (in der Tabelle markiert). Das Skript h\xc3\xa4lt "
                                "dort an, Zeile 3; die Benutzer ab dort bleiben unver\xc3\xa4ndert.";
    const std::string stopAt4 = "Das Verzeichnis wird 1 Zeile ablehnen (in der Tabelle markiert). Das Skript h\xc3\xa4lt "
                                "dort an, Zeile 4; die Benutzer ab dort bleiben unver\xc3\xa4ndert.";
    const struct {
        const char* what;
        std::string rows;  // from line 2 on
        // All that follows the first paragraph, with a blank line between the paragraph on the
        // stop and those on repeated users.
        std::string warnings;
    } cases[] = {
        {"the refused row before the repeats",
         "B;b;;;;;;;CN=B\r\nD;d;;;;;;;\r\nA;a;;;;;;;CN=A\r\nA;a;;;;;;;cn=a\r\n",
         stopAt3 + "\n\n2 Zeilen ab Zeile 3 nennen denselben Benutzer wie eine andere (in der Tabelle markiert); das "
                   "Skript erreicht sie nicht."},
        {"a user on both sides of the refused row, once before it",
         "A;a;;;;;;;CN=A\r\nD;d;;;;;;;\r\nB;b;;;;;;;CN=B\r\nC;c;;;;;;;CN=C\r\nA;a;;;;;;;CN=A\r\n",
         stopAt3 + "\n\n1 Zeile ab Zeile 3 nennt denselben Benutzer wie eine andere (in der Tabelle markiert); das "
                   "Skript erreicht sie nicht."},
        {"the repeats before the refused row, told as without a stop",
         "A;a;;;;;;;CN=A\r\nA;a;;;;;;;CN=A\r\nD;d;;;;;;;\r\nB;b;;;;;;;CN=B\r\n",
         stopAt4 + "\n\n2 Zeilen nennen denselben Benutzer wie eine andere (in der Tabelle markiert). Das Skript "
                   "\xc3\xa4ndert jeden dieser Benutzer in jeder seiner Zeilen; es bleiben die Werte der letzten."},
        {"a user twice before the refused row and once after it",
         "A;a;;;;;;;CN=A\r\nA;a;;;;;;;CN=A\r\nD;d;;;;;;;\r\nA;a;;;;;;;CN=A\r\n",
         stopAt4 + "\n\n" + changedUpTo4 +
             "\n\n1 Zeile ab Zeile 4 nennt denselben Benutzer wie eine andere (in der Tabelle markiert); das Skript "
             "erreicht sie nicht."},
        {"one user repeated before the refused row, another after it",
         "A;a;;;;;;;CN=A\r\nA;a;;;;;;;CN=A\r\nD;d;;;;;;;\r\nB;b;;;;;;;CN=B\r\nB;b;;;;;;;CN=B\r\n",
         stopAt4 + "\n\n" + changedUpTo4 +
             "\n\n2 Zeilen ab Zeile 4 nennen denselben Benutzer wie eine andere (in der Tabelle markiert); das "
             "Skript erreicht sie nicht."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Relies on the import replacing the rows of the case before: the expected line numbers
        // start again at 2 each time.
        const velmora::ScriptSummary summary =
            velmora::CheckUsers(Table(std::string(kHeader) + c.rows), velmora::ScriptStyle::kStopAtFirstError);
        const velmora::ScriptReport report =
            velmora::WindowScriptReport("x.vbs", velmora::ScriptStyle::kStopAtFirstError, summary);
        EXPECT_TRUE(report.warns);
        // The cases list four or five users, so the number is taken from the summary and the
        // comparison is about the warnings.
        EXPECT_EQ(report.text, "Skript geschrieben: x.vbs (" + std::to_string(summary.users) + " Benutzer)\n\n" +
                                   c.warnings);
    }
}

TEST_F(ScriptReport, ThePowerShellScriptReportsTheRefusedRowsAndGoesOn)
{
    const velmora::ScriptSummary summary = velmora::CheckUsers(Table(kProblems), velmora::ScriptStyle::kPowerShell);
    const velmora::ScriptReport report =
        velmora::WindowScriptReport("d:\\transfer\\velmora.ps1", velmora::ScriptStyle::kPowerShell, summary);

    EXPECT_TRUE(report.warns);
    EXPECT_EQ(report.text,
              "Skript geschrieben: d:\\transfer\\velmora.ps1 (6 Benutzer)\n\n"
              "Das Verzeichnis w\xc3\xbcrde 4 Zeilen ablehnen (in der Tabelle markiert). Das Skript meldet sie und "
              "\xc3\xa4ndert diese Benutzer nicht, die anderen schon.\n\n"
              "2 Zeilen nennen denselben Benutzer wie eine andere (in der Tabelle markiert). Das Skript meldet sie "
              "und \xc3\xa4ndert diese Benutzer nicht.\n\n"
              "1 leere Zeile l\xc3\xa4sst das Skript aus.");
}

TEST_F(ScriptReport, OneRefusedRowIsWhereTheVbScriptStops)
{
    const velmora::ScriptSummary summary = velmora::CheckUsers(
        Table(std::string(kHeader) + "A;a;;;;;;;CN=A\r\nB;b;;;;;;;\r\n"), velmora::ScriptStyle::kStopAtFirstError);
    // With a single refused row the text says "dort" instead of "bei der ersten", and without a
    // repeated user that paragraph is missing altogether.
    EXPECT_EQ(velmora::WindowScriptReport("x.vbs", velmora::ScriptStyle::kStopAtFirstError, summary).text,
              "Skript geschrieben: x.vbs (2 Benutzer)\n\n"
              "Das Verzeichnis wird 1 Zeile ablehnen (in der Tabelle markiert). Das Skript h\xc3\xa4lt dort an, "
              "Zeile 3; die Benutzer ab dort bleiben unver\xc3\xa4ndert.");
}

TEST_F(ScriptReport, ACleanListIsConfirmedAsTheConverterConfirmsIt)
{
    for (const velmora::ScriptStyle style : {velmora::ScriptStyle::kStopAtFirstError, velmora::ScriptStyle::kPowerShell}) {
        // The path is copied into the text as given, and a clean list gets the same sentence in
        // both styles, so one .vbs name serves for both.
        const velmora::ScriptReport report =
            velmora::WindowScriptReport("d:\\transfer\\velmora.vbs", style, velmora::CheckUsers(Table(kClean), style));
        EXPECT_FALSE(report.warns);
        EXPECT_EQ(report.text, "Skript geschrieben: d:\\transfer\\velmora.vbs (2 Benutzer)");
    }
}

}  // namespace
