#pragma once

#include <string>

namespace bench {

// Seconds of one run, measured inside the real Velmora window.
struct WindowRun {
    double import = 0;  // BM_CLICK on "Einlesen" until the grid has painted the new rows
    double paint = 0;   // the part of `import` after the handler returned
    double gridPaint = 0;  // the grid painted whole once more with the same rows, once the marks are in
    double scroll = 0;  // LVM_ENSUREVISIBLE of the last row until it is painted
    double marks = 0;   // BM_CLICK on "Einlesen" until the line under the table counts the marks
    int rows = 0;       // the rows the grid shows afterwards
};

// Seconds of the headless import's parts: the list read and its encoding
// decided (rtl::ReadText, as the import reads it), and its lines made a fresh
// table's rows.
struct HeadlessRun {
    double read = 0;
    double table = 0;
};

// Opens a fresh window, sets its user list to `list`, presses "Einlesen",
// waits for the marks (found beside the window's thread) and then scrolls to
// the last row. Throws when the window reported an error.
WindowRun RunWindow(const std::string& list);

// The window's import (velmora::ImportedUserList) of `list` into a fresh
// table, without the window, in its two steps.
HeadlessRun RunHeadless(const std::string& list);

}  // namespace bench
