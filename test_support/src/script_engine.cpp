/*
 * Runs a script under cscript.exe with its output and errors sent to one file, waits for it to
 * end, and returns the exit code and the lines written. The file handle lives in an inner block,
 * so it is closed before the file is read back. Lines splits this output as well as the UTF-16
 * files that Utf16FileLines reads.
 */
#include "test_support/script_engine.h"

#include <windows.h>

#include <cstring>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <type_traits>

#include "rtl/wide_text.h"
#include "test_support/files.h"

namespace test_support {

namespace {

// Lets a unique_ptr own a kernel handle, so that it is closed on the throwing ways out of
// RunScriptEngine too.
struct HandleCloser {
    void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using UniqueHandle = std::unique_ptr<std::remove_pointer_t<HANDLE>, HandleCloser>;

// Splits at CR LF and drops a leading byte order mark. A break at the very end adds no empty line:
// "a\r\n\r\nb\r\n" gives "a", "" and "b". A lone LF stays inside its line.
std::vector<std::string> Lines(std::wstring_view text)
{
    if (!text.empty() && text.front() == 0xFEFF) text.remove_prefix(1);
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find(L"\r\n", start);
        // Without a further break `end` is npos, and the huge length that results is cut by substr
        // to the rest of the text.
        lines.push_back(rtl::WideToUtf8(text.substr(start, end - start)));
        start = end == std::wstring_view::npos ? text.size() : end + 2;
    }
    return lines;
}

}  // namespace

EngineRun RunScriptEngine(const std::string& scriptPath, const std::vector<std::string>& arguments,
                          std::chrono::milliseconds timeout, const std::string& outputFolder)
{
    // A file of its own for each run: under Wine the engine of the run before
    // may still hold its output file for a moment after it has ended.
    static int runs = 0;
    // With an output folder only the script's file name is kept: C:\a\x.vbs and C:\out give
    // C:\out\x.vbs.ausgabe1 on the first run.
    const std::string outputBase =
        outputFolder.empty() ? scriptPath
                             : outputFolder + "\\" + FsPath(scriptPath).filename().string();
    const std::string outputPath = outputBase + ".ausgabe" + std::to_string(++runs);
    DWORD exitCode = 0;
    {
        // The TRUE makes the output handle inheritable. The child gets it only because
        // CreateProcessW is told to inherit handles as well; both are needed.
        SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
        const UniqueHandle output(CreateFileW(rtl::Utf8ToWide(outputPath).c_str(), GENERIC_WRITE, FILE_SHARE_READ,
                                              &inheritable, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (output.get() == INVALID_HANDLE_VALUE)
            throw std::runtime_error("cannot create " + outputPath + ": error " + std::to_string(GetLastError()));
        std::wstring commandLine = L"cscript.exe //nologo \"" + rtl::Utf8ToWide(scriptPath) + L"\"";
        // The quotes keep an argument with blanks in one piece. Nothing inside it is escaped, so
        // it must not hold a quote itself.
        for (const std::string& argument : arguments) commandLine += L" \"" + rtl::Utf8ToWide(argument) + L"\"";
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdOutput = output.get();
        startup.hStdError = output.get();
        PROCESS_INFORMATION started{};
        if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr, nullptr,
                            &startup, &started))
            throw std::runtime_error("cannot start cscript.exe");
        const UniqueHandle process(started.hProcess);
        const UniqueHandle thread(started.hThread);
        // Closing our handle would not end the process, so an engine that overruns the time is
        // terminated before the throw.
        if (WaitForSingleObject(process.get(), static_cast<DWORD>(timeout.count())) != WAIT_OBJECT_0) {
            TerminateProcess(process.get(), 1);
            throw std::runtime_error("cscript.exe did not end within " + std::to_string(timeout.count()) +
                                     " ms: " + scriptPath);
        }
        GetExitCodeProcess(process.get(), &exitCode);
    }
    // The script host writes redirected output in the OEM code page.
    return {exitCode, Lines(rtl::ToWide(CP_OEMCP, ReadBytes(outputPath)))};
}

std::vector<std::string> Utf16FileLines(const std::string& path)
{
    const std::string bytes = ReadBytes(path);
    // A wchar_t has two bytes on Windows. An odd last byte is left out, because the division
    // rounds down and the copy below takes its length from the text.
    std::wstring text(bytes.size() / 2, L'\0');
    std::memcpy(text.data(), bytes.data(), text.size() * 2);
    return Lines(text);
}

}  // namespace test_support
