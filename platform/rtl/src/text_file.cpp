/*
 * Gathers text in a buffer on its way to an OutputFile. Close writes out the rest and then
 * commits; destruction without it drops what is still buffered.
 */
#include "rtl/text_file.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "os_file.h"
#include "output_file.h"
#include "rtl/error.h"

namespace rtl {

namespace {
constexpr std::size_t kBufferSize = detail::kTextFileBufferSize;
}  // namespace

TextWriter::TextWriter(const std::string& path, ReplaceMode mode)
    : file_(std::make_unique<OutputFile>(path, mode)),
      buffer_(std::make_unique_for_overwrite<char[]>(kBufferSize))
{
}

TextWriter::~TextWriter() = default;

void TextWriter::WriteLine(std::string_view text)
{
    Write(text);
    Write("\r\n");
}

void TextWriter::WriteThroughFlush(std::string_view bytes)
{
    // Earlier bytes go first to keep the order; then a text of kBufferSize or more skips the
    // buffer, and a shorter one starts it afresh.
    Flush();
    if (bytes.size() >= kBufferSize) {
        file_->Write(bytes.data(), bytes.size());
        return;
    }
    std::memcpy(buffer_.get(), bytes.data(), bytes.size());
    used_ = bytes.size();
}

void TextWriter::Flush()
{
    if (used_ == 0) return;
    // Emptied before the write, so that a later Flush does not repeat one that failed.
    const std::size_t size = std::exchange(used_, 0);
    file_->Write(buffer_.get(), size);
}

void TextWriter::Close()
{
    Flush();
    file_->Commit();
}

}  // namespace rtl
