#pragma once

// Binary files of 8-byte block records: a single-precision value, then a 32-bit RGB colour
// (red in the low byte), little-endian, no header. The areal model's grid results "dd" + layer +
// ".bin" and the radial grid's parameter files and their working copies are such files.
//
// A BlockFile keeps the file open for reading and writing between calls and mirrors its records
// in memory, so that a redraw reading every record costs no system call per record; every write
// goes to the file at once as well as to the mirror. Nobody else writes a file while a BlockFile
// has it open (whoever replaces it closes it first).

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace quelmora::amodel {

struct BlockRecord
{
    float Value = 0.0f;
    uint32_t Colour = 0;
    bool operator==(const BlockRecord&) const = default;
};

// Storage of a file's mirror: large blocks of memory are asked for in huge pages, so that
// taking in a file of many megabytes costs a few page faults instead of thousands.
template <class T> struct MirrorAllocator
{
    using value_type = T;
    MirrorAllocator() = default;
    template <class U> MirrorAllocator(const MirrorAllocator<U>&) { }
    T* allocate(size_t n);
    void deallocate(T* p, size_t n);
    template <class U> bool operator==(const MirrorAllocator<U>&) const { return true; }
};
void* AllocateMirror(size_t bytes);
void FreeMirror(void* p);
template <class T> T* MirrorAllocator<T>::allocate(size_t n)
{
    return static_cast<T*>(AllocateMirror(n * sizeof(T)));
}
template <class T> void MirrorAllocator<T>::deallocate(T* p, size_t) { FreeMirror(p); }

class BlockFile
{
public:
    BlockFile() = default;
    ~BlockFile();
    BlockFile(const BlockFile&) = delete;
    BlockFile& operator=(const BlockFile&) = delete;

    // Opens (creating it when absent) for reading and writing. Throws text::FileError.
    void Open(const std::string& path);
    void Close();
    bool IsOpen() const { return m_fd >= 0; }
    const std::string& Path() const { return m_path; }

    // Whole records in the file (a trailing partial record does not count).
    int64_t RecordCount() const { return static_cast<int64_t>(m_records.size()); }
    // Record `number`, counted from 1. A record past the end of the file, or any record of a
    // closed file, reads as value 0 and colour 0.
    BlockRecord Read(int64_t number) const
    {
        return number >= 1 && number <= RecordCount() ? m_records[static_cast<size_t>(number - 1)]
                                                      : BlockRecord {};
    }
    // The records first .. first + count - 1 in one go (a whole layer); records past the end
    // read as in Read.
    std::vector<BlockRecord> ReadRun(int64_t first, int64_t count) const;
    // Writes record `number` (from 1); writing past the end extends the file (records between
    // read as zeros). Throws text::FileError when the file cannot be written.
    void Write(int64_t number, const BlockRecord& record);
    // Writes the records first .. first + count - 1 in one go.
    void WriteRun(int64_t first, const std::vector<BlockRecord>& records);

private:
    int m_fd = -1;
    std::string m_path;
    std::vector<BlockRecord, MirrorAllocator<BlockRecord>> m_records;
};

// The bytes of records as a file holds them, and back (a trailing partial record is dropped).
std::string BlockBytes(const std::vector<BlockRecord>& records);
std::vector<BlockRecord> BlockRecordsOf(const std::string& bytes);

// Writes a whole file of records through a temporary file. Throws text::FileError.
void WriteBlockFile(const std::string& path, const std::vector<BlockRecord>& records);
// The records of a whole file; a missing file throws text::FileError.
std::vector<BlockRecord> ReadBlockFile(const std::string& path);

} // namespace quelmora::amodel
