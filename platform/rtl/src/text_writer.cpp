/*
 * Gathers text in a fixed buffer and passes it on in larger pieces, either to an OutputFile or to
 * the end of a string the caller owns. WriteThroughFlush empties the buffer before it takes new
 * bytes, so the order of writing is kept. Close has to come last: it sends the remaining bytes and
 * commits the file, while the destructor does not flush.
 */
#include "rtl/text_writer.h"

#include <cstring>
#include <utility>

#include "file_blocks.h"
#include "output_file.h"
#include "rtl/error.h"

namespace rtl {

namespace {
constexpr std::size_t kBufferSize = kFileBlockSize;
// Text in memory is small and often written: a small buffer is cheap to get.
constexpr std::size_t kMemoryBufferSize = std::size_t{1} << 12;
}  // namespace

TextWriter::TextWriter(const std::string& path, ReplaceMode mode)
    : file_(std::make_unique<OutputFile>(path, mode)),
      capacity_(kBufferSize),
      buffer_(std::make_unique_for_overwrite<char[]>(capacity_))
{
}

// Only a pointer to the string is kept, so the string must outlive the writer. Text it already
// holds stays in front.
TextWriter::TextWriter(std::string& memory)
    : memory_(&memory), capacity_(kMemoryBufferSize), buffer_(std::make_unique_for_overwrite<char[]>(capacity_))
{
}

TextWriter::~TextWriter() = default;

void TextWriter::WriteLine(std::string_view text)
{
    Write(text);
    Write(kLineEnd);
}

void TextWriter::WriteThroughFlush(std::string_view bytes)
{
    Flush();
    // Bytes that would fill the whole buffer skip it: for a string, 4096 go straight through and
    // 4095 are kept.
    if (bytes.size() >= capacity_) {
        Output(bytes);
        return;
    }
    std::memcpy(buffer_.get(), bytes.data(), bytes.size());
    used_ = bytes.size();
}

void TextWriter::Flush()
{
    if (used_ == 0) return;
    // Set to zero before the output, so that a Flush after a failed one does not send the same
    // bytes again.
    const std::size_t size = std::exchange(used_, 0);
    Output({buffer_.get(), size});
}

void TextWriter::Output(std::string_view bytes)
{
    if (memory_)
        memory_->append(bytes);
    else
        file_->Write(bytes.data(), bytes.size());
}

bool TextWriter::Replaces() const
{
    return file_ && file_->Replaces();
}

void TextWriter::Close()
{
    Flush();
    if (file_) file_->Commit();
}

}  // namespace rtl
