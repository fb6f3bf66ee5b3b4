/*
 * Talks to the directory for the tests over one connection, which the constructor binds with
 * GSSAPI and the destructor closes. Reads go through one search routine that copies the C
 * library's results into plain strings before freeing them. Writes first collect their values in a
 * list that owns the memory the C structures point to, then send it as a single request. A refused
 * call ends in an LdapError carrying the LDAP result code, so callers can tell failures apart.
 */
#include "ldap_client.h"

#include <ldap.h>
#include <sasl/sasl.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <deque>
#include <memory>
#include <utility>

namespace powershell_testing {

namespace {

// Lets a unique_ptr free a search result, also when an exception leaves the function.
struct MessageFree {
    void operator()(LDAPMessage* message) const { ldap_msgfree(message); }
};
using Message = std::unique_ptr<LDAPMessage, MessageFree>;

std::string Lowercase(std::string text)
{
    // The unsigned char matters: std::tolower is undefined for negative values, which UTF-8 bytes
    // can be as plain char.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The LDAPMod records of an add or modify, with the values they point into.
class ModList {
public:
    // No values removes the attribute.
    void Add(int operation, const std::string& name, std::vector<std::string> values)
    {
        // The list owns its values: a caller's may be temporaries.
        const std::vector<std::string>& kept = values_.emplace_back(std::move(values));
        std::vector<berval>& bervals = bervals_.emplace_back();
        // The bervals carry lengths, so a value may contain zero bytes: "neu" becomes one berval
        // of length 3.
        for (const std::string& value : kept)
            bervals.push_back({static_cast<ber_len_t>(value.size()), const_cast<char*>(value.data())});
        std::vector<berval*>& pointers = pointers_.emplace_back();
        // A loop of its own, after bervals is full: taking addresses while it still grew would
        // leave them dangling after a reallocation.
        for (berval& value : bervals) pointers.push_back(&value);
        pointers.push_back(nullptr);
        LDAPMod& mod = mods_.emplace_back();
        mod.mod_op = operation | LDAP_MOD_BVALUES;
        // The name is not copied, so the caller's string must outlive the request; both callers
        // pass names held by their own arguments.
        mod.mod_type = const_cast<char*>(name.c_str());
        mod.mod_bvalues = kept.empty() ? nullptr : pointers.data();
    }
    // Valid while the list lives and nothing is added.
    LDAPMod** List()
    {
        // Built afresh from mods_, so a second call does not repeat entries behind the closing
        // null.
        list_.clear();
        for (LDAPMod& mod : mods_) list_.push_back(&mod);
        list_.push_back(nullptr);
        return list_.data();
    }

private:
    // Deques keep every element where it is.
    std::deque<std::vector<std::string>> values_;
    std::deque<std::vector<berval>> bervals_;
    std::deque<std::vector<berval*>> pointers_;
    std::deque<LDAPMod> mods_;
    std::vector<LDAPMod*> list_;
};

// GSSAPI asks for nothing but an authorization name, and none is wanted:
// every question takes its default.
int AnswerWithDefaults(LDAP*, unsigned, void*, void* questions)
{
    for (auto* question = static_cast<sasl_interact_t*>(questions); question->id != SASL_CB_LIST_END; ++question) {
        question->result = question->defresult ? question->defresult : "";
        // The library takes the length from here, so it must match the result chosen above, 0 for
        // the empty answer.
        question->len = static_cast<unsigned>(std::strlen(static_cast<const char*>(question->result)));
    }
    return LDAP_SUCCESS;
}

}  // namespace

LdapError::LdapError(int code, const std::string& text)
    : std::runtime_error("LDAP " + std::to_string(code) + ": " + text), code_(code)
{
}

LdapClient::LdapClient(const std::string& server, unsigned port)
{
    const std::string uri = "ldap://" + server + ":" + std::to_string(port);
    if (const int code = ldap_initialize(&ldap_, uri.c_str()); code != LDAP_SUCCESS)
        throw LdapError(code, ldap_err2string(code));
    int version = LDAP_VERSION3;
    ldap_set_option(ldap_, LDAP_OPT_PROTOCOL_VERSION, &version);
    if (const int code = ldap_sasl_interactive_bind_s(ldap_, nullptr, "GSSAPI", nullptr, nullptr, LDAP_SASL_QUIET,
                                                      AnswerWithDefaults, nullptr);
        code != LDAP_SUCCESS) {
        char* text = nullptr;
        ldap_get_option(ldap_, LDAP_OPT_DIAGNOSTIC_MESSAGE, &text);
        const LdapError error(code, std::string(ldap_err2string(code)) + (text && *text ? std::string(": ") + text : ""));
        ldap_memfree(text);
        // The destructor does not run for an object whose constructor throws, so the handle is
        // released here. The error is built before this, while the handle and its text still
        // exist.
        ldap_unbind_ext_s(ldap_, nullptr, nullptr);
        throw error;
    }
}

LdapClient::~LdapClient()
{
    ldap_unbind_ext_s(ldap_, nullptr, nullptr);
}

// Throws in every case. The server's own diagnostic text is preferred, as it says more than the
// code's general name; it is copied before its buffer is freed.
void LdapClient::Fail(int code) const
{
    char* text = nullptr;
    ldap_get_option(ldap_, LDAP_OPT_DIAGNOSTIC_MESSAGE, &text);
    std::string message = text && *text ? text : ldap_err2string(code);
    ldap_memfree(text);
    throw LdapError(code, message);
}

std::vector<Attributes> LdapClient::Entries(const std::string& base, int scope, const std::string& filter,
                                            const std::vector<std::string>& names) const
{
    std::vector<char*> wanted;
    for (const std::string& name : names) wanted.push_back(const_cast<char*>(name.c_str()));
    // The array ends with a null; with no names it holds only that, which asks for all user
    // attributes.
    wanted.push_back(nullptr);
    LDAPMessage* raw = nullptr;
    const int code = ldap_search_ext_s(ldap_, base.c_str(), scope, filter.c_str(), wanted.data(), 0, nullptr, nullptr,
                                       nullptr, 0, &raw);
    // Owned before the code is checked, because a failed search can still hand back a result to
    // free.
    const Message result(raw);
    if (code != LDAP_SUCCESS) Fail(code);
    std::vector<Attributes> entries;
    for (LDAPMessage* entry = ldap_first_entry(ldap_, result.get()); entry; entry = ldap_next_entry(ldap_, entry)) {
        Attributes& attributes = entries.emplace_back();
        BerElement* position = nullptr;
        for (char* name = ldap_first_attribute(ldap_, entry, &position); name;
             name = ldap_next_attribute(ldap_, entry, position)) {
            berval** values = ldap_get_values_len(ldap_, entry, name);
            // Keys are lowercase whatever spelling the server returns: "objectClass" is found
            // under "objectclass".
            std::vector<std::string>& kept = attributes[Lowercase(name)];
            for (berval** value = values; value && *value; ++value)
                kept.emplace_back((*value)->bv_val, (*value)->bv_len);
            ldap_value_free_len(values);
            ldap_memfree(name);
        }
        // 0 frees only the cursor; the buffer it walks belongs to the message.
        ber_free(position, 0);
    }
    return entries;
}

Attributes LdapClient::Read(const std::string& dn, const std::vector<std::string>& names) const
{
    std::vector<Attributes> entries = Entries(dn, LDAP_SCOPE_BASE, "(objectClass=*)", names);
    // A successful search may still return no entry, and front() needs one.
    if (entries.empty()) throw LdapError(LDAP_NO_SUCH_OBJECT, "no entry " + dn);
    return std::move(entries.front());
}

std::vector<Attributes> LdapClient::Search(const std::string& base, const std::string& filter,
                                           const std::vector<std::string>& names) const
{
    return Entries(base, LDAP_SCOPE_SUBTREE, filter, names);
}

// All changes travel in one modify, which the server applies entirely or not at all. A change
// without a value removes the attribute, while an empty string is sent as a value of length 0.
void LdapClient::Replace(const std::string& dn, const std::vector<Replacement>& changes) const
{
    ModList mods;
    for (const Replacement& change : changes)
        mods.Add(LDAP_MOD_REPLACE, change.attribute,
                 change.value ? std::vector<std::string>{*change.value} : std::vector<std::string>{});
    if (const int code = ldap_modify_ext_s(ldap_, dn.c_str(), mods.List(), nullptr, nullptr); code != LDAP_SUCCESS)
        Fail(code);
}

void LdapClient::Add(const std::string& dn, const Attributes& attributes) const
{
    ModList mods;
    for (const auto& [name, values] : attributes) mods.Add(LDAP_MOD_ADD, name, values);
    if (const int code = ldap_add_ext_s(ldap_, dn.c_str(), mods.List(), nullptr, nullptr); code != LDAP_SUCCESS)
        Fail(code);
}

void LdapClient::Delete(const std::string& dn) const
{
    // Removes a single entry; the server refuses one that still has children.
    if (const int code = ldap_delete_ext_s(ldap_, dn.c_str(), nullptr, nullptr); code != LDAP_SUCCESS) Fail(code);
}

}  // namespace powershell_testing
