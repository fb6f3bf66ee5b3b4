/*
 * Wraps the synchronous calls of Windows' LDAP client: the constructor connects and binds, and
 * Read, Modify and Add each send one request over that handle. Strings are turned into the
 * null-terminated pointer arrays that the client expects, by Pointers for a search and by ModList
 * for changes. A result other than success ends in Fail, which throws LdapError.
 */
#include "directory_testing/ldap_connection.h"

#include <windows.h>
#include <winldap.h>
// after winldap.h, which defines what it needs
#include <winber.h>

#include <cwctype>
#include <deque>

#include "rtl/wide_text.h"

namespace directory_testing {

namespace {

// Tells the server that removing values which are not set is no error, as
// ADSI promises for ADS_PROPERTY_CLEAR.
constexpr wchar_t kPermissiveModify[] = L"1.2.840.113556.1.4.1413";

// A result message of the LDAP client, freed with the holder.
struct Message {
    // The search fills this in through its address, and may do so even when it fails; the
    // destructor covers both cases.
    LDAPMessage* message = nullptr;
    Message() = default;
    Message(const Message&) = delete;
    Message& operator=(const Message&) = delete;
    ~Message()
    {
        if (message) ldap_msgfree(message);
    }
};

// A null-terminated array of pointers into `texts`, as the LDAP calls take.
std::vector<wchar_t*> Pointers(std::vector<std::wstring>& texts)
{
    // The pointers lead into the strings themselves, so `texts` must outlive the array and stay
    // unchanged. Two names give three pointers, the last one null.
    std::vector<wchar_t*> pointers;
    for (std::wstring& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

// The LDAPModW records of an add or modify, with the texts they point into.
class ModList {
public:
    // No values (nothing, not an empty list) removes the attribute.
    void Add(ULONG operation, std::wstring name, std::optional<std::vector<std::wstring>> values)
    {
        entries_.push_back({operation, std::move(name), std::move(values)});
    }
    // Valid while the list lives and nothing is added.
    LDAPModW** List()
    {
        // Sized before the loop takes addresses of its elements; growing it step by step could
        // move the records and leave earlier pointers dangling.
        mods_.resize(entries_.size());
        values_.clear();
        pointers_.clear();
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            Entry& entry = entries_[i];
            mods_[i].mod_op = entry.operation;
            mods_[i].mod_type = entry.name.data();
            // A null pointer stands for no values at all, while an empty list still gives an array
            // that holds just its terminator.
            mods_[i].mod_vals.modv_strvals = entry.values ? values_.emplace_back(Pointers(*entry.values)).data() : nullptr;
            pointers_.push_back(&mods_[i]);
        }
        pointers_.push_back(nullptr);
        return pointers_.data();
    }

private:
    struct Entry {
        ULONG operation;
        std::wstring name;
        std::optional<std::vector<std::wstring>> values;
    };
    std::vector<Entry> entries_;
    std::vector<LDAPModW> mods_;
    std::deque<std::vector<wchar_t*>> values_;  // a deque keeps each array where it is
    std::vector<LDAPModW*> pointers_;
};

}  // namespace

LdapError::LdapError(unsigned long code, std::wstring serverText)
    : std::runtime_error("LDAP " + std::to_string(code) + ": " + rtl::WideToUtf8(serverText)),
      code_(code),
      serverText_(std::move(serverText))
{
}

std::wstring Lowercase(std::wstring text)
{
    // Follows the C locale's rules, which is enough for attribute names in ASCII.
    for (wchar_t& c : text) c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    return text;
}

LdapConnection::LdapConnection(unsigned port, const std::wstring& account, const std::wstring& password)
    : ldap_(ldap_initW(const_cast<wchar_t*>(L"127.0.0.1"), port))
{
    if (!ldap_) throw LdapError(LdapGetLastError(), L"keine Verbindung zu 127.0.0.1");
    // Has to be set before the bind: the client starts out with version 2, and the control that
    // Modify sends needs version 3.
    ULONG version = LDAP_VERSION3;
    ldap_set_optionW(ldap_, LDAP_OPT_PROTOCOL_VERSION, &version);
    if (const ULONG code = ldap_simple_bind_sW(ldap_, const_cast<wchar_t*>(account.c_str()),
                                               const_cast<wchar_t*>(password.c_str()));
        code != LDAP_SUCCESS) {
        // The destructor does not run for an object whose constructor throws, so the handle is
        // released here and the error passed on.
        try {
            Fail(code);
        } catch (...) {
            ldap_unbind(ldap_);
            throw;
        }
    }
}

LdapConnection::~LdapConnection()
{
    ldap_unbind(ldap_);
}

void LdapConnection::Fail(unsigned long code, std::wstring serverText) const
{
    // An empty text is replaced by the client's own description of the code, so that the exception
    // does not carry a bare number.
    if (serverText.empty()) serverText = ldap_err2stringW(code);
    throw LdapError(code, std::move(serverText));
}

std::wstring LdapConnection::ServerText(ldapmsg* result) const
{
    if (!result) return {};
    ULONG code = LDAP_SUCCESS;
    wchar_t* serverText = nullptr;
    // The last argument, FALSE, leaves the result message to its holder, which frees it later;
    // freeing it here too would release it twice.
    const ULONG parsed = ldap_parse_resultW(ldap_, result, &code, nullptr, &serverText, nullptr, nullptr, FALSE);
    std::wstring text = parsed == LDAP_SUCCESS && serverText ? serverText : L"";
    // The client allocated this text, so it goes back through the client's own function, after the
    // copy was made.
    if (serverText) ldap_memfreeW(serverText);
    return text;
}

Attributes LdapConnection::Read(const std::wstring& dn, std::span<const std::wstring> names) const
{
    std::vector<std::wstring> wanted(names.begin(), names.end());
    std::vector<wchar_t*> attributeList = Pointers(wanted);
    Message result;
    // Base scope with a filter that matches on the presence of objectClass asks for the named
    // object alone, nothing below it.
    if (const ULONG code = ldap_search_sW(ldap_, const_cast<wchar_t*>(dn.c_str()), LDAP_SCOPE_BASE,
                                          const_cast<wchar_t*>(L"(objectClass=*)"), attributeList.data(), 0,
                                          &result.message);
        code != LDAP_SUCCESS)
        Fail(code, ServerText(result.message));

    Attributes attributes;
    LDAPMessage* entry = ldap_first_entry(ldap_, result.message);
    // A search can succeed without returning an entry; callers then see the same code 32 as for a
    // missing object.
    if (!entry) Fail(LDAP_NO_SUCH_OBJECT);
    BerElement* position = nullptr;
    for (wchar_t* name = ldap_first_attributeW(ldap_, entry, &position); name;
         name = ldap_next_attributeW(ldap_, entry, position)) {
        // The key is a lower-case copy, so it outlives `name`, which is freed below. The entry is
        // made even when no values follow, so a caller may meet an empty list.
        std::vector<std::wstring>& values = attributes[Lowercase(name)];
        if (wchar_t** found = ldap_get_valuesW(ldap_, entry, name)) {
            for (wchar_t** value = found; *value; ++value) values.emplace_back(*value);
            ldap_value_freeW(found);
        }
        ldap_memfreeW(name);
    }
    // The 0 keeps ber_free from releasing the buffer, which belongs to the result message.
    if (position) ber_free(position, 0);
    return attributes;
}

void LdapConnection::Modify(const std::wstring& dn, std::span<const AttributeChange> changes) const
{
    ModList mods;
    for (const AttributeChange& change : changes) {
        if (change.value)
            mods.Add(LDAP_MOD_REPLACE, change.attribute, std::vector<std::wstring>{*change.value});
        else
            mods.Add(LDAP_MOD_DELETE, change.attribute, std::nullopt);
    }
    // The control carries no value and is not marked critical: a server that does not know it
    // ignores it instead of refusing the request.
    LDAPControlW permissive{const_cast<wchar_t*>(kPermissiveModify), {0, nullptr}, FALSE};
    LDAPControlW* controls[] = {&permissive, nullptr};
    // The changes travel in one request, which LDAP applies as a whole or not at all.
    if (const ULONG code = ldap_modify_ext_sW(ldap_, const_cast<wchar_t*>(dn.c_str()), mods.List(), controls, nullptr);
        code != LDAP_SUCCESS)
        Fail(code);
}

void LdapConnection::Add(const std::wstring& dn, const Attributes& attributes) const
{
    ModList mods;
    // Names and values are copied into the list, which needs writable texts, so the caller's map
    // stays untouched.
    for (const auto& [name, values] : attributes) mods.Add(LDAP_MOD_ADD, name, values);
    if (const ULONG code = ldap_add_sW(ldap_, const_cast<wchar_t*>(dn.c_str()), mods.List()); code != LDAP_SUCCESS)
        Fail(code);
}

}  // namespace directory_testing
