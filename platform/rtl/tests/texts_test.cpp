/*
 * Checks two text rules against tables of input and expected result; a failing row prints its
 * input and the rest still run.
 */
#include "rtl/texts.h"

#include <gtest/gtest.h>

namespace {

TEST(DisplayMessage, AppendsAFullStopUnlessTheLastCharacterSortsAtOrBelowIt)
{
    // '/' (0x2F) sorts just above '.' (0x2E) and gains a stop, '-' (0x2D) just below and gains
    // none. The last byte of ß lies beyond ASCII and must count as above, not as a negative char.
    const std::pair<const char*, const char*> table[] = {
        {"Datei nicht gefunden", "Datei nicht gefunden."},
        {"E/A-Fehler 32", "E/A-Fehler 32."},
        {"Die Anzahl fester Zeilen muß kleiner als die Zeilenanzahl sein",
         "Die Anzahl fester Zeilen muß kleiner als die Zeilenanzahl sein."},
        {"Fertig.", "Fertig."},
        {"Achtung!", "Achtung!"},
        {"a-", "a-"},
        {"a ", "a "},
        {"Pfad /", "Pfad /."},
        {"Endet mit ß", "Endet mit ß."},
        {"", ""},
    };
    for (const auto& [message, shown] : table) EXPECT_EQ(rtl::DisplayMessage(message), shown) << message;
}

TEST(ApplicationTitle, IsTheFileNameUpToItsFirstDotWithLaterLettersInLowerCase)
{
    // A dot in a directory name doesn't end the title: d:\a.b\NoDot gives Nodot. The first letter
    // keeps its case, so velmora stays small.
    const std::pair<const char*, const char*> table[] = {
        {"C:\\Programme\\Velmora.exe", "Velmora"},
        {"C:\\TOOLS\\QUINDLE.EXE", "Quindle"},
        {"velmora.exe", "velmora"},
        {"/opt/tools/Velmora.test.exe", "Velmora"},
        {"d:\\a.b\\NoDot", "Nodot"},
        {"", ""},
    };
    for (const auto& [path, title] : table) EXPECT_EQ(rtl::ApplicationTitle(path), title) << path;
}

}  // namespace
