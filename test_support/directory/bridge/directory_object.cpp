#include "directory_object.h"

#include <olectl.h>

#include <array>

#include "directory_testing/adsi_errors.h"
#include "user_object.h"

namespace directory_bridge {

namespace {

enum : DISPID { kBind = 1, kChrW };
constexpr DispatchObject::Method kMethods[] = {
    {L"Bind", kBind, 1},
    {L"ChrW", kChrW, 1},
};

// The distinguished name of an ADsPath "LDAP://name", where every "/" of
// the name is written "\/". A path that names a server is refused: the
// tests' server is the only one the bridge speaks to.
std::wstring DistinguishedName(const std::wstring& adsPath)
{
    constexpr std::wstring_view kScheme = L"LDAP://";
    if (adsPath.size() < kScheme.size() || adsPath.compare(0, kScheme.size(), kScheme) != 0)
        throw ScriptError{directory_testing::kAdsBadPathname, L"Ung\u00fcltiger ADsPath: " + adsPath};
    std::wstring dn;
    for (std::size_t i = kScheme.size(); i < adsPath.size(); ++i) {
        if (adsPath[i] == L'/')
            throw ScriptError{directory_testing::kAdsBadPathname, L"Der ADsPath nennt einen Server: " + adsPath};
        if (adsPath[i] == L'\\' && i + 1 < adsPath.size()) {
            if (adsPath[i + 1] != L'/') dn += adsPath[i];
            ++i;
        }
        dn += adsPath[i];
    }
    return dn;
}

// VBScript's ChrW takes -32768 to 65535 and gives one UTF-16 code unit.
wchar_t CodeUnit(long code)
{
    if (code < -32768 || code > 65535) throw ScriptError{CTL_E_ILLEGALFUNCTIONCALL, L"Ung\u00fcltiger Prozeduraufruf"};
    return static_cast<wchar_t>(static_cast<unsigned short>(code));
}

}  // namespace

DirectoryObject::DirectoryObject() : DispatchObject(kMethods), session_(std::make_shared<Session>()) {}

void DirectoryObject::Call(DISPID id, std::span<const VARIANT* const> arguments, VARIANT& result)
{
    switch (id) {
    case kBind:
        V_VT(&result) = VT_DISPATCH;
        V_DISPATCH(&result) = Bind(TextArgument(*arguments[0]));
        return;
    case kChrW: {
        const wchar_t unit = CodeUnit(NumberArgument(*arguments[0]));
        SetText(result, std::wstring_view(&unit, 1));
        return;
    }
    }
}

IDispatch* DirectoryObject::Bind(const std::wstring& adsPath)
{
    const std::wstring dn = DistinguishedName(adsPath);
    try {
        // ADSI's bind fails for an object that does not exist.
        const std::array<std::wstring, 1> nothingButTheName{L"distinguishedName"};
        session_->Connection().Read(dn, nothingButTheName);
    } catch (const directory_testing::LdapError& error) {
        const long number = directory_testing::AdsiErrorFor(error.Code());
        session_->Record(L"GetObject", dn, {}, number);
        throw ScriptError{number, error.ServerText()};
    }
    session_->Record(L"GetObject", dn, {}, S_OK);
    return new UserObject(session_, dn);
}

}  // namespace directory_bridge
