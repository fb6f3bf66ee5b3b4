#pragma once
// The error numbers ADSI raises in a script, for the server's refusals.

namespace directory_testing {

// E_ADS_PROPERTY_NOT_FOUND: Get of an attribute that is not set.
constexpr long kAdsPropertyNotFound = static_cast<long>(0x8000500DUL);
// E_ADS_BAD_PATHNAME: an ADsPath that is not "LDAP://" and a name.
constexpr long kAdsBadPathname = static_cast<long>(0x80005000UL);

// What ADSI raises when the server answers with LDAP result `ldapCode`:
// HRESULT_FROM_WIN32 of the directory error for that code, for example
// 0x80072030 for no such object (32), 0x8007200B for an invalid value (21)
// and 0x80072098 for missing rights (50). Wine's LdapMapErrorToWin32 gives
// general Win32 errors instead, so the table is our own.
long AdsiErrorFor(unsigned long ldapCode);

}  // namespace directory_testing
