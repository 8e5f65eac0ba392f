#pragma once
// Reading a data file whole, safely: only a regular file of at most a given
// size is read. A FIFO, a device (/dev/zero), a directory or a socket is
// refused without blocking, and so is a file that is, or grows, too large.

#include <cstddef>
#include <string>

namespace files {

enum class ReadResult {
    Ok,
    Missing,     // no such file, or it cannot be opened (permissions, a dangling link)
    NotRegular,  // a directory, FIFO, device or socket
    TooLarge,    // more bytes than the limit
    ReadError,   // an I/O error while reading
};

// Reads the regular file at path into bytes (replaced) if it holds at most
// maxBytes. bytes is left empty on every result but Ok.
ReadResult readWhole(const std::string& path, std::size_t maxBytes, std::string& bytes);

// Length of the longest line in bytes, line ends not counted. A line ends
// at '\n' or '\r', so "\r\n" (DOS) and a lone '\r' (classic Mac) end one too.
std::size_t longestLine(const std::string& bytes);

// What went wrong, for a console line after the file's name:
// "not a regular file", "larger than 1048576 bytes", ... Empty for Ok.
std::string describe(ReadResult result, std::size_t maxBytes);

}  // namespace files
