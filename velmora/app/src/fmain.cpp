#include "velmora/fmain.h"

#include "fmain_form.h"
#include "rtl/system.h"

namespace velmora {

Tfmain::Tfmain()
    : Form(FmainDescription()),
      Panel1(Find<win32::Panel>("Panel1")),
      Label1(Find<win32::Label>("Label1")),
      csv(Find<win32::Edit>("csv")),
      SpeedButton1(Find<win32::SpeedButton>("SpeedButton1")),
      btread(Find<win32::Button>("btread")),
      Label2(Find<win32::Label>("Label2")),
      skript(Find<win32::Edit>("skript")),
      btvb(Find<win32::Button>("btvb")),
      grid(Find<win32::StringGrid>("grid")),
      Open(kUserListFilter)
{
    grid.SetSource(&tableView_);
    SpeedButton1.onClick = [this] { SpeedButton1Click(); };
    btread.onClick = [this] { btreadClick(); };
    btvb.onClick = [this] { btvbClick(); };
}

void Tfmain::SpeedButton1Click()
{
    if (const auto path = Open.Execute(Handle())) csv.SetText(*path);
}

void Tfmain::btreadClick()
{
    const std::string path = csv.Text();
    if (!rtl::FileExists(path)) return;
    btvb.SetEnabled(true);
    // The grid shows whatever the import left, also the rows of a one-line
    // list whose header could not be fixed.
    try {
        users_.Import(path);
    } catch (...) {
        grid.SourceChanged();
        throw;
    }
    grid.SourceChanged();
}

void Tfmain::btvbClick()
{
    users_.WriteScript(skript.Text(), csv.Text());
}

}  // namespace velmora
