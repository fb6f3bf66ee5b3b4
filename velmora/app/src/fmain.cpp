#include "velmora/app/fmain.h"

#include <optional>
#include <utility>

#include "rtl/error.h"
#include "rtl/path.h"
#include "rtl/texts.h"
#include "velmora/app/fmain_controls.h"
#include "velmora/core/previous_values.h"
#include "velmora/core/script_report.h"
#include "velmora/core/user_list_guard.h"
#include "win32/application.h"

namespace velmora {

Tfmain::Tfmain() : Form(fmain::kForm), Open(fmain::kUserListFilter)
{
    Get(fmain::grid).SetSource(&tableView_);
    Get(fmain::grid).onCurrentCellChange = [this] { ShowMarksLine(); };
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
    const std::optional<UserListFile> list = FindUserList(path);
    if (!list) throw UserListNotFound(path);
    Get(fmain::btvb).SetEnabled(true);
    marksSearch_.Wait();  // it reads the table, which the import may change
    // A list that fails to be read, and a record of previous values, leave
    // the table and its marks as they were. A list without a user row may
    // have changed it: the grid shows its rows before the message.
    const ListImport imported = users_.Import(*list);
    // velmora-cli writes its way back.
    if (imported.content == ListContent::kPreviousValues) throw RecordIsNoUserList(path);
    marks_ = {};
    Get(fmain::grid).SourceChanged();
    ShowMarksLine();
    // The rows first: the search for their marks would take the processor
    // from the grid's paint.
    Get(fmain::grid).PaintNow();
    marksSearch_.Start(users_, [this](TableMarks marks) { ShowMarks(std::move(marks)); });
    if (imported.content == ListContent::kNoUserRow)
        win32::Application::Instance().ShowError(rtl::DisplayMessage(ListWithoutUsers(path)));
}

void Tfmain::btvbClick()
{
    const std::string path = Get(fmain::skript).Text();
    const WrittenScript written = users_.WriteScript(path, Get(fmain::csv).Text());
    const ScriptReport report = WindowScriptReport(path, written.style, written.summary);
    if (report.warns)
        win32::Application::Instance().ShowWarning(report.text);
    else
        win32::Application::Instance().ShowMessage(report.text);
}

void Tfmain::ShowMarks(TableMarks marks)
{
    marks_ = std::move(marks);
    Get(fmain::grid).CellsChanged();
    ShowMarksLine();
}

void Tfmain::ShowMarksLine()
{
    const std::optional<win32::GridCell> cell = Get(fmain::grid).CurrentCell();
    Get(fmain::StatusBar1).SetText(cell ? marks_.Line(cell->column, cell->row) : marks_.Line());
}

}  // namespace velmora
