#pragma once
// The bridge's stand-in for ADSI's user object. Like ADSI it keeps a cache:
// Put and PutEx only fill it, SetInfo sends one LDAP modify with everything
// pending (a value replaces, ADS_PROPERTY_CLEAR deletes), and the first Get
// reads the object's attributes from the server.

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

    std::wstring Get(const std::wstring& name);
    void Change(directory_testing::AttributeChange change);
    void SetInfo();

    std::shared_ptr<Session> session_;
    std::wstring dn_;
    std::optional<directory_testing::Attributes> cache_;
    std::vector<directory_testing::AttributeChange> pending_;
};

}  // namespace directory_bridge
