// directory_demo USERLIST SCRIPT
// Shows a written script at work on the tests' directory server: makes the
// list's users with other values, runs the script through the bridge as the
// domain's administrator, and prints each user's attributes before and
// after. Runs under the server script (directory-server.sh), like the tests.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "directory_testing/bridged_script.h"
#include "directory_testing/test_directory.h"
#include "rtl/console.h"
#include "rtl/wide_text.h"
#include "test_support/files.h"
#include "velmora/core/imported_user_list.h"

namespace {

using directory_testing::UserAttributes;

void Print(const std::string& utf8)
{
    rtl::WriteOutput(stdout, utf8 + "\n");
}

std::string Value(const UserAttributes& user, const std::wstring& name)
{
    const auto found = user.find(name);
    return found == user.end() ? "(nicht gesetzt)" : rtl::WideToUtf8(found->second);
}

std::string Padded(std::string text, std::size_t width)
{
    // Pads by characters, not bytes, so that umlauts keep the columns.
    const std::size_t characters = rtl::Utf8ToWide(text).size();
    if (characters < width) text.append(width - characters, ' ');
    return text;
}

int Run(const std::string& listPath, const std::string& scriptPath)
{
    velmora::ImportedUserList list;
    velmora::ImportUsers(listPath, list);
    const velmora::UserTable& table = list.Table();
    std::vector<std::wstring> users;
    for (int row = 1; row < table.RowCount(); ++row)
        users.push_back(rtl::TextToWide(table.Encoding(), table.Cell(8, row)));

    directory_testing::TestDirectory directory;
    std::vector<UserAttributes> before;
    for (const std::wstring& dn : users) {
        UserAttributes earlier;
        for (const std::wstring& name : directory_testing::kListAttributes) earlier[name] = L"alt";
        directory.SetUpUser(dn, earlier);
        before.push_back(directory.ReadUser(dn));
    }

    Print("Skript " + scriptPath + " l\u00e4uft als " + rtl::WideToUtf8(directory.Administrator().name) + ":");
    const test_support::TempDir folder;
    const directory_testing::BridgedRun run =
        directory_testing::RunBridged(test_support::ReadBytes(scriptPath), directory.Administrator(), folder.Root());
    for (const std::string& line : run.output) Print("  " + line);

    for (std::size_t i = 0; i < users.size(); ++i) {
        const UserAttributes after = directory.ReadUser(users[i]);
        Print("");
        Print(rtl::WideToUtf8(users[i]));
        Print("  " + Padded("Attribut", 26) + Padded("vorher", 18) + "nachher");
        for (const std::wstring& name : directory_testing::kListAttributes)
            Print("  " + Padded(rtl::WideToUtf8(name), 26) + Padded(Value(before[i], name), 18) +
                  Value(after, name));
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fputs("Aufruf: directory_demo BENUTZERLISTE SKRIPT\n", stderr);
        return 2;
    }
    try {
        return Run(argv[1], argv[2]);
    } catch (const std::exception& error) {
        rtl::WriteOutput(stderr, std::string(error.what()) + "\n");
        return 1;
    }
}
