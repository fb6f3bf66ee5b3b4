#include "velmora/app/fmain.h"

#include "fmain_form.h"
#include "rtl/path.h"
#include "rtl/system.h"
#include "velmora/app/fmain_controls.h"

namespace velmora {

Tfmain::Tfmain() : Form(FmainDescription()), Open(kUserListFilter)
{
    Get(fmain::grid).SetSource(&tableView_);
    Get(fmain::SpeedButton1).onClick = [this] { SpeedButton1Click(); };
    Get(fmain::btread).onClick = [this] { btreadClick(); };
    Get(fmain::btvb).onClick = [this] { btvbClick(); };
}

void Tfmain::SpeedButton1Click()
{
    // The dialog starts in the folder of the list named in the field.
    Open.SetInitialDir(rtl::FolderPart(Get(fmain::csv).Text()));
    if (const auto path = Open.Execute(Handle())) Get(fmain::csv).SetText(*path);
}

void Tfmain::btreadClick()
{
    const std::string path = Get(fmain::csv).Text();
    if (!rtl::FileExists(path)) return;
    Get(fmain::btvb).SetEnabled(true);
    // The grid shows whatever the import left, also the rows of a one-line
    // list whose header could not be fixed.
    try {
        users_.Import(path);
    } catch (...) {
        Get(fmain::grid).SourceChanged();
        throw;
    }
    Get(fmain::grid).SourceChanged();
}

void Tfmain::btvbClick()
{
    users_.WriteScript(Get(fmain::skript).Text(), Get(fmain::csv).Text());
}

}  // namespace velmora
