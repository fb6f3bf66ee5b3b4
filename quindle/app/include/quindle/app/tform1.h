#pragma once

#include "quindle/core/rewrite_run.h"
#include "rtl/command_line.h"
#include "win32/form.h"

namespace quindle {

// The hosts update window: explains itself, rewrites the hosts file on OK
// (at once with /go) and then shows the new file. /check makes the text box
// editable. Errors go to the application's default error handler; the exit
// code tells whether the last rewrite failed (RewriteRun). Its controls are
// reached through the references in form1_controls.h.
class TForm1 : public win32::Form {
public:
    explicit TForm1(const rtl::CommandLine& commandLine = rtl::CommandLine::Current());

    int ExitCode() const override { return run_.ExitCode(); }

private:
    void OnShow() override { FormShow(); }

    void FormCreate();
    void FormShow();
    void changeClick();
    void endeClick();
    void BitBtn1Click();

    rtl::CommandLine commandLine_;
    RewriteRun run_;
    bool go_ = false;
    bool check_ = false;
};

}  // namespace quindle
