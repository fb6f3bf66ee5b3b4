#include "velmora/app/fmain.h"

#include <optional>

#include "fmain_form.h"
#include "rtl/error.h"
#include "rtl/path.h"
#include "rtl/system.h"
#include "rtl/texts.h"
#include "velmora/app/fmain_controls.h"
#include "win32/application.h"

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
    // A list that fails to be read leaves the table as it was; one whose
    // header could not be fixed leaves its rows, which the grid shows before
    // the refusal.
    const std::optional<rtl::Error> headerRefused = users_.Import(path);
    Get(fmain::grid).SourceChanged();
    if (headerRefused) win32::Application::Instance().ShowError(rtl::DisplayMessage(*headerRefused));
}

void Tfmain::btvbClick()
{
    users_.WriteScript(Get(fmain::skript).Text(), Get(fmain::csv).Text());
}

}  // namespace velmora
