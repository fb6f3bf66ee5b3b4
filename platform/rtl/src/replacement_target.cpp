#include "file_replacement.h"

namespace rtl {

// Whether a file can be put in the target's place is decided here once; the
// platforms only say what the path names.
ReplacementTarget InspectReplacementTarget(const std::string& path)
{
    using Kind = ReplacementTarget::Kind;
    const PathFacts facts = InspectPath(path);
    switch (facts.what) {
    case PathFacts::What::kNothing:
        return {Kind::kNewFile, path};
    case PathFacts::What::kRegularFile:
        return {Kind::kExistingFile, facts.ownPath};
    case PathFacts::What::kDanglingLink:  // writing through it creates its file
    case PathFacts::What::kOther:         // a device has no folder to put a file beside
        break;
    }
    return {Kind::kInPlace, path};
}

}  // namespace rtl
