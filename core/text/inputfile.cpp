/*
 * Owns a POSIX descriptor on a regular file and turns failures to open, read or seek into
 * FileError. Open checks the very descriptor it will hand out; Read and Seek then share that
 * descriptor's file position. ReadFileBytes runs Open and then Read in blocks to gather a whole
 * file.
 */
#include "inputfile.h"

#include "fileerror.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace quelmora::text {

InputFile InputFile::Open(const std::string& path)
{
    using K = FileError::Kind;
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        // errno is saved first, since the stat below may overwrite it.
        const int error = errno;
        struct stat st
        {
        };
        const bool exists = ::stat(path.c_str(), &st) == 0;
        if (exists && !S_ISREG(st.st_mode))
            throw FileError(K::NotRegular, path, 0);
        // EACCES also arises where a folder on the path may not be searched; stat fails there too,
        // yet the file counts as unreadable, not missing.
        throw FileError(exists || error == EACCES ? K::Unreadable : K::Missing, path, 0);
    }
    // From here the object owns the descriptor, so each throw below closes it through the
    // destructor.
    InputFile file;
    file.m_fd = fd;
    file.m_path = path;
    struct stat st
    {
    };
    if (::fstat(fd, &st) != 0)
        throw FileError(K::Unreadable, path, 0);
    if (!S_ISREG(st.st_mode))
        throw FileError(K::NotRegular, path, 0);
    // A regular file never blocks; reads go on as on any descriptor.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags == -1 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == -1)
        throw FileError(K::Unreadable, path, 0);
    file.m_size = static_cast<long long>(st.st_size);
    return file;
}

// The other is left with -1, so its destructor does not close the descriptor a second time.
InputFile::InputFile(InputFile&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1))
    , m_size(other.m_size)
    , m_path(std::move(other.m_path))
{ }

InputFile& InputFile::operator=(InputFile&& other) noexcept
{
    if (this != &other) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = std::exchange(other.m_fd, -1);
        m_size = other.m_size;
        m_path = std::move(other.m_path);
    }
    return *this;
}

InputFile::~InputFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

size_t InputFile::Read(char* into, size_t count)
{
    size_t done = 0;
    // read may return less than asked before the end of the file; only 0 means the end.
    while (done < count) {
        const ssize_t got = ::read(m_fd, into + done, count - done);
        if (got == 0)
            break;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            throw FileError(FileError::Kind::Unreadable, m_path, 0);
        }
        done += static_cast<size_t>(got);
    }
    return done;
}

void InputFile::Seek(long long offset)
{
    if (::lseek(m_fd, static_cast<off_t>(offset), SEEK_SET) < 0)
        throw FileError(FileError::Kind::Unreadable, m_path, 0);
}

std::string ReadFileBytes(const std::string& path)
{
    InputFile file = InputFile::Open(path);
    std::string bytes;
    constexpr size_t Block = 1 << 16;
    for (;;) {
        const size_t from = bytes.size();
        bytes.resize(from + Block);
        const size_t got = file.Read(bytes.data() + from, Block);
        bytes.resize(from + got);
        // A short block marks the end: a file of exactly 65536 bytes takes a second round that
        // reads 0.
        if (got < Block)
            return bytes;
    }
}

} // namespace quelmora::text
