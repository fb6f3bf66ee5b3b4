#include "wine_host.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>

#include "rtl/wide_text.h"
#include "test_support/files.h"

namespace test_support {

namespace {

// Asks `done` every 50 ms for up to five minutes, long enough for a busy
// machine; says whether it came.
template <typename Done>
bool WaitFor(Done done)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(5);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        Sleep(50);
    }
    return true;
}

void StartOnHost(const std::string& program, const std::string& argument)
{
    std::wstring startLine =
        L"start.exe /unix " + rtl::Utf8ToWide(program) + L" \"" + rtl::Utf8ToWide(argument) + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, startLine.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr,
                        &startup, &process))
        throw std::runtime_error("cannot start a host program");
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
}

}  // namespace

std::string HostPath(const std::string& path)
{
    using ToUnix = char*(CDECL*)(LPCWSTR);
    const auto toUnix = reinterpret_cast<ToUnix>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (!toUnix) throw std::runtime_error("not running under Wine");
    char* unixPath = toUnix(rtl::Utf8ToWide(path).c_str());
    if (!unixPath) throw std::runtime_error("no host path for " + path);
    std::string result = unixPath;
    HeapFree(GetProcessHeap(), 0, unixPath);
    return result;
}

std::string ShellWord(const std::string& text)
{
    std::string word = "'";
    for (const char c : text) word += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return word + "'";
}

int RunOnHost(const std::string& command)
{
    // The status is written under another name and renamed, so it is whole
    // once it can be seen.
    const TempDir run;
    const std::string status = HostPath(run.Path("status"));
    WriteBytes(run.Path("run.sh"), command + "\necho $? >" + ShellWord(status + ".new") + " && mv " +
                                       ShellWord(status + ".new") + " " + ShellWord(status) + "\n");
    StartOnHost("/bin/sh", HostPath(run.Path("run.sh")));
    const std::filesystem::path statusFile = FsPath(run.Path("status"));
    if (!WaitFor([&] { return std::filesystem::exists(statusFile); }))
        throw std::runtime_error("the host command did not end within 30 s: " + command);
    return std::stoi(ReadBytes(run.Path("status")));
}

void UndoOnHost(const std::string& command) noexcept
{
    try {
        if (const int status = RunOnHost(command); status != 0)
            ADD_FAILURE() << "the host command failed with " << status << ": " << command;
    } catch (const std::exception& error) {
        ADD_FAILURE() << error.what();
    }
}

}  // namespace test_support
