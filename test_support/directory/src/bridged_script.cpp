/*
 * Puts a VBScript prelude in front of a script, runs the result in the script engine and collects
 * exit code, echoed lines and the bridge's record. Both public run functions end in Run, which
 * registers the bridge, writes the files, protects the folder if asked, sets the environment and
 * only then starts the engine. The guards it holds undo this in reverse order on return or on an
 * exception.
 */
#include "directory_testing/bridged_script.h"

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>

#include "rtl/wide_text.h"
#include "test_support/environment.h"
#include "test_support/files.h"
#include "test_support/script_engine.h"
#include "test_support/write_protection.h"

namespace directory_testing {

namespace {

constexpr std::string_view kBridgePrelude =
    "Dim standortVerzeichnis\r\n"
    "Set standortVerzeichnis = CreateObject(\"Standort.Verzeichnis\")\r\n"
    "Function GetObject(path)\r\n"
    "    Set GetObject = standortVerzeichnis.Bind(path)\r\n"
    "End Function\r\n"
    "Function ChrW(code)\r\n"
    "    ChrW = standortVerzeichnis.ChrW(code)\r\n"
    "End Function\r\n";

// The bridge lies beside the test program; it registers itself in the
// prefix's registry, once per test program.
void RegisterBridge()
{
    // The static's initializer runs once; if it throws, the static stays uninitialized and the
    // next call tries again.
    static const bool registered = [] {
        wchar_t program[MAX_PATH];
        GetModuleFileNameW(nullptr, program, MAX_PATH);
        const std::wstring bridge = (std::filesystem::path(program).parent_path() / L"directory_bridge.dll").wstring();
        const HMODULE module = LoadLibraryW(bridge.c_str());
        if (!module) throw std::runtime_error("directory_bridge.dll fehlt neben dem Testprogramm");
        using Register = HRESULT(WINAPI*)();
        const auto registerServer =
            reinterpret_cast<Register>(reinterpret_cast<void*>(GetProcAddress(module, "DllRegisterServer")));
        // A missing export counts as a failed registration. The result is kept so that the library
        // is released before a failure is thrown.
        const bool done = registerServer && SUCCEEDED(registerServer());
        FreeLibrary(module);
        if (!done) throw std::runtime_error("directory_bridge.dll l\xc3\xa4sst sich nicht registrieren");
        return true;
    }();
    (void)registered;
}

// A file that cannot be opened gives an empty list, just like an empty file.
std::vector<std::string> FileLines(const std::string& path)
{
    std::vector<std::string> lines;
    std::ifstream file(test_support::FsPath(path));
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    return lines;
}

}  // namespace

std::string Describe(const BridgedRun& run)
{
    std::string text = "Ausgabe:\n";
    for (const std::string& line : run.output) text += "  " + line + "\n";
    text += "Aufrufe:\n";
    for (const std::string& line : run.record) text += "  " + line + "\n";
    return text;
}

std::string WithEndMarker(std::string_view script)
{
    // The script must end with a line break, or the Echo would be joined to its last line.
    return std::string(script) + "WScript.Echo \"" + std::string(kEndMarker) + "\"\r\n";
}

namespace {

BridgedRun Run(std::string_view script, const Account& account, const std::string& folder,
               const std::vector<std::string>& arguments, std::chrono::milliseconds timeout, bool writeProtected)
{
    RegisterBridge();
    // The record and the engine's output lie in a folder of their own, so
    // that the script's folder can be protected and shows what the script made.
    const test_support::TempDir own;
    const std::string scriptPath = folder + "\\lauf.vbs";
    const std::string recordPath = own.Path("verzeichnis-protokoll.txt");
    test_support::WriteBytes(scriptPath, std::string(kBridgePrelude) + std::string(script));
    // The record exists from the start, so a run without a single call still leaves a file to
    // read.
    test_support::WriteBytes(recordPath, "");
    std::optional<test_support::WriteProtection> protection;
    // Comes after the script is written, because no file can be made in the folder from here on.
    if (writeProtected) protection.emplace(folder);

    // The three variables have to be set before the engine starts and stay set until it has ended.
    const test_support::ScopedEnvironment name("STANDORT_VERZEICHNIS_KONTO", rtl::WideToUtf8(account.name));
    const test_support::ScopedEnvironment password("STANDORT_VERZEICHNIS_KENNWORT",
                                                   rtl::WideToUtf8(account.password));
    const test_support::ScopedEnvironment record("STANDORT_VERZEICHNIS_PROTOKOLL", recordPath);
    const test_support::EngineRun run = test_support::RunScriptEngine(scriptPath, arguments, timeout, own.Root());
    // The record is read while the result is being built, before the destructor of `own` removes
    // the folder it lies in.
    return {run.exitCode, run.output, FileLines(recordPath)};
}

}  // namespace

BridgedRun RunBridged(std::string_view script, const Account& account, const std::string& folder,
                      const std::vector<std::string>& arguments, std::chrono::milliseconds timeout)
{
    return Run(script, account, folder, arguments, timeout, false);
}

BridgedRun RunBridgedWriteProtected(std::string_view script, const Account& account, const std::string& folder,
                                    const std::vector<std::string>& arguments)
{
    return Run(script, account, folder, arguments, std::chrono::minutes(2), true);
}

}  // namespace directory_testing
