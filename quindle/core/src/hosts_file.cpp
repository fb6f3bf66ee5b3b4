#include "quindle/core/hosts_file.h"

#include "rtl/system.h"
#include "rtl/text_writer.h"
#include "site_settings.h"

namespace quindle {

namespace {
std::string ServerLine(const char* address, const std::string& shortName)
{
    return std::string(address) + " " + shortName + " " + shortName + "." + site::kDnsDomain;
}
}  // namespace

const std::array<std::string, 5>& HostsContent()
{
    static const std::array<std::string, 5> content{
        "",
        "#changed by Quindle.kwy ",
        "127.0.0.1 localhost",
        ServerLine("192.168.1.10", site::kFirstServer),
        ServerLine("192.168.1.11", site::kSecondServer),
    };
    return content;
}

std::string HostsFilePath()
{
    return rtl::EnvironmentVariable("windir") + "\\system32\\drivers\\etc\\hosts";
}

bool RewriteHostsFile()
{
    const std::string path = HostsFilePath();
    if (!rtl::FileExists(path)) return false;
    // Name resolution reads it at any moment: the whole new file or the
    // earlier one, never a part; its attributes and access rights stay.
    rtl::TextWriter writer(path, rtl::ReplaceMode::kAllOrNothing);
    for (const std::string& line : HostsContent()) writer.WriteLine(line);
    writer.Close();
    return true;
}

}  // namespace quindle
