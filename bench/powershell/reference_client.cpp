// velmora_ldap_reference URI LIST
//
// What a compiled client spends on the PowerShell script's reading: the
// yardstick the PowerShell benchmark holds the script against. It binds to
// URI (ldap://HOST:PORT) by Kerberos (SASL GSSAPI) from the ticket cache
// KRB5CCNAME names, as the script does outside Windows, reads the root
// entry's defaultNamingContext and then, for every 50 names of LIST, sends
// the script's search: one subtree search from that base for
// (|(distinguishedName=DN1)(distinguishedName=DN2)...), the names escaped
// by RFC 4515, for the script's seven attributes and objectGUID. It keeps
// each user's values and GUID, and then compares, as the script does: users
// found under one GUID on several lines are left aside, the others' values
// compared exactly with the list's (a value not set counts as empty).
//
// LIST is a user list as the benchmark writes it: UTF-8, ';'-separated, a
// header line, the seven values in the list's first seven columns and the
// DN in the ninth, no quoted cells. A name from the directory matches a
// name of the list when both are the same but for the case of ASCII
// letters and blanks around '=', ',' and '+'.
//
// Prints "N users: D differ, U unchanged, M not found, R on several lines"
// and ends with 0; on a failure prints it and ends with 1.
#include <ldap.h>
#include <sasl/sasl.h>
#include <strings.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Names a search, as the script sends them.
constexpr std::size_t kBatchSize = 50;
// The list's order of the values.
constexpr std::array<const char*, 7> kAttributes = {
    "sn", "givenName", "title", "department", "telephoneNumber", "mobile", "facsimileTelephoneNumber"};
constexpr const char* kGuid = "objectGUID";
constexpr std::size_t kDnColumn = 8;

struct Unbind {
    void operator()(LDAP* ldap) const { ldap_unbind_ext_s(ldap, nullptr, nullptr); }
};
using Connection = std::unique_ptr<LDAP, Unbind>;
struct FreeMessage {
    void operator()(LDAPMessage* message) const { ldap_msgfree(message); }
};
using Message = std::unique_ptr<LDAPMessage, FreeMessage>;
struct FreeText {
    void operator()(char* text) const { ldap_memfree(text); }
};
using Text = std::unique_ptr<char, FreeText>;
struct FreeValues {
    void operator()(berval** values) const { ldap_value_free_len(values); }
};
using Values = std::unique_ptr<berval*, FreeValues>;
struct FreeBer {
    void operator()(BerElement* position) const { ber_free(position, 0); }
};
using BerPosition = std::unique_ptr<BerElement, FreeBer>;

[[noreturn]] void Fail(LDAP* ldap, int code, const std::string& what)
{
    char* raw = nullptr;
    ldap_get_option(ldap, LDAP_OPT_DIAGNOSTIC_MESSAGE, &raw);
    const Text diagnostic(raw);
    throw std::runtime_error(what + ": LDAP " + std::to_string(code) + " " + ldap_err2string(code) +
                             (diagnostic && *diagnostic ? std::string(": ") + diagnostic.get() : ""));
}

// A user of the list, with what the directory holds. Seven values are kept
// as one string each side: every value's length in two bytes, then the value.
struct User {
    std::string dn;
    std::string listed;
    std::string found;
    std::array<unsigned char, 16> guid{};
    bool isFound = false;
};

void Pack(std::string& packed, std::string_view value)
{
    if (value.size() > 0xFFFF) throw std::runtime_error("value longer than 65535 bytes");
    packed += static_cast<char>(value.size() & 0xFF);
    packed += static_cast<char>(value.size() >> 8);
    packed.append(value);
}

std::vector<User> ReadList(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) throw std::runtime_error("cannot read " + path);
    std::vector<User> users;
    std::string line;
    std::getline(file, line);  // the header
    for (std::size_t number = 2; std::getline(file, line); ++number) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        std::array<std::string_view, kDnColumn + 1> cells;
        std::string_view rest = line;
        for (std::size_t cell = 0; cell < cells.size(); ++cell) {
            const std::size_t end = rest.find(';');
            if (end == std::string_view::npos && cell + 1 < cells.size())
                throw std::runtime_error(path + ", line " + std::to_string(number) + ": fewer than nine cells");
            cells[cell] = rest.substr(0, end);
            rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        }
        User& user = users.emplace_back();
        user.dn = cells[kDnColumn];
        for (std::size_t value = 0; value < kAttributes.size(); ++value) Pack(user.listed, cells[value]);
    }
    return users;
}

// One spelling for the spellings of a name the directory takes as one.
std::string DnKey(std::string_view dn)
{
    const auto separator = [](char c) { return c == '=' || c == ',' || c == '+'; };
    std::string key;
    key.reserve(dn.size());
    for (std::size_t i = 0; i < dn.size(); ++i) {
        if (dn[i] == ' ') {
            const std::size_t next = dn.find_first_not_of(' ', i);
            const bool between = !key.empty() && next != std::string_view::npos && !separator(key.back()) &&
                                 !separator(dn[next]);
            if (between) key.append(next - i, ' ');
            i = (next == std::string_view::npos ? dn.size() : next) - 1;
            continue;
        }
        key += static_cast<char>(std::toupper(static_cast<unsigned char>(dn[i])));
    }
    return key;
}

std::string DnFilter(std::span<const User> batch)
{
    std::string filter = "(|";
    for (const User& user : batch) {
        filter += "(distinguishedName=";
        for (const char c : user.dn) {
            switch (c) {
            case '\\': filter += "\\5c"; break;
            case '*': filter += "\\2a"; break;
            case '(': filter += "\\28"; break;
            case ')': filter += "\\29"; break;
            case '\0': filter += "\\00"; break;
            default: filter += c;
            }
        }
        filter += ')';
    }
    return filter + ")";
}

// GSSAPI asks for nothing but an authorization name, and none is wanted.
int AnswerWithDefaults(LDAP*, unsigned, void*, void* questions)
{
    for (auto* question = static_cast<sasl_interact_t*>(questions); question->id != SASL_CB_LIST_END; ++question) {
        question->result = question->defresult ? question->defresult : "";
        question->len = static_cast<unsigned>(std::strlen(static_cast<const char*>(question->result)));
    }
    return LDAP_SUCCESS;
}

class Directory {
public:
    explicit Directory(const std::string& uri)
    {
        LDAP* raw = nullptr;
        if (const int code = ldap_initialize(&raw, uri.c_str()); code != LDAP_SUCCESS)
            throw std::runtime_error(uri + ": " + ldap_err2string(code));
        ldap_.reset(raw);
        const int version = LDAP_VERSION3;
        ldap_set_option(raw, LDAP_OPT_PROTOCOL_VERSION, &version);
        ldap_set_option(raw, LDAP_OPT_REFERRALS, LDAP_OPT_OFF);
        if (const int code = ldap_sasl_interactive_bind_s(raw, nullptr, "GSSAPI", nullptr, nullptr, LDAP_SASL_QUIET,
                                                          AnswerWithDefaults, nullptr);
            code != LDAP_SUCCESS)
            Fail(raw, code, "bind to " + uri);
        base_ = NamingContext();
    }

    // Reads the users of `batch` in one search.
    void Read(std::span<User> batch) const
    {
        std::vector<std::string> keys;
        for (const User& user : batch) keys.push_back(DnKey(user.dn));
        static constexpr std::array<const char*, kAttributes.size() + 2> kWanted = [] {
            std::array<const char*, kAttributes.size() + 2> wanted{};
            std::copy(kAttributes.begin(), kAttributes.end(), wanted.begin());
            wanted[kAttributes.size()] = kGuid;
            return wanted;
        }();
        const Message result = Search(base_, LDAP_SCOPE_SUBTREE, DnFilter(batch), kWanted.data());
        for (LDAPMessage* entry = ldap_first_entry(ldap_.get(), result.get()); entry;
             entry = ldap_next_entry(ldap_.get(), entry)) {
            const Text dn(ldap_get_dn(ldap_.get(), entry));
            if (!dn) continue;
            const std::string key = DnKey(dn.get());
            std::string found;
            std::array<unsigned char, 16> guid{};
            Take(entry, found, guid);
            for (std::size_t i = 0; i < batch.size(); ++i) {
                if (keys[i] != key) continue;
                batch[i].found = found;
                batch[i].guid = guid;
                batch[i].isFound = true;
            }
        }
    }

private:
    Message Search(const std::string& base, int scope, const std::string& filter, const char* const* wanted) const
    {
        LDAPMessage* raw = nullptr;
        const int code = ldap_search_ext_s(ldap_.get(), base.c_str(), scope, filter.c_str(),
                                           const_cast<char**>(wanted), 0, nullptr, nullptr, nullptr, LDAP_NO_LIMIT,
                                           &raw);
        Message result(raw);
        if (code != LDAP_SUCCESS) Fail(ldap_.get(), code, "search below " + base);
        return result;
    }

    std::string NamingContext() const
    {
        static constexpr std::array<const char*, 2> kWanted = {"defaultNamingContext", nullptr};
        const Message result = Search("", LDAP_SCOPE_BASE, "(objectClass=*)", kWanted.data());
        LDAPMessage* entry = ldap_first_entry(ldap_.get(), result.get());
        const Values values(entry ? ldap_get_values_len(ldap_.get(), entry, kWanted[0]) : nullptr);
        if (!values || !values.get()[0]) throw std::runtime_error("the root entry names no defaultNamingContext");
        return std::string(values.get()[0]->bv_val, values.get()[0]->bv_len);
    }

    // The entry's values packed in the list's order, and its GUID.
    void Take(LDAPMessage* entry, std::string& packed, std::array<unsigned char, 16>& guid) const
    {
        std::array<Values, kAttributes.size()> values;
        BerElement* rawPosition = nullptr;
        Text name(ldap_first_attribute(ldap_.get(), entry, &rawPosition));
        const BerPosition position(rawPosition);
        for (; name; name.reset(ldap_next_attribute(ldap_.get(), entry, rawPosition))) {
            Values found(ldap_get_values_len(ldap_.get(), entry, name.get()));
            if (!found || !found.get()[0]) continue;
            if (strcasecmp(name.get(), kGuid) == 0) {
                const berval& value = *found.get()[0];
                if (value.bv_len == guid.size()) std::memcpy(guid.data(), value.bv_val, guid.size());
                continue;
            }
            for (std::size_t i = 0; i < kAttributes.size(); ++i) {
                if (strcasecmp(name.get(), kAttributes[i]) != 0) continue;
                values[i] = std::move(found);
                break;
            }
        }
        for (const Values& value : values)
            Pack(packed, value ? std::string_view(value.get()[0]->bv_val, value.get()[0]->bv_len) : std::string_view());
    }

    Connection ldap_;
    std::string base_;
};

struct Tally {
    std::size_t differ = 0;
    std::size_t unchanged = 0;
    std::size_t notFound = 0;
    std::size_t repeated = 0;
};

Tally Compare(const std::vector<User>& users)
{
    std::vector<std::size_t> found;
    for (std::size_t i = 0; i < users.size(); ++i)
        if (users[i].isFound) found.push_back(i);
    std::sort(found.begin(), found.end(), [&](std::size_t a, std::size_t b) { return users[a].guid < users[b].guid; });
    std::vector<bool> repeated(users.size());
    for (std::size_t i = 1; i < found.size(); ++i)
        if (users[found[i - 1]].guid == users[found[i]].guid) repeated[found[i - 1]] = repeated[found[i]] = true;
    Tally tally;
    for (std::size_t i = 0; i < users.size(); ++i) {
        if (!users[i].isFound)
            ++tally.notFound;
        else if (repeated[i])
            ++tally.repeated;
        else if (users[i].found != users[i].listed)
            ++tally.differ;
        else
            ++tally.unchanged;
    }
    return tally;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: velmora_ldap_reference ldap://HOST:PORT LIST\n");
        return 2;
    }
    try {
        std::vector<User> users = ReadList(argv[2]);
        const Directory directory(argv[1]);
        for (std::size_t start = 0; start < users.size(); start += kBatchSize)
            directory.Read(std::span<User>(users).subspan(start, std::min(kBatchSize, users.size() - start)));
        const Tally tally = Compare(users);
        std::printf("%zu users: %zu differ, %zu unchanged, %zu not found, %zu on several lines\n", users.size(),
                    tally.differ, tally.unchanged, tally.notFound, tally.repeated);
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "velmora_ldap_reference: %s\n", error.what());
        return 1;
    }
}
