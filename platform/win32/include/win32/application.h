#pragma once

#include <windows.h>

#include <exception>
#include <string>
#include <string_view>
#include <utility>

#include "win32/modal_ui.h"

namespace win32 {

class Form;

// The program's application object: common controls, the main window, the
// message loop, the simple message box and the default error handler.
class Application {
public:
    static Application& Instance();

    // Common controls and DPI awareness; call once before creating a form.
    void Initialize();

    // Shows the main form and runs the message loop until the application
    // ends (the main form closed). Returns the main form's exit code.
    int Run();

    Form* MainForm() const { return mainForm_; }

    // Asks the message loop to end. From then on the simple message box
    // returns at once instead of waiting.
    void Terminate();
    bool Terminated() const { return terminated_; }

    // The program's file name up to its first dot, first letter kept, the
    // others lower case; heads every message box.
    std::string Title() const;

    // The simple message box (UTF-8 text, OK button).
    void ShowMessage(std::string_view text);

    // The message box with the warning icon (UTF-8 text, OK button); like
    // the simple one, it returns at once once the application ends.
    void ShowWarning(std::string_view text);

    // The error box (UTF-8 text as it is shown, OK button).
    void ShowError(std::string_view text);

    // The default error handler: shows the error's message (with its full
    // stop) in the error box; the program goes on.
    void HandleException(std::exception_ptr error) noexcept;

    // Forms report their life here; the first one becomes the main form.
    void FormCreated(Form& form);
    void FormDestroyed(Form& form);

private:
    Application() = default;
    void ShowBox(std::string_view text, MessageKind kind);

    Form* mainForm_ = nullptr;
    bool terminated_ = false;
};

// Runs `body` (a message handler), handing any exception to the default
// error handler, so that none escapes into Windows.
template <class Body>
LRESULT CallGuarded(Body&& body, LRESULT failed = 0) noexcept
{
    try {
        return body();
    } catch (...) {
        Application::Instance().HandleException(std::current_exception());
        return failed;
    }
}

// A program's whole life: initialise the application, create the main form
// (with `arguments`), run the message loop until it closes. An error while
// the form is created is shown by the default handler.
template <class MainForm, class... Arguments>
int RunProgram(Arguments&&... arguments)
{
    Application& application = Application::Instance();
    application.Initialize();
    try {
        MainForm form(std::forward<Arguments>(arguments)...);
        return application.Run();
    } catch (...) {
        application.HandleException(std::current_exception());
        return 1;
    }
}

}  // namespace win32
