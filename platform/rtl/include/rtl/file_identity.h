#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace rtl {

// What tells a file from every other, whatever path reaches it: relative or
// absolute, with "." and "..", through links, and on Windows in other letter
// case or as a short name. The volume and the file's number on it.
struct FileIdentity {
    std::uint64_t volume = 0;
    std::uint64_t index = 0;
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// The identity of what is under `path`; nothing when no file can be reached
// there.
std::optional<FileIdentity> IdentityOf(const std::string& path);

}  // namespace rtl
