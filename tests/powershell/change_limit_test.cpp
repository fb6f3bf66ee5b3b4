// A broken export (a column emptied, two columns swapped) changes far more
// users than a normal night: the run works out every change first and,
// above its limit, changes nobody.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "script_run.h"

namespace {

using namespace powershell_testing;

// More than the 25 changes the expected messages allow, so a list that alters every user goes over
// the limit. The expected texts spell out 30 and the remainder 25, so they must change along with
// this number.
constexpr int kUsers = 30;

class ChangeLimit : public PowerShellRun {
protected:
    void SetUp() override
    {
        PowerShellRun::SetUp();
        // A fatal failure or skip in the base SetUp only returns from that function; without this
        // check the loop would go on to use directory_ regardless.
        if (HasFatalFailure() || IsSkipped()) return;
        for (int i = 0; i < kUsers; ++i) {
            dns_.push_back(directory_->Dn("Grenze " + std::to_string(i)));
            directory_->AddUser(dns_.back(), {{"sn", "G"}, {"title", "Titel"}, {"department", "Abt"}});
        }
        // Taken once all users exist, as the baseline for ExpectNothingChanged; entry i belongs to
        // dns_[i].
        for (const std::string& dn : dns_) changeNumbers_.push_back(directory_->ChangeNumber(dn));
    }

    // The list of every user with title and department as given.
    void ConvertTitles(const std::string& title, const std::string& department)
    {
        std::vector<std::string> lines;
        for (const std::string& dn : dns_) lines.push_back(ListLine({"G", "", title, department, "", "", ""}, dn));
        Convert(Utf8List(lines));
    }

    void ExpectNothingChanged(const ProcessRun& run) const
    {
        for (std::size_t i = 0; i < dns_.size(); ++i)
            EXPECT_EQ(directory_->ChangeNumber(dns_[i]), changeNumbers_[i]) << dns_[i] << "\n" << run.output;
        // The output must name no previous list, and the directory must hold none either: a file
        // written without being mentioned would pass the first check alone.
        EXPECT_EQ(PreviousList(run.output), "") << run.output;
        for (const auto& file : std::filesystem::directory_iterator(test_support::FsPath(dir_.Path(""))))
            EXPECT_EQ(file.path().string().find("-vorher-"), std::string::npos) << file.path();
    }

    std::vector<std::string> dns_;
    std::vector<std::string> changeNumbers_;
};

TEST_F(ChangeLimit, ABrokenListStopsBeforeTheFirstWriteWithWhatItWouldHaveDone)
{
    const std::string lines = "Zeile 2, 3, 4, 5, 6 und 25 weitere";
    const struct {
        const char* what;
        std::string title;
        std::string department;
        std::vector<std::string> summary;
    } cases[] = {
        {"an emptied column", "", "Abt", {"title: 30 l\u00f6schen (" + lines + ")"}},
        {"two columns swapped", "Abt", "Titel",
         {"title: 30 \u00e4ndern (" + lines + ")", "department: 30 \u00e4ndern (" + lines + ")"}},
    };
    // Both cases share the same users with no reset between them, which works because the first
    // must leave everything as SetUp made it. The swapped columns alter two attributes per user,
    // yet the message still says 30, not 60: the limit counts users.
    for (const auto& [what, title, department, summary] : cases) {
        ConvertTitles(title, department);
        const ProcessRun run = Run();

        EXPECT_EQ(run.exitCode, 4) << what << "\n" << run.output << run.error;
        std::vector<std::string> expected = {
            "Zu viele \u00c4nderungen: 30 Benutzer w\u00fcrden ge\u00e4ndert, erlaubt sind 25 (-ChangeLimit)."};
        expected.insert(expected.end(), summary.begin(), summary.end());
        expected.push_back("Nichts ge\u00e4ndert.");
        EXPECT_EQ(Lines(run.output), expected) << what;
        ExpectNothingChanged(run);
    }
}

TEST_F(ChangeLimit, TheDryRunSaysWhereARealRunWouldStop)
{
    ConvertTitles("", "Abt");
    const ProcessRun run = Run({"-WhatIf"});

    EXPECT_EQ(run.exitCode, 4) << run.output << run.error;
    const std::vector<std::string> output = Lines(run.output);
    // Guards the end() - 3 below. Only the last three lines are compared, so whatever the dry run
    // prints before them is left open.
    ASSERT_GE(output.size(), 3u) << run.output;
    EXPECT_EQ(std::vector<std::string>(output.end() - 3, output.end()),
              (std::vector<std::string>{
                  "title: 30 l\u00f6schen (Zeile 2, 3, 4, 5, 6 und 25 weitere)",
                  "Ein echter Lauf hielte an: 30 Benutzer w\u00fcrden ge\u00e4ndert, erlaubt sind 25 (-ChangeLimit).",
                  "Probelauf: 30 Benutzer w\u00fcrden ge\u00e4ndert, 0 unver\u00e4ndert, 0 mit Fehlern."}));
    ExpectNothingChanged(run);
}

// A first import that changes many users: the dry run, then a raised limit.
TEST_F(ChangeLimit, ARaisedLimitLetsTheRunThroughAndItCountsWhatItDid)
{
    ConvertTitles("", "Abt");
    // Exactly as many as the users to change: 30 against a limit of 30 passes, so only a higher
    // count stops the run.
    const ProcessRun run = Run({"-ChangeLimit", "30"});

    EXPECT_EQ(run.exitCode, 0) << run.output << run.error;
    const std::vector<std::string> output = Lines(run.output);
    ASSERT_GE(output.size(), 2u) << run.output;
    EXPECT_EQ(output[output.size() - 2], "title: 30 gel\u00f6scht");
    EXPECT_EQ(output.back(), "Fertig: 30 Benutzer ge\u00e4ndert, 0 unver\u00e4ndert, 0 mit Fehlern.");
    // Compares the whole set of values: title must be gone rather than empty, while sn and
    // department stay as they were.
    for (const std::string& dn : dns_) EXPECT_EQ(directory_->ReadUser(dn), (UserValues{{"sn", "G"}, {"department", "Abt"}}));
}

}  // namespace
