#pragma once

#include "velmora/imported_user_list.h"
#include "velmora/user_table_grid_source.h"
#include "win32/button.h"
#include "win32/edit.h"
#include "win32/form.h"
#include "win32/label.h"
#include "win32/open_dialog.h"
#include "win32/panel.h"
#include "win32/speed_button.h"
#include "win32/string_grid.h"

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
class Tfmain : private UserTableHolder, public win32::Form {
public:
    Tfmain();

    win32::Panel& Panel1;
    win32::Label& Label1;
    win32::Edit& csv;
    win32::SpeedButton& SpeedButton1;
    win32::Button& btread;
    win32::Label& Label2;
    win32::Edit& skript;
    win32::Button& btvb;
    win32::StringGrid& grid;
    win32::OpenDialog Open;

    void SpeedButton1Click();
    void btreadClick();
    void btvbClick();

    const UserTable& Table() const { return users_.Table(); }
};

}  // namespace velmora
