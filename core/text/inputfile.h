#pragma once

#include <cstddef>
#include <string>

namespace quelmora::text {

// A file opened for reading. Only a regular file is taken: a FIFO would block its reader until
// some writer came (for ever, in a program that runs unattended), a device could be read without
// end and a folder holds no text, so each of them is refused at once (FileError NotRegular)
// instead. The file is opened without blocking and checked on the opened descriptor, so a file
// swapped for something else between a look at its name and its opening is refused as well.
// Every reader of the system's files opens them through this.
class InputFile
{
public:
    InputFile() = default;
    // Throws FileError: Missing, NotRegular or Unreadable, naming path.
    static InputFile Open(const std::string& path);
    InputFile(InputFile&& other) noexcept;
    InputFile& operator=(InputFile&& other) noexcept;
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;
    ~InputFile();

    // Reads up to `count` bytes into `into`, fewer only where the file ends; throws FileError
    // (Unreadable) when the system cannot read it.
    size_t Read(char* into, size_t count);
    // The next Read starts at byte `offset`.
    void Seek(long long offset);
    // The length of the file in bytes when it was opened.
    long long Size() const { return m_size; }
    const std::string& Path() const { return m_path; }

private:
    int m_fd = -1;
    long long m_size = 0;
    std::string m_path;
};

// The bytes of a whole file as they stand (no decoding). Throws FileError as InputFile does.
std::string ReadFileBytes(const std::string& path);

} // namespace quelmora::text
