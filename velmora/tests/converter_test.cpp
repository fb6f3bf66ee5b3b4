#include "velmora/converter.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "test_support/files.h"

namespace {

using test_support::ReadBytes;
using test_support::WriteBytes;

class Converter : public testing::Test {
protected:
    velmora::ConverterResult Run(std::vector<std::string> parameters)
    {
        parameters.insert(parameters.begin(), "velmora-cli");
        return velmora::RunConverter(rtl::CommandLine(std::move(parameters)));
    }

    test_support::TempDir dir_;
    std::string list_ = dir_.Path("benutzer.csv");
    std::string script_ = dir_.Path("velmora.vbs");
};

TEST_F(Converter, WritesTheScriptAndReportsTheUserBlocks)
{
    WriteBytes(list_, "Name;Vorname\r\nA;a\r\nB;b\r\n");
    const velmora::ConverterResult result = Run({list_, script_});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.output, "Skript geschrieben: " + script_ + " (2 Benutzer)\n");
    EXPECT_EQ(result.error, "");
    const std::string script = ReadBytes(script_);
    EXPECT_TRUE(script.starts_with("Const ADS_PROPERTY_CLEAR = 1\r\n"));
    EXPECT_NE(script.find("wscript.echo \"b B\"\r\n"), std::string::npos);
}

TEST_F(Converter, AnEmptyListWritesTheFreshWindowsEmptyRow)
{
    WriteBytes(list_, "");
    const velmora::ConverterResult result = Run({list_, script_});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.output, "Skript geschrieben: " + script_ + " (1 Benutzer)\n");
    EXPECT_NE(ReadBytes(script_).find("GetObject(\"LDAP://\")"), std::string::npos);
}

TEST_F(Converter, AMissingListIsExit2AndWritesNothing)
{
    const velmora::ConverterResult result = Run({list_, script_});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.error, "Benutzerliste nicht gefunden: " + list_ + "\n");
    EXPECT_EQ(result.output, "");
    EXPECT_FALSE(std::filesystem::exists(test_support::FsPath(script_)));
}

TEST_F(Converter, ARefusedImportIsExit1AndWritesNoScript)
{
    WriteBytes(list_, "Name;Vorname\r\n");
    const velmora::ConverterResult result = Run({list_, script_});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.error, "Die Anzahl fester Zeilen muß kleiner als die Zeilenanzahl sein.\n");
    EXPECT_FALSE(std::filesystem::exists(test_support::FsPath(script_)));
}

TEST_F(Converter, AScriptThatCannotBeWrittenIsExit1)
{
    WriteBytes(list_, "Name\r\nA\r\n");
    std::filesystem::create_directory(test_support::FsPath(script_));
    const velmora::ConverterResult result = Run({list_, script_});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.error, "Dateizugriff verweigert.\n");
}

TEST_F(Converter, UsageTextOnRequestOrOnBadUsage)
{
    const velmora::ConverterResult help = Run({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.output.starts_with("Aufruf: velmora-cli [BENUTZERLISTE [SKRIPT]]")) << help.output;
    EXPECT_NE(help.output.find("Programmfensters: d:\\transfer\\benutzer.csv und d:\\transfer\\velmora.vbs.\n"),
              std::string::npos)
        << help.output;

    for (const auto& parameters : {std::vector<std::string>{"a", "b", "c"}, std::vector<std::string>{"-x"}}) {
        const velmora::ConverterResult bad = Run(parameters);
        EXPECT_EQ(bad.exitCode, 2);
        EXPECT_EQ(bad.output, "");
        EXPECT_EQ(bad.error, help.output);
    }
}

#ifndef _WIN32
TEST_F(Converter, UsesTheWindowsDefaultPathsForWhatIsOmitted)
{
    // Here d:\transfer\... is the folder d:/transfer below the working folder.
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(test_support::FsPath(dir_.Root()));
    std::filesystem::create_directories("d:/transfer");
    WriteBytes("d:/transfer/benutzer.csv", "Name\r\nA\r\n");
    const velmora::ConverterResult result = Run({});
    std::filesystem::current_path(previous);
    EXPECT_EQ(result.exitCode, 0) << result.error;
    EXPECT_EQ(result.output, "Skript geschrieben: d:\\transfer\\velmora.vbs (1 Benutzer)\n");
    EXPECT_TRUE(std::filesystem::exists(test_support::FsPath(dir_.Path("d:/transfer/velmora.vbs"))));
}
#endif

}  // namespace
