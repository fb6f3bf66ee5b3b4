#pragma once
// The directory update window as its tests meet it: shown, its controls at
// hand, a folder of its own for the lists, and a list with rows of each kind
// the window marks.

#include <string>
#include <string_view>

#include "test_support/files.h"
#include "velmora/app/fmain.h"
#include "velmora/app/fmain_controls.h"
#include "win32_testing/gui_test.h"

namespace velmora_testing {

inline constexpr std::string_view kHeader = "Vorname;Name;Titel;Abteilung;Telefon;Mobil;Fax;Login;DN";

// A list with a row of each kind the directory refuses and one user under
// two spellings of its name (lines 2 to 7).
inline const std::string kProblems = std::string(kHeader) + "\r\n" +
                                     "Anna;Alt;;IT;;;;;CN=Anna Alt,OU=B\r\n"                       // 2
                                     ";Bernd;;;;;;;CN=Bernd,OU=B\r\n"                              // 3: no Name
                                     "Cem;Cem;" + std::string(129, 't') + ";;;;;;CN=Cem,OU=B\r\n"  // 4: title too long
                                     "Dora;Dora;;;;;;;\r\n"                                        // 5: no DN
                                     "Vera;Vera;;;;;;;cn=anna alt, ou=b\r\n"                       // 6: Anna again
                                     "Emil;Ernst;;;;;;;CN=Emil,OU=B\r\n";                          // 7
inline const std::string kProblemCounts =
    "6 Benutzer. Das Verzeichnis lehnt 3 Zeilen ab: 1 ohne DN, 1 ohne Namen, 1 mit zu langem Wert. 2 Zeilen nennen "
    "denselben Benutzer wie eine andere.";

class FmainTest : public win32_testing::GuiTest {
protected:
    FmainTest() { fmain.Show(); }

    // Writes a user list, names it in `csv` and presses "Einlesen".
    void Import(std::string_view name, std::string_view content)
    {
        test_support::WriteBytes(dir.Path(name), content);
        csv.SetText(dir.Path(name));
        win32_testing::Click(btread);
    }

    // Waits until the line under the table says `line`, as it does once the
    // marks of the list just read are found; true when it does.
    bool LineSays(const std::string& line)
    {
        return win32_testing::PumpUntil([&] { return StatusBar1.Text() == line; });
    }

    test_support::TempDir dir;
    velmora::Tfmain fmain;
    win32::Edit& csv = fmain.Get(velmora::fmain::csv);
    win32::SpeedButton& SpeedButton1 = fmain.Get(velmora::fmain::SpeedButton1);
    win32::Button& btread = fmain.Get(velmora::fmain::btread);
    win32::Edit& skript = fmain.Get(velmora::fmain::skript);
    win32::Button& btvb = fmain.Get(velmora::fmain::btvb);
    win32_testing::GridView grid{fmain.Get(velmora::fmain::grid)};
    win32::StatusBar& StatusBar1 = fmain.Get(velmora::fmain::StatusBar1);
};

}  // namespace velmora_testing
