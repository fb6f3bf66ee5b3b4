#pragma once

#include <functional>
#include <thread>

#include "velmora/core/imported_user_list.h"
#include "velmora/core/table_marks.h"
#include "win32/form.h"

namespace velmora {

// Finds the marks of the user table on a thread of its own, so that a long
// list shows as soon as it is read and its marks follow; they reach the
// window's thread through the form's posted actions.
class BackgroundMarks {
public:
    explicit BackgroundMarks(win32::Form& form) : form_(form) {}
    ~BackgroundMarks();
    BackgroundMarks(const BackgroundMarks&) = delete;
    BackgroundMarks& operator=(const BackgroundMarks&) = delete;

    // Finds the marks of `list` and hands them to `done` on the window's
    // thread, unless Start is called again before. `list` must not change
    // until Wait returned.
    void Start(const ImportedUserList& list, std::function<void(TableMarks)> done);
    // Returns once the marks of the last Start are found.
    void Wait();

private:
    win32::Form& form_;
    unsigned started_ = 0;  // Start calls, to drop the marks of an earlier one
    std::thread thread_;
};

}  // namespace velmora
