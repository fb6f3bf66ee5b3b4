#include "win32/application.h"

#include <commctrl.h>

#include <new>

#include "rtl/command_line.h"
#include "rtl/texts.h"
#include "win32/form.h"
#include "win32/modal_ui.h"

namespace win32 {

namespace {
// The text shown for an error: its message, or a German text of the
// handler's own for one that brings none (an exception of another kind, an
// empty message).
std::string ErrorText(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::bad_alloc&) {
        return rtl::DisplayMessage("Zu wenig Arbeitsspeicher");
    } catch (const std::exception& exception) {
        if (*exception.what() != '\0') return rtl::DisplayMessage(exception);
    } catch (...) {
    }
    return rtl::DisplayMessage("Unbekannter Fehler");
}
}  // namespace

Application& Application::Instance()
{
    static Application application;
    return application;
}

void Application::Initialize()
{
    const INITCOMMONCONTROLSEX classes{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES | ICC_LISTVIEW_CLASSES | ICC_BAR_CLASSES};
    InitCommonControlsEx(&classes);
    // The manifest asks for this already; a process without it gets it here.
    SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
}

int Application::Run()
{
    if (mainForm_) mainForm_->Show();
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        // Tab, Enter and the arrow keys move between the main form's controls.
        const HWND dialog = mainForm_ ? mainForm_->Handle() : nullptr;
        if (dialog && IsDialogMessageW(dialog, &message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return mainForm_ ? mainForm_->ExitCode() : 0;
}

void Application::Terminate()
{
    if (terminated_) return;
    terminated_ = true;
    PostQuitMessage(0);
}

std::string Application::Title() const
{
    // Index 0 of the command line is the program's real path.
    return rtl::ApplicationTitle(rtl::CommandLine::Current().At(0));
}

void Application::ShowMessage(std::string_view text)
{
    // Once the application ends, nobody is there to close the box.
    if (!terminated_) ShowBox(text, MessageKind::Plain);
}

void Application::ShowWarning(std::string_view text)
{
    if (!terminated_) ShowBox(text, MessageKind::Warning);
}

void Application::ShowError(std::string_view text)
{
    ShowBox(text, MessageKind::Error);
}

void Application::ShowBox(std::string_view text, MessageKind kind)
{
    ModalUi::Current().ShowMessage({mainForm_ ? mainForm_->Handle() : nullptr, Title(), std::string(text), kind});
}

void Application::HandleException(std::exception_ptr error) noexcept
{
    try {
        ShowError(ErrorText(error));
    } catch (...) {
        // Nothing is left to report with; the program goes on.
    }
}

void Application::FormCreated(Form& form)
{
    if (mainForm_) return;
    mainForm_ = &form;
    terminated_ = false;
}

void Application::FormDestroyed(Form& form)
{
    if (mainForm_ == &form) mainForm_ = nullptr;
}

}  // namespace win32
