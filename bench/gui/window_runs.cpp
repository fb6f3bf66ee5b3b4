#include "window_runs.h"

#include <chrono>
#include <optional>
#include <stdexcept>
#include <utility>

#include "velmora/app/fmain.h"
#include "velmora/app/fmain_controls.h"
#include "rtl/text_reader.h"
#include "velmora/core/imported_user_list.h"
#include "velmora/core/user_list_guard.h"
#include "win32/modal_ui.h"
#include "win32/status_bar.h"

namespace bench {

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Message boxes would wait for a person; the handler's error is kept instead.
class KeptMessages : public win32::ModalUi {
public:
    void ShowMessage(const win32::MessageRequest& request) override { text = request.text; }
    std::optional<std::string> OpenFile(const win32::OpenFileRequest&) override { return std::nullopt; }

    std::string text;
};

// Paints whatever waits to be painted in the window and its controls now:
// UpdateWindow alone would leave out the child windows.
void PaintNow(HWND window)
{
    RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void PumpMessages()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

}  // namespace

WindowRun RunWindow(const std::string& list)
{
    KeptMessages messages;
    const win32::ScopedModalUi modalUi(messages);
    velmora::Tfmain window;
    window.Get(velmora::fmain::csv).SetText(list);
    window.Show();
    PumpMessages();
    const HWND grid = window.Get(velmora::fmain::grid).Handle();

    WindowRun run;
    // SendMessage returns when btreadClick has run; the paint follows.
    Clock::time_point start = Clock::now();
    SendMessageW(window.Get(velmora::fmain::btread).Handle(), BM_CLICK, 0, 0);
    const Clock::time_point handled = Clock::now();
    PaintNow(window.Handle());
    run.import = SecondsSince(start);
    run.paint = SecondsSince(handled);
    if (!messages.text.empty()) throw std::runtime_error("the window reported: " + messages.text);
    // The marks reach the window as a posted message.
    const win32::StatusBar& line = window.Get(velmora::fmain::StatusBar1);
    while (line.Text().empty() && messages.text.empty()) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, INFINITE, QS_ALLINPUT);
        PumpMessages();
    }
    run.marks = SecondsSince(start);
    if (!messages.text.empty()) throw std::runtime_error("the window reported: " + messages.text);

    // The grid's paint alone: once the marks are in, nothing else runs.
    InvalidateRect(grid, nullptr, TRUE);
    start = Clock::now();
    PaintNow(grid);
    run.gridPaint = SecondsSince(start);

    run.rows = ListView_GetItemCount(grid);
    start = Clock::now();
    ListView_EnsureVisible(grid, run.rows - 1, FALSE);
    PaintNow(grid);
    run.scroll = SecondsSince(start);
    return run;
}

HeadlessRun RunHeadless(const std::string& list)
{
    velmora::ImportedUserList imported;
    HeadlessRun run;
    Clock::time_point start = Clock::now();
    rtl::Text text = rtl::ReadText(list);
    run.read = SecondsSince(start);
    start = Clock::now();
    if (imported.Import(std::move(text)).content != velmora::ListContent::kUserRows)
        throw velmora::ListWithoutUsers(list);
    run.table = SecondsSince(start);
    return run;
}

}  // namespace bench
