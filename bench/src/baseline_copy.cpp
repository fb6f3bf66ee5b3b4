/*
 * Drains the input into one reused block, then writes the requested number of bytes from that same
 * block to a temporary file and renames it into place. File owns a descriptor and turns failed
 * system calls into exceptions through Fail, which reads errno and so must directly follow the
 * failing call.
 */
#include "baseline_copy.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace bench {

namespace {

constexpr std::size_t kBlockSize = std::size_t{1} << 20;

[[noreturn]] void Fail(const std::string& what)
{
    throw std::runtime_error(what + ": " + std::strerror(errno));
}

class File {
public:
    File(const std::string& path, int flags) : path_(path), fd_(::open(path.c_str(), flags | O_CLOEXEC, 0666))
    {
        if (fd_ < 0) Fail("cannot open " + path_);
    }
    ~File()
    {
        if (fd_ >= 0) ::close(fd_);
    }
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    std::size_t Read(char* buffer, std::size_t size)
    {
        for (;;) {
            const ssize_t got = ::read(fd_, buffer, size);
            if (got >= 0) return static_cast<std::size_t>(got);
            if (errno != EINTR) Fail("cannot read " + path_);
        }
    }
    void Write(const char* data, std::size_t size)
    {
        // write may take fewer bytes than asked, so the loop advances past what was taken until
        // none are left.
        while (size > 0) {
            const ssize_t put = ::write(fd_, data, size);
            if (put < 0 && errno == EINTR) continue;
            if (put <= 0) Fail("cannot write " + path_);
            data += put;
            size -= static_cast<std::size_t>(put);
        }
    }
    void FlushToDisk()
    {
        if (::fsync(fd_) != 0) Fail("cannot flush " + path_);
    }
    void Close()
    {
        const int fd = fd_;
        // Cleared before close is checked, so that the destructor does not close the descriptor
        // again when Fail throws.
        fd_ = -1;
        if (::close(fd) != 0) Fail("cannot close " + path_);
    }

private:
    std::string path_;
    int fd_;
};

}  // namespace

void BaselineCopy(const std::string& input, const std::string& output, std::uint64_t outputBytes)
{
    // make_unique zero-fills the block, so it can be written even after an empty input.
    const auto block = std::make_unique<char[]>(kBlockSize);
    File in(input, O_RDONLY);
    while (in.Read(block.get(), kBlockSize) > 0) {
    }
    in.Close();

    const std::string temporary = output + ".tmp";
    File out(temporary, O_WRONLY | O_CREAT | O_TRUNC);
    // 2,500,000 bytes go out as two blocks of 1,048,576 and one of 402,848; zero leaves an empty
    // file.
    for (std::uint64_t left = outputBytes; left > 0;) {
        const auto size = static_cast<std::size_t>(std::min<std::uint64_t>(left, kBlockSize));
        out.Write(block.get(), size);
        left -= size;
    }
    // A script is put in place only once it is on the disk.
    out.FlushToDisk();
    out.Close();
    if (std::rename(temporary.c_str(), output.c_str()) != 0) Fail("cannot rename " + temporary);
}

}  // namespace bench
