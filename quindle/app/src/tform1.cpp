#include "quindle/tform1.h"

#include "apptools/param_present.h"
#include "form1_form.h"
#include "quindle/hosts_file.h"
#include "win32/application.h"

namespace quindle {

TForm1::TForm1(const rtl::CommandLine& commandLine)
    : Form(Form1Description()),
      GroupBox1(Find<win32::GroupBox>("GroupBox1")),
      Memo1(Find<win32::Memo>("Memo1")),
      change(Find<win32::BitButton>("change")),
      ende(Find<win32::BitButton>("ende")),
      BitBtn1(Find<win32::BitButton>("BitBtn1")),
      commandLine_(commandLine)
{
    change.onClick = [this] { changeClick(); };
    ende.onClick = [this] { endeClick(); };
    BitBtn1.onClick = [this] { BitBtn1Click(); };
    FormCreate();
}

void TForm1::FormCreate()
{
    go_ = apptools::ParamPresent("/go", commandLine_);
    check_ = apptools::ParamPresent("/check", commandLine_);
    Memo1.SetReadOnly(!check_);
}

void TForm1::FormShow()
{
    // After the messages that paint the window, so it is really on screen.
    if (go_) PostAction([this] { changeClick(); });
}

void TForm1::changeClick()
{
    if (!RewriteHostsFile()) return;
    if (go_) Close();
    win32::Application::Instance().ShowMessage("Alle Änderungen sind eingetragen. Die Hosts wird nun angezeigt.");
    ende.SetText("Schliessen");
    change.SetVisible(false);
    Memo1.LoadFromFile(HostsFilePath());
}

void TForm1::endeClick()
{
    Close();
}

void TForm1::BitBtn1Click()
{
    Memo1.SaveToFile(HostsFilePath());
    Close();
}

}  // namespace quindle
