#pragma once

#include "rtl/command_line.h"
#include "win32/bit_button.h"
#include "win32/form.h"
#include "win32/group_box.h"
#include "win32/memo.h"

namespace quindle {

// The hosts update window: explains itself, rewrites the hosts file on OK
// (at once with /go) and then shows the new file. /check makes the text box
// editable. Errors go to the application's default error handler.
class TForm1 : public win32::Form {
public:
    explicit TForm1(const rtl::CommandLine& commandLine = rtl::CommandLine::Current());

    win32::GroupBox& GroupBox1;
    win32::Memo& Memo1;
    win32::BitButton& change;
    win32::BitButton& ende;
    win32::BitButton& BitBtn1;

    void FormCreate();
    void FormShow();
    void changeClick();
    void endeClick();
    void BitBtn1Click();

    bool GoFlag() const { return go_; }
    bool CheckFlag() const { return check_; }

protected:
    void OnShow() override { FormShow(); }

private:
    rtl::CommandLine commandLine_;
    bool go_ = false;
    bool check_ = false;
};

}  // namespace quindle
