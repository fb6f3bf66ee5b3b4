/*
 * Translates an LDAP result code into an HRESULT by way of a Win32 error looked up in a fixed
 * table.
 */
#include "directory_testing/adsi_errors.h"

#include <windows.h>
#include <winldap.h>

namespace directory_testing {

long AdsiErrorFor(unsigned long ldapCode)
{
    struct Mapping {
        unsigned long ldapCode;
        long win32Error;
    };
    // LDAP code 32 (no such object), for example, finds Win32 error 8240 (0x2030), which is
    // returned as 0x80072030.
    static constexpr Mapping kMappings[] = {
        {LDAP_OPERATIONS_ERROR, ERROR_DS_OPERATIONS_ERROR},
        {LDAP_NO_SUCH_ATTRIBUTE, ERROR_DS_NO_ATTRIBUTE_OR_VALUE},
        {LDAP_UNDEFINED_TYPE, ERROR_DS_ATTRIBUTE_TYPE_UNDEFINED},
        {LDAP_CONSTRAINT_VIOLATION, ERROR_DS_CONSTRAINT_VIOLATION},
        {LDAP_ATTRIBUTE_OR_VALUE_EXISTS, ERROR_DS_ATTRIBUTE_OR_VALUE_EXISTS},
        {LDAP_INVALID_SYNTAX, ERROR_DS_INVALID_ATTRIBUTE_SYNTAX},
        {LDAP_NO_SUCH_OBJECT, ERROR_DS_NO_SUCH_OBJECT},
        {LDAP_INVALID_DN_SYNTAX, ERROR_DS_INVALID_DN_SYNTAX},
        {LDAP_INVALID_CREDENTIALS, ERROR_LOGON_FAILURE},
        {LDAP_INSUFFICIENT_RIGHTS, ERROR_DS_INSUFF_ACCESS_RIGHTS},
        {LDAP_BUSY, ERROR_DS_BUSY},
        {LDAP_UNWILLING_TO_PERFORM, ERROR_DS_UNWILLING_TO_PERFORM},
        {LDAP_NAMING_VIOLATION, ERROR_DS_NAMING_VIOLATION},
        {LDAP_OBJECT_CLASS_VIOLATION, ERROR_DS_OBJ_CLASS_VIOLATION},
        {LDAP_ALREADY_EXISTS, ERROR_DS_OBJ_STRING_NAME_EXISTS},
        {LDAP_SERVER_DOWN, ERROR_DS_SERVER_DOWN},
    };
    // Success is answered before the lookup: it has no row and would otherwise come out as the
    // generic error.
    if (ldapCode == LDAP_SUCCESS) return S_OK;
    // Stays in place for a code without a row, so that an unlisted failure is still reported as a
    // failure.
    long win32Error = ERROR_DS_GENERIC_ERROR;
    for (const Mapping& mapping : kMappings)
        if (mapping.ldapCode == ldapCode) win32Error = mapping.win32Error;
    return HRESULT_FROM_WIN32(win32Error);
}

}  // namespace directory_testing
