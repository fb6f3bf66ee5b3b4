// The way back takes back only what a run did, and only where the directory
// still holds what the run wrote: an edit someone made since, of a value
// the run wrote or of one it never touched, stays and is reported.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "script_run.h"
#include "test_support/files.h"

namespace {

using namespace powershell_testing;

bool Holds(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

class WayBack : public PowerShellRun {};

TEST_F(WayBack, PutsBackWhatTheRunWroteAndKeepsEveryLaterEdit)
{
    const std::vector<std::string> names = {"Anna Fremd", "Bernd Abteilung", "Clara Gross", "Dora Unberuehrt"};
    std::vector<std::string> dns;
    std::vector<std::string> list;
    for (const std::string& name : names) {
        dns.push_back(directory_->Dn(name));
        directory_->AddUser(dns.back(), {{"sn", "S"}, {"title", "alt"}, {"department", "Abt"}});
        list.push_back(ListLine({"S", "", "neu", "Abt", "", "0171", ""}, dns.back()));
    }
    Convert(Utf8List(list));
    const ProcessRun run = Run();
    ASSERT_EQ(run.exitCode, 0) << run.output << run.error;
    const std::string record = PreviousList(run.output);
    ASSERT_FALSE(record.empty()) << run.output;
    // One row per changed attribute, the value before and the value written.
    EXPECT_EQ(test_support::ReadBytes(record),
              "\xEF\xBB\xBF"
              "DN;Attribut;Vorher;Geschrieben\r\n"
              "\"" + dns[0] + "\";\"title\";\"alt\";\"neu\"\r\n"
              "\"" + dns[0] + "\";\"mobile\";\"\";\"0171\"\r\n"
              "\"" + dns[1] + "\";\"title\";\"alt\";\"neu\"\r\n"
              "\"" + dns[1] + "\";\"mobile\";\"\";\"0171\"\r\n"
              "\"" + dns[2] + "\";\"title\";\"alt\";\"neu\"\r\n"
              "\"" + dns[2] + "\";\"mobile\";\"\";\"0171\"\r\n"
              "\"" + dns[3] + "\";\"title\";\"alt\";\"neu\"\r\n"
              "\"" + dns[3] + "\";\"mobile\";\"\";\"0171\"\r\n");

    // Someone else's edits since the run: a value the run wrote, an
    // attribute the run never touched, and the case alone of a written value.
    directory_->Client().Replace(dns[0], {{"title", "fremd"}});
    directory_->Client().Replace(dns[1], {{"department", "Fremd-Abt"}});
    directory_->Client().Replace(dns[2], {{"title", "NEU"}});
    ConvertRecord(record, dir_.Path("zurueck.ps1"));
    const ProcessRun back = Run();

    EXPECT_EQ(back.exitCode, 0) << back.output << back.error;
    EXPECT_EQ(directory_->ReadUser(dns[0]), (UserValues{{"sn", "S"}, {"title", "fremd"}, {"department", "Abt"}}));
    EXPECT_EQ(directory_->ReadUser(dns[1]), (UserValues{{"sn", "S"}, {"title", "alt"}, {"department", "Fremd-Abt"}}));
    EXPECT_EQ(directory_->ReadUser(dns[2]), (UserValues{{"sn", "S"}, {"title", "NEU"}, {"department", "Abt"}}));
    EXPECT_EQ(directory_->ReadUser(dns[3]), (UserValues{{"sn", "S"}, {"title", "alt"}, {"department", "Abt"}}));
    const std::vector<std::string> output = Lines(back.output);
    // The record's lines: a user's first row, the header being line 1.
    EXPECT_TRUE(Holds(output, "Zeile 2 (" + dns[0] + "): title seit dem Lauf ge\u00e4ndert, bleibt \"fremd\""))
        << back.output;
    EXPECT_TRUE(Holds(output, "Zeile 6 (" + dns[2] + "): title seit dem Lauf ge\u00e4ndert, bleibt \"NEU\""))
        << back.output;
    EXPECT_TRUE(Holds(output, "Zeile 2 (" + dns[0] + "): mobile \"0171\" -> \"\"")) << back.output;
    EXPECT_TRUE(Holds(output, "Seit dem Lauf ge\u00e4ndert und belassen: 2 Werte bei 2 Benutzern.")) << back.output;
    EXPECT_TRUE(Holds(output, "title: 2 ge\u00e4ndert")) << back.output;
    EXPECT_TRUE(Holds(output, "mobile: 4 gel\u00f6scht")) << back.output;
    EXPECT_EQ(LastLine(back.output), "Fertig: 4 Benutzer ge\u00e4ndert, 0 unver\u00e4ndert, 0 mit Fehlern.");

    // The way back keeps its own record, so it can be taken back too.
    const std::string backRecord = PreviousList(back.output);
    ASSERT_FALSE(backRecord.empty()) << back.output;
    EXPECT_EQ(PreviousRows(backRecord).size(), 6u);
    ConvertRecord(backRecord, dir_.Path("wieder.ps1"));
    const ProcessRun again = Run();

    EXPECT_EQ(again.exitCode, 0) << again.output << again.error;
    EXPECT_EQ(directory_->ReadUser(dns[0]), (UserValues{{"sn", "S"}, {"title", "fremd"}, {"department", "Abt"}, {"mobile", "0171"}}));
    EXPECT_EQ(directory_->ReadUser(dns[1]),
              (UserValues{{"sn", "S"}, {"title", "neu"}, {"department", "Fremd-Abt"}, {"mobile", "0171"}}));
    EXPECT_EQ(directory_->ReadUser(dns[3]), (UserValues{{"sn", "S"}, {"title", "neu"}, {"department", "Abt"}, {"mobile", "0171"}}));
}

// A surname the run set where there was none goes again: the way back may
// clear it, a list may not. A later edit of another value it wrote stays.
TEST_F(WayBack, ClearsASurnameTheRunSetAndKeepsALaterEdit)
{
    const std::string dn = directory_->Dn("Ohne Namen");
    directory_->AddUser(dn, {{"title", "T"}});
    Convert(Utf8List({ListLine({"Neu", "", "Neu", "", "", "", ""}, dn)}));
    const ProcessRun run = Run();
    ASSERT_EQ(run.exitCode, 0) << run.output << run.error;
    directory_->Client().Replace(dn, {{"title", "Sp\u00e4ter"}});

    ConvertRecord(PreviousList(run.output), dir_.Path("zurueck.ps1"));
    const ProcessRun back = Run();

    EXPECT_EQ(back.exitCode, 0) << back.output << back.error;
    EXPECT_EQ(directory_->ReadUser(dn), (UserValues{{"title", "Sp\u00e4ter"}}));
    EXPECT_TRUE(Holds(Lines(back.output), "Seit dem Lauf ge\u00e4ndert und belassen: 1 Wert bei 1 Benutzer."))
        << back.output;
}

}  // namespace
