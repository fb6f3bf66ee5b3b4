#pragma once

#include "velmora/core/imported_user_list.h"
#include "velmora/app/user_table_grid_source.h"
#include "win32/form.h"
#include "win32/open_dialog.h"

namespace velmora {

// The user table and the grid's view of it. A base of Tfmain, so that they
// are made before the window and its grid, and outlive them: the grid reads
// its cells through the view whenever it paints.
struct UserTableHolder {
    ImportedUserList users_;
    UserTableGridSource tableView_{users_.Table()};
};

// The directory update window: the two paths, the three buttons and the
// user table in the grid. Its handlers read the edits, call the core and
// show the table; errors go to the application's default error handler.
// Its controls are reached through the references in fmain_controls.h.
class Tfmain : private UserTableHolder, public win32::Form {
public:
    Tfmain();

private:
    void SpeedButton1Click();
    void btreadClick();
    void btvbClick();

    win32::OpenDialog Open;
};

}  // namespace velmora
