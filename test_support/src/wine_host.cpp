/*
 * Runs shell commands on the host from a Windows program under Wine. RunOnHost writes the command
 * into a script in a temporary folder, StartOnHost hands that script to start.exe, and WaitFor
 * polls for the status file the script leaves at its end. HostPath and ShellWord turn Windows
 * paths into words the host's shell understands. UndoOnHost wraps all this for destructors and
 * reports failures to the running test.
 */
#include "wine_host.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <stdexcept>

#include "rtl/wide_text.h"
#include "test_support/files.h"

namespace test_support {

namespace {

// How long a host command may take to start and end: long enough for a busy
// machine, short enough that a failure is reported well before the test
// runner's own time-out.
constexpr auto kHostBound = std::chrono::minutes(2);

// Asks `done` every 50 ms until `deadline`; says whether it came.
template <typename Done>
bool WaitFor(Done done, std::chrono::steady_clock::time_point deadline)
{
    // The condition is asked before the clock, so it is tried at least once and a result that is
    // already there wins over a deadline just passed.
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        Sleep(50);
    }
    return true;
}

std::string SystemText(unsigned long error)
{
    wchar_t* text = nullptr;
    // With ALLOCATE_BUFFER the function stores a pointer to its own buffer, so it takes the
    // address of `text` disguised as a string; LocalFree must release it. IGNORE_INSERTS leaves
    // placeholders such as %1 alone, as no arguments are given for them.
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error,
        0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    // A code the system has no text for gives an empty string, and ErrorText then shows the number
    // alone.
    if (length == 0) return {};
    std::wstring wide(text, length);
    LocalFree(text);
    while (!wide.empty() && (wide.back() == L'\n' || wide.back() == L'\r' || wide.back() == L' ')) wide.pop_back();
    return rtl::WideToUtf8(wide);
}

}  // namespace

std::string ErrorText(unsigned long error)
{
    const std::string text = SystemText(error);
    return "error " + std::to_string(error) + (text.empty() ? "" : ": " + text);
}

void StartWithRetries(const std::function<unsigned long()>& attempt, std::chrono::milliseconds bound)
{
    const auto deadline = std::chrono::steady_clock::now() + bound;
    // The pauses double from 50 ms: 50, 100, 200, 400, 800, 1600, then 2000 each time.
    auto pause = std::chrono::milliseconds(50);
    for (;;) {
        const unsigned long error = attempt();
        if (error == 0) return;
        // Gives up as soon as the next pause would pass the deadline, without sleeping it out.
        // With a bound of 2000 ms and instant attempts, the sixth comes at 1550 ms; a pause of
        // 1600 would end at 3150, so it throws there. The first attempt is made whatever the
        // bound.
        if (std::chrono::steady_clock::now() + pause > deadline)
            throw std::runtime_error("cannot start a host program (" + ErrorText(error) + ")");
        Sleep(static_cast<DWORD>(pause.count()));
        pause = std::min(pause * 2, std::chrono::milliseconds(2000));
    }
}

namespace {

void StartOnHost(const std::string& program, const std::string& argument)
{
    std::wstring startLine =
        L"start.exe /unix " + rtl::Utf8ToWide(program) + L" \"" + rtl::Utf8ToWide(argument) + L"\"";
    PROCESS_INFORMATION process{};
    // Under load Wine's process creation fails now and then; it is tried
    // again, a fresh command line each time (CreateProcessW may write to it).
    StartWithRetries(
        [&] {
            std::wstring line = startLine;
            STARTUPINFOW startup{};
            startup.cb = sizeof startup;
            // Success means only that start.exe was created. Whether the host program ran shows
            // later, by its status file.
            if (CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr,
                               &startup, &process))
                return 0ul;
            return static_cast<unsigned long>(GetLastError());
        },
        kHostBound);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
}

}  // namespace

std::string HostPath(const std::string& path)
{
    using ToUnix = char*(CDECL*)(LPCWSTR);
    // Wine's kernel32 exports this function and Windows' own does not, so a null pointer tells
    // that there is no host to reach.
    const auto toUnix = reinterpret_cast<ToUnix>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (!toUnix) throw std::runtime_error("not running under Wine");
    char* unixPath = toUnix(rtl::Utf8ToWide(path).c_str());
    if (!unixPath) throw std::runtime_error("no host path for " + path);
    // Copied first, because the buffer comes from the process heap and is freed on the next line.
    std::string result = unixPath;
    HeapFree(GetProcessHeap(), 0, unixPath);
    return result;
}

std::string ShellWord(const std::string& text)
{
    std::string word = "'";
    // Nothing is special to the shell between single quotes except the quote itself. It closes the
    // word, adds an escaped quote and opens the word again: it's becomes 'it'\''s'.
    for (const char c : text) word += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return word + "'";
}

int RunOnHost(const std::string& command)
{
    // The status is written under another name and renamed, so it is whole
    // once it can be seen.
    const TempDir run;
    const std::string status = HostPath(run.Path("status"));
    // The echo must follow the command directly, as $? holds the status of the last command only.
    // A command that itself leaves the shell, such as a bare exit, would end the script before the
    // status is written.
    WriteBytes(run.Path("run.sh"), command + "\necho $? >" + ShellWord(status + ".new") + " && mv " +
                                       ShellWord(status + ".new") + " " + ShellWord(status) + "\n");
    StartOnHost("/bin/sh", HostPath(run.Path("run.sh")));
    const std::filesystem::path statusFile = FsPath(run.Path("status"));
    if (!WaitFor([&] { return std::filesystem::exists(statusFile); }, std::chrono::steady_clock::now() + kHostBound))
        throw std::runtime_error("the host command did not end within two minutes: " + command);
    // stoi stops at the line break that echo adds.
    return std::stoi(ReadBytes(run.Path("status")));
}

void UndoOnHost(const std::string& command) noexcept
{
    // An exception leaving a noexcept function would end the whole test program, so it is turned
    // into a failure of the current test.
    try {
        if (const int status = RunOnHost(command); status != 0)
            ADD_FAILURE() << "the host command failed with " << status << ": " << command;
    } catch (const std::exception& error) {
        ADD_FAILURE() << error.what();
    }
}

}  // namespace test_support
