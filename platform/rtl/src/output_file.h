#pragma once

#include <cstddef>
#include <string>

#include "file_replacement.h"
#include "os_file.h"
#include "rtl/text_writer.h"

namespace rtl {

// The file a TextWriter writes to: the target itself, or a new file beside
// it that Commit() puts in the target's place. Every failure is an IoError.
class OutputFile {
public:
    OutputFile(const std::string& path, ReplaceMode mode);
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    void Write(const char* data, std::size_t size) { file_.Write(data, size); }
    // Whether the text goes to a new file that Commit() puts in the target's place.
    bool Replaces() const { return target_.kind != ReplacementTarget::Kind::kInPlace; }
    void Commit();

private:
    static OsFile Open(const ReplacementTarget& target, PendingFile& pending);

    ReplacementTarget target_;
    PendingFile pending_;  // the new file; before file_, so that it is closed before it is removed
    OsFile file_;
};

}  // namespace rtl
