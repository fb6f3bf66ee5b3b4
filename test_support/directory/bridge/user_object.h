#pragma once
// The bridge's stand-in for ADSI's user object. Like ADSI it keeps a cache:
// Put and PutEx only fill it, SetInfo sends one LDAP modify with everything
// pending (a value replaces, ADS_PROPERTY_CLEAR deletes), and the first Get
// reads the object's attributes from the server. GetInfoEx reads the named
// ones, which the server computes only when asked for them by name (such as
// allowedAttributesEffective, for the account bound); Get gives an attribute
// of several values as an array.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dispatch_object.h"
#include "directory_testing/ldap_connection.h"
#include "session.h"

namespace directory_bridge {

class UserObject final : public DispatchObject {
public:
    UserObject(std::shared_ptr<Session> session, std::wstring dn);

private:
    void Call(DISPID id, std::span<const VARIANT* const> arguments, VARIANT& result) override;

    std::vector<std::wstring> Get(const std::wstring& name);
    void GetInfoEx(const std::vector<std::wstring>& names);
    void Change(directory_testing::AttributeChange change);
    void SetInfo();

    std::shared_ptr<Session> session_;
    std::wstring dn_;
    std::optional<directory_testing::Attributes> cache_;
    directory_testing::Attributes named_;  // read by GetInfoEx
    std::vector<directory_testing::AttributeChange> pending_;
};

}  // namespace directory_bridge
