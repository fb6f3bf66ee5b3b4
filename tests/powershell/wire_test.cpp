// What crosses the wire while the PowerShell script runs: the LDAP traffic
// on the server's loopback, captured with tcpdump inside the test server's
// own network namespace, holds a Kerberos bind (SASL GSSAPI) and none of
// the list's values in clear text; and the server refuses a simple bind.
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <thread>
#include <vector>

#include "script_run.h"
#include "test_support/files.h"

namespace {

using namespace powershell_testing;
using namespace std::chrono_literals;

bool Holds(const std::string& bytes, const std::string& text)
{
    return bytes.find(text) != std::string::npos;
}

// The LDAP traffic on the loopback interface while it lives, as raw packets.
class Capture {
public:
    explicit Capture(const std::string& file)
        : file_(file),
          tcpdump_({TCPDUMP_PATH, "-i", "lo", "-n", "--immediate-mode", "-U", "-s", "0", "-Z", "root", "-w", file,
                    "tcp", "port", "389"})
    {
        // tcpdump says so on standard error once it captures.
        if (!tcpdump_.WaitForError("listening on", 120s))
            throw std::runtime_error("tcpdump did not start: " + tcpdump_.Wait().error);
    }
    // Ends the capture once it holds `last`, the last thing sent (or after
    // a bound a busy machine meets), and gives every byte captured.
    std::string Stop(const std::string& last)
    {
        const auto deadline = std::chrono::steady_clock::now() + 120s;
        while (!Holds(test_support::ReadBytes(file_), last) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(50ms);
        tcpdump_.Signal(SIGINT);
        const ProcessRun run = tcpdump_.Wait();
        if (run.exitCode != 0) throw std::runtime_error("tcpdump failed: " + run.error);
        return test_support::ReadBytes(file_);
    }

private:
    std::string file_;
    ChildProcess tcpdump_;
};

class OnTheWire : public PowerShellRun {};

TEST_F(OnTheWire, TheScriptBindsByKerberosAndNoValueCrossesInClearText)
{
    const std::string dn = directory_->Dn("Drahtprobe");
    // Values the capture could not hold by chance.
    const std::vector<std::string> before = {"Vorher-Nachname-q7Zx", "", "Vorher-Titel-k3Vw", "", "", "", ""};
    const std::vector<std::string> after = {"Nachher-Nachname-p9Ty", "Nachher-Vorname-\u00dcm4Rs",
                                            "Nachher-Titel-w2Lb",   "Nachher-Abteilung-j8Hc",
                                            "+49 30 7362514",        "",
                                            ""};
    directory_->AddUser(dn, Expected(before));
    Convert(Utf8List({ListLine(after, dn)}));
    const std::string password = dir_.Path("kennwort");
    test_support::WriteBytes(password, directory_->ServiceAccount().password);

    Capture capture(dir_.Path("ldap.pcap"));
    const ProcessRun run = Run();
    // A simple bind, which sends its name and password as they are.
    const ProcessRun simpleBind =
        RunProcess({LDAPWHOAMI_PATH, "-x", "-H", "ldap://" + directory_->Server(), "-D",
                    directory_->ServiceAccount().name, "-y", password});
    const std::string wire = capture.Stop(directory_->ServiceAccount().name);

    ASSERT_EQ(run.exitCode, 0) << run.output << run.error;
    ASSERT_EQ(directory_->ReadUser(dn), Expected(after)) << "the run changed nothing to look for";
    EXPECT_EQ(simpleBind.exitCode, 8) << "the server took a simple bind: " << simpleBind.output << simpleBind.error;
    EXPECT_TRUE(Holds(simpleBind.error, "Strong(er) authentication required")) << simpleBind.error;
    // The capture sees clear text where there is some: the simple bind's name.
    ASSERT_TRUE(Holds(wire, directory_->ServiceAccount().name)) << "the capture missed the simple bind";
    EXPECT_TRUE(Holds(wire, "GSSAPI")) << "no SASL GSSAPI bind on the wire";
    for (const std::vector<std::string>* values : {&before, &after})
        for (const std::string& value : *values)
            if (!value.empty()) {
                EXPECT_FALSE(Holds(wire, value)) << "in clear text on the wire: " << value;
            }
    EXPECT_FALSE(Holds(wire, "Drahtprobe")) << "the user's DN in clear text on the wire";
}

}  // namespace
