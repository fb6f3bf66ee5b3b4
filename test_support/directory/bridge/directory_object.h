#pragma once
// The object a script creates as "Standort.Verzeichnis". It stands in for
// ADSI's LDAP namespace (Bind, which the script's own GetObject calls) and
// for the engine's ChrW, which Wine leaves empty.

#include <memory>

#include "dispatch_object.h"
#include "session.h"

namespace directory_bridge {

class DirectoryObject final : public DispatchObject {
public:
    DirectoryObject();

private:
    void Call(DISPID id, std::span<const VARIANT* const> arguments, VARIANT& result) override;

    IDispatch* Bind(const std::wstring& adsPath);

    std::shared_ptr<Session> session_;
};

}  // namespace directory_bridge
