#pragma once

#include "velmora/app/background_marks.h"
#include "velmora/app/user_table_grid_source.h"
#include "velmora/core/imported_user_list.h"
#include "velmora/core/table_marks.h"
#include "win32/form.h"
#include "win32/open_dialog.h"

namespace velmora {

// The user table, its marks and the grid's view of both. A base of Tfmain,
// so that they are made before the window and its grid, and outlive them:
// the grid reads its cells and marks through the view whenever it paints.
struct UserTableHolder {
    ImportedUserList users_;
    TableMarks marks_;
    UserTableGridSource tableView_{users_.Table(), marks_};
};

// The directory update window: the two paths, the three buttons, the user
// table in the grid and the line under it, which counts what the grid marks.
// Its handlers read the edits, call the core and show the table and its
// marks; errors go to the application's default error handler. Its controls
// are reached through the references in fmain_controls.h.
class Tfmain : private UserTableHolder, public win32::Form {
public:
    Tfmain();

private:
    void SpeedButton1Click();
    void btreadClick();
    void btvbClick();
    // The marks of the list read last, once they are found.
    void ShowMarks(TableMarks marks);
    // The counts, and the reason of the current cell when it is marked.
    void ShowMarksLine();

    win32::OpenDialog Open;
    // Declared last, so that a search still running ends before the table
    // it reads or the form it reports to goes.
    BackgroundMarks marksSearch_{*this};
};

}  // namespace velmora
