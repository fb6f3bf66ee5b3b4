#pragma once

namespace velmora {

// The user table's columns as the scripts use them; column 7, the remark,
// never reaches a script.
enum Column { kSurname = 0, kGivenName, kTitle, kDepartment, kTelephone, kMobile, kFax, kDistinguishedName = 8 };

}  // namespace velmora
