/*
 * Connects the buttons and switches of the window to the hosts file. The constructor sets the
 * click handlers and reads the switches, and showing the window with /go posts the same action
 * that OK runs. A rewrite that throws or finds no file leaves changeClick early, with window and
 * text unchanged.
 */
#include "quindle/app/tform1.h"

#include "apptools/param_present.h"
#include "quindle/app/form1_controls.h"
#include "quindle/core/hosts_file.h"
#include "win32/application.h"

namespace quindle {

TForm1::TForm1(const rtl::CommandLine& commandLine) : Form(form1::kForm), commandLine_(commandLine)
{
    Get(form1::change).onClick = [this] { changeClick(); };
    Get(form1::ende).onClick = [this] { endeClick(); };
    Get(form1::BitBtn1).onClick = [this] { BitBtn1Click(); };
    FormCreate();
}

void TForm1::FormCreate()
{
    go_ = apptools::ParamPresent("/go", commandLine_);
    check_ = apptools::ParamPresent("/check", commandLine_);
    Get(form1::Memo1).SetReadOnly(!check_);
}

void TForm1::FormShow()
{
    // After the messages that paint the window, so it is really on screen.
    if (go_) PostAction([this] { changeClick(); });
}

void TForm1::changeClick()
{
    if (!run_.Rewrite()) return;
    // Closing comes before the message: the application is then already ending, so the
    // confirmation waits for nobody. The steps below still run.
    if (go_) Close();
    win32::Application::Instance().ShowMessage("Alle Änderungen sind eingetragen. Die Hosts wird nun angezeigt.");
    Get(form1::ende).SetText("Schliessen");
    Get(form1::change).SetVisible(false);
    Get(form1::Memo1).LoadFromFile(HostsFilePath());
}

void TForm1::endeClick()
{
    Close();
}

void TForm1::BitBtn1Click()
{
    Get(form1::Memo1).SaveToFile(HostsFilePath());
    Close();
}

}  // namespace quindle
