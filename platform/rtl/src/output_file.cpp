#include "output_file.h"

#include <utility>
#include <variant>

#include "rtl/error.h"

namespace rtl {

namespace {

using Kind = ReplacementTarget::Kind;

// "<target>.<process id>.tmp", then "<target>.<process id>.1.tmp", ...: a
// name of this run, so that a file left by a run that was killed is never
// in the way of the next.
std::string TemporaryName(const std::string& target, int attempt)
{
    std::string name = target + "." + std::to_string(ProcessId());
    if (attempt > 0) name.append(".").append(std::to_string(attempt));
    return name.append(".tmp");
}

ReplacementTarget TargetOf(const std::string& path, ReplaceMode mode)
{
    if (mode == ReplaceMode::kInPlace) return {Kind::kInPlace, path};
    return InspectReplacementTarget(path);
}

}  // namespace

OutputFile::OutputFile(const std::string& path, ReplaceMode mode)
    : target_(TargetOf(path, mode)), file_(Open(target_, pending_))
{
}

OsFile OutputFile::Open(const ReplacementTarget& target, PendingFile& pending)
{
    if (target.kind == Kind::kInPlace) return OsFile::CreateForWriting(target.path);
    // Named after the target, in its folder: the rename stays on one volume,
    // and a file left by a power failure says what it was meant to be. Taken
    // names are those of this run's other writers, or of an earlier run
    // that had the same process id.
    constexpr int kAttempts = 100;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        std::string name = TemporaryName(target.path, attempt);
        std::variant<OsFile, NoNewFile> created = OsFile::CreateNew(name);
        if (OsFile* file = std::get_if<OsFile>(&created)) {
            pending.Adopt(std::move(name));
            return std::move(*file);
        }
        // Access denied beside the target is the folder's refusal: the
        // target itself may be writable.
        if (std::get<NoNewFile>(created) == NoNewFile::kAccessDenied)
            throw IoError(io_code::kAccessDenied, IoDetail::kFolderRefusesNewFile);
    }
    // A folder full of such names: as if it refused new files.
    throw IoError(io_code::kAccessDenied);
}

void OutputFile::Commit()
{
    if (target_.kind == Kind::kInPlace) return file_.Close();
    file_.FlushToDisk();
    file_.Close();
    PutInPlace(pending_, target_);
}

}  // namespace rtl
