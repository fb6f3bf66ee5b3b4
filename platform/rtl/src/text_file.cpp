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
constexpr char kEndOfFileMark = 26;  // Ctrl+Z
}  // namespace

TextReader::TextReader(const std::string& path)
    : file_(std::make_unique<OsFile>(OsFile::OpenForReading(path))),
      buffer_(std::make_unique_for_overwrite<char[]>(kBufferSize))
{
}

TextReader::~TextReader() = default;

bool TextReader::FillBuffer()
{
    if (begin_ < end_) return true;
    if (atEnd_) return false;
    begin_ = 0;
    end_ = file_->Read(buffer_.get(), kBufferSize);
    atEnd_ = end_ == 0;
    return !atEnd_;
}

bool TextReader::Eof()
{
    // Only ever asked where a line begins, so a Ctrl+Z here ends the file.
    if (!FillBuffer()) return true;
    if (buffer_[begin_] == kEndOfFileMark) {
        atEnd_ = true;
        begin_ = end_;
        return true;
    }
    return false;
}

void TextReader::ReadLine(std::string& line)
{
    if (Eof()) throw IoError(io_code::kReadPastEnd);
    line.clear();
    while (FillBuffer()) {
        const char* start = buffer_.get() + begin_;
        const std::size_t available = end_ - begin_;
        const auto* feed = static_cast<const char*>(std::memchr(start, '\n', available));
        const std::size_t length = feed ? static_cast<std::size_t>(feed - start) : available;
        line.append(start, length);
        begin_ += feed ? length + 1 : length;
        if (feed) break;
    }
    if (line.find('\r') != std::string::npos) std::erase(line, '\r');
}

void TextReader::Close()
{
    file_->Close();
}

std::vector<std::string> ReadTextLines(const std::string& path)
{
    TextReader reader(path);
    std::vector<std::string> lines;
    std::string line;
    while (!reader.Eof()) {
        reader.ReadLine(line);
        lines.push_back(line);
    }
    reader.Close();
    return lines;
}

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
    const std::size_t size = std::exchange(used_, 0);
    file_->Write(buffer_.get(), size);
}

void TextWriter::Close()
{
    Flush();
    file_->Commit();
}

}  // namespace rtl
