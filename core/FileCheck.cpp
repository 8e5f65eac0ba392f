#include "core/FileCheck.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace files {

namespace {

// Closes a descriptor when it goes out of scope.
struct Descriptor {
    int fd;
    ~Descriptor()
    {
        if (fd >= 0) close(fd);
    }
};

}  // namespace

ReadResult readWhole(const std::string& path, std::size_t maxBytes, std::string& bytes)
{
    bytes.clear();
    // Non-blocking, so opening a FIFO with no writer returns at once; the
    // type is then taken from the open file itself, not from the name.
    const Descriptor file{open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
    if (file.fd < 0) return errno == ENXIO ? ReadResult::NotRegular : ReadResult::Missing;
    struct stat info {};
    if (fstat(file.fd, &info) != 0) return ReadResult::ReadError;
    if (!S_ISREG(info.st_mode)) return ReadResult::NotRegular;
    if (info.st_size < 0 || static_cast<unsigned long long>(info.st_size) > maxBytes) return ReadResult::TooLarge;

    // The size may change under us: read up to one byte past the limit, so
    // a file that grew is refused instead of read for ever.
    bytes.resize(static_cast<std::size_t>(info.st_size));
    std::size_t used = 0;
    for (;;) {
        if (used == bytes.size()) {
            if (used > maxBytes) break;
            bytes.resize(std::min(maxBytes + 1, std::max<std::size_t>(used * 2, 4096)));
        }
        const ssize_t got = read(file.fd, &bytes[used], bytes.size() - used);
        if (got < 0) {
            if (errno == EINTR) continue;
            bytes.clear();
            return ReadResult::ReadError;
        }
        if (got == 0) break;
        used += static_cast<std::size_t>(got);
    }
    if (used > maxBytes) {
        bytes.clear();
        return ReadResult::TooLarge;
    }
    bytes.resize(used);
    return ReadResult::Ok;
}

std::size_t longestLine(const std::string& bytes)
{
    std::size_t longest = 0;
    std::size_t start = 0;
    while (start <= bytes.size()) {
        std::size_t end = bytes.find_first_of("\r\n", start);
        if (end == std::string::npos) end = bytes.size();
        longest = std::max(longest, end - start);
        start = end + 1;
    }
    return longest;
}

std::string describe(ReadResult result, std::size_t maxBytes)
{
    switch (result) {
    case ReadResult::Ok: return {};
    case ReadResult::Missing: return "cannot be opened";
    case ReadResult::NotRegular: return "not a regular file";
    case ReadResult::TooLarge: return "larger than " + std::to_string(maxBytes) + " bytes";
    case ReadResult::ReadError: return "read error";
    }
    return {};
}

}  // namespace files
