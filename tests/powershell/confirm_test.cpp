// -Confirm asks before each user's change, as PowerShell users expect, and
// the answer counts; an edit made while it asks (between the run's read and
// its write) is caught exactly, case and blanks included.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "script_run.h"

namespace {

using namespace powershell_testing;
using namespace std::chrono_literals;

// How long a test waits for what a run shows: long enough for a busy machine.
constexpr auto kPatience = 300s;

std::string Prompt(int line, const std::string& dn)
{
    return "Zeile " + std::to_string(line) + " (" + dn + ") \u00e4ndern?";
}

class Confirm : public PowerShellRun {};

TEST_F(Confirm, NoSkipsTheUserAndYesToAllChangesTheRestWithoutAsking)
{
    const std::vector<std::string> dns = ConvertNewTitles({"Anna", "Bernd", "Clara"});

    ChildProcess script = StartScript({"-Confirm"});
    ASSERT_TRUE(script.WaitForOutput(Prompt(2, dns[0]), kPatience)) << script.Output();
    script.WriteInput("n\n");
    ASSERT_TRUE(script.WaitForOutput(Prompt(3, dns[1]), kPatience)) << script.Output();
    script.WriteInput("a\n");
    const ProcessRun run = script.Wait();

    EXPECT_EQ(run.exitCode, 0) << run.output << run.error;
    EXPECT_EQ(run.output.find(Prompt(4, dns[2])), std::string::npos) << "asked again after Yes to All";
    const std::vector<std::string> output = Lines(run.output);
    EXPECT_NE(std::find(output.begin(), output.end(), "Zeile 2 (" + dns[0] + "): \u00fcbersprungen"), output.end())
        << run.output;
    EXPECT_EQ(LastLine(run.output),
              "Fertig: 2 Benutzer ge\u00e4ndert, 1 \u00fcbersprungen, 0 unver\u00e4ndert, 0 mit Fehlern.");
    EXPECT_EQ(directory_->ReadUser(dns[0]).at("title"), "alt");
    EXPECT_EQ(directory_->ReadUser(dns[1]).at("title"), "neu");
    EXPECT_EQ(directory_->ReadUser(dns[2]).at("title"), "neu");
    EXPECT_EQ(PreviousRows(PreviousList(run.output)).size(), 2u);
}

// The server's own match ignores case and extra blanks; the run does not.
TEST_F(Confirm, AnEditOfCaseOrBlanksSinceTheReadIsRefusedAndKept)
{
    const struct {
        const char* name;
        std::string edit;
    } cases[] = {{"Vera Gross", "TITEL A"}, {"Vera Blank", "Titel  A"}};
    for (const auto& [name, edit] : cases) {
        const std::string dn = directory_->Dn(name);
        directory_->AddUser(dn, {{"sn", "Var"}, {"title", "Titel A"}});
        Convert(Utf8List({ListLine({"Var", "", "Neu", "", "", "", ""}, dn)}));

        ChildProcess script = StartScript({"-Confirm"});
        ASSERT_TRUE(script.WaitForOutput(Prompt(2, dn), kPatience)) << script.Output();
        directory_->Client().Replace(dn, {{"title", edit}});
        script.WriteInput("y\n");
        const ProcessRun run = script.Wait();

        EXPECT_EQ(run.exitCode, 1) << edit << "\n" << run.output << run.error;
        const std::vector<std::string> output = Lines(run.output);
        EXPECT_NE(std::find(output.begin(), output.end(),
                            "Fehler in Zeile 2 (" + dn + "): seit dem Lesen im Verzeichnis ge\u00e4ndert: title"),
                  output.end())
            << edit << "\n" << run.output;
        EXPECT_EQ(directory_->ReadUser(dn).at("title"), edit);
        EXPECT_EQ(PreviousList(run.output), "") << edit << ": a row for a user that was not changed";
    }
}

// Input that ends at a prompt ends the run: nobody answered for the users
// still to come, so none of them is changed.
TEST_F(Confirm, InputThatEndsAtAPromptEndsTheRunWithTheRestNotTried)
{
    const std::vector<std::string> dns = ConvertNewTitles({"Anna", "Bernd", "Clara"});

    ChildProcess script = StartScript({"-Confirm"});
    ASSERT_TRUE(script.WaitForOutput(Prompt(2, dns[0]), kPatience)) << script.Output();
    script.WriteInput("y\n");
    ASSERT_TRUE(script.WaitForOutput(Prompt(3, dns[1]), kPatience)) << script.Output();
    // Waiting closes its input: the answer never comes.
    const ProcessRun run = script.Wait();

    EXPECT_EQ(run.exitCode, 3) << run.output << run.error;
    const std::vector<std::string> output = Lines(run.output);
    EXPECT_NE(std::find(output.begin(), output.end(),
                        "Keine Antwort auf die R\u00fcckfrage, die Eingabe ist zu Ende: 2 Benutzer nicht versucht."),
              output.end())
        << run.output;
    EXPECT_EQ(LastLine(run.output), "Abgebrochen: 1 Benutzer ge\u00e4ndert, 0 vielleicht ge\u00e4ndert, 2 nicht versucht, "
                                    "0 unver\u00e4ndert, 0 mit Fehlern.");
    EXPECT_EQ(directory_->ReadUser(dns[0]).at("title"), "neu");
    EXPECT_EQ(directory_->ReadUser(dns[1]).at("title"), "alt");
    EXPECT_EQ(directory_->ReadUser(dns[2]).at("title"), "alt");
    const std::string record = PreviousList(run.output);
    ASSERT_FALSE(record.empty()) << run.output;
    EXPECT_EQ(PreviousRows(record).size(), 1u);
}

// Nobody can answer a PowerShell started with -NonInteractive (a scheduled
// task): the run refuses -Confirm before it reads anything.
TEST_F(Confirm, ConfirmInANonInteractivePowerShellIsRefusedBeforeTheRun)
{
    const std::vector<std::string> dns = ConvertNewTitles({"Anna"});

    const ProcessRun run = Run({"-Confirm"});

    EXPECT_EQ(run.exitCode, 2) << run.output << run.error;
    EXPECT_EQ(Lines(run.output),
              (std::vector<std::string>{"-Confirm fragt vor jeder \u00c4nderung, aber PowerShell l\u00e4uft mit "
                                        "-NonInteractive und kann nicht fragen: ohne -Confirm starten, oder ohne "
                                        "-NonInteractive.",
                                        "Nichts ge\u00e4ndert."}));
    EXPECT_EQ(directory_->ReadUser(dns[0]).at("title"), "alt");
}

}  // namespace
