/*
 * Converts block records to and from their 8-byte file form and keeps an open file and its copy in
 * memory in step. Open takes the whole file into m_records, Read and ReadRun answer from there
 * alone, and WriteRun sends the bytes to the descriptor before it changes the copy. A descriptor
 * of -1 means closed.
 */
#include "blockfile.h"

#include "core/platform/files.h"
#include "core/text/fileerror.h"
#include "core/text/inputfile.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <iterator>
#include <new>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quelmora::amodel {

namespace {

// PutRecord and GetRecord copy fields in the machine's own byte order, so another order has to
// stop the build.
static_assert(std::endian::native == std::endian::little, "block files are little-endian");
constexpr size_t RecordBytes = 8;

void PutRecord(char* at, const BlockRecord& r)
{
    // Copied bytewise because the position in a byte buffer need not be aligned for a float.
    std::memcpy(at, &r.Value, 4);
    std::memcpy(at + 4, &r.Colour, 4);
}

BlockRecord GetRecord(const char* at)
{
    BlockRecord r;
    std::memcpy(&r.Value, at, 4);
    std::memcpy(&r.Colour, at + 4, 4);
    return r;
}

[[noreturn]] void Unwritable(const std::string& path)
{
    throw text::FileError(text::FileError::Kind::Unwritable, path, 0);
}

constexpr size_t HugePage = size_t { 2 } << 20;

} // namespace

void* AllocateMirror(size_t bytes)
{
    // malloc may answer a request for 0 bytes with null, which would be taken for exhausted memory
    // below.
    if (bytes == 0)
        bytes = 1;
    void* p = nullptr;
    if (bytes >= HugePage) {
        // The block starts on a 2 MiB boundary so that whole huge pages can back it. The call
        // reports failure by its result, not through p.
        if (::posix_memalign(&p, HugePage, bytes) != 0)
            throw std::bad_alloc();
        // Only advice: where the system gives no huge pages, ordinary ones serve.
        ::madvise(p, bytes, MADV_HUGEPAGE);
        return p;
    }
    p = std::malloc(bytes);
    if (!p)
        throw std::bad_alloc();
    return p;
}

// Serves both branches of AllocateMirror, as memory from posix_memalign is also released with
// free.
void FreeMirror(void* p) { std::free(p); }

std::string BlockBytes(const std::vector<BlockRecord>& records)
{
    std::string bytes(records.size() * RecordBytes, '\0');
    for (size_t i = 0; i < records.size(); ++i)
        PutRecord(bytes.data() + i * RecordBytes, records[i]);
    return bytes;
}

std::vector<BlockRecord> BlockRecordsOf(const std::string& bytes)
{
    // The integer division drops a partial tail: 20 bytes give 2 records.
    std::vector<BlockRecord> records(bytes.size() / RecordBytes);
    for (size_t i = 0; i < records.size(); ++i)
        records[i] = GetRecord(bytes.data() + i * RecordBytes);
    return records;
}

void WriteBlockFile(const std::string& path, const std::vector<BlockRecord>& records)
{
    platform::WriteFileAtomic(path, BlockBytes(records));
}

std::vector<BlockRecord> ReadBlockFile(const std::string& path)
{
    return BlockRecordsOf(text::ReadFileBytes(path));
}

BlockFile::~BlockFile() { Close(); }

void BlockFile::Open(const std::string& path)
{
    // After a failed Open the object is therefore closed, while Path() still gives the earlier
    // name.
    Close();
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        throw text::FileError(text::FileError::Kind::Unreadable, path, 0);
    // Until m_fd is set the destructor knows nothing of this descriptor, so it is closed here.
    const auto fail = [fd, &path] {
        ::close(fd);
        throw text::FileError(text::FileError::Kind::Unreadable, path, 0);
    };
    struct stat st
    {
    };
    if (::fstat(fd, &st) != 0)
        fail();
    // The records are read straight into the mirror: a record in memory is laid out as in the
    // file (little-endian value, then colour), so a large file costs one copy and no more.
    static_assert(sizeof(BlockRecord) == RecordBytes);
    std::vector<BlockRecord, MirrorAllocator<BlockRecord>> records(
        static_cast<size_t>(st.st_size) / RecordBytes);
    auto* bytes = reinterpret_cast<char*>(records.data());
    const size_t wanted = records.size() * RecordBytes;
    size_t done = 0;
    while (done < wanted) {
        // One call may deliver fewer bytes than asked for, so the loop goes on from done until all
        // are in or the file ends.
        const ssize_t n = ::pread(fd, bytes + done, wanted - done, static_cast<off_t>(done));
        if (n < 0)
            fail();
        if (n == 0)
            break;
        done += static_cast<size_t>(n);
    }
    // A file that shrank while it was read keeps the whole records it still had.
    records.resize(done / RecordBytes);
    // The members change only after the reading has succeeded.
    m_fd = fd;
    m_path = path;
    m_records = std::move(records);
}

void BlockFile::Close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    // The memory goes with the file: a large mirror is not kept until the next Open.
    std::vector<BlockRecord, MirrorAllocator<BlockRecord>>().swap(m_records);
}

std::vector<BlockRecord> BlockFile::ReadRun(int64_t first, int64_t count) const
{
    // A negative count gives an empty result.
    std::vector<BlockRecord> out(static_cast<size_t>(std::max<int64_t>(count, 0)));
    for (size_t k = 0; k < out.size(); ++k)
        out[k] = Read(first + static_cast<int64_t>(k));
    return out;
}

void BlockFile::Write(int64_t number, const BlockRecord& record) { WriteRun(number, { record }); }

void BlockFile::WriteRun(int64_t first, const std::vector<BlockRecord>& records)
{
    // Tested before the empty run, so a closed file throws even when there is nothing to write.
    if (m_fd < 0 || first < 1)
        Unwritable(m_path);
    if (records.empty())
        return;
    const std::string bytes = BlockBytes(records);
    // Record 1 starts at byte 0, record 4 at byte 24.
    const auto offset = static_cast<off_t>((first - 1) * static_cast<int64_t>(RecordBytes));
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pwrite(
            m_fd, bytes.data() + done, bytes.size() - done, offset + static_cast<off_t>(done));
        // A result of 0 counts as failure too; otherwise the loop might never advance.
        if (n <= 0)
            Unwritable(m_path);
        done += static_cast<size_t>(n);
    }
    // With 3 records held, writing 2 from number 6 gives last = 7. Records 4 and 5 become zeros in
    // memory, as the gap in the file reads.
    const auto last = static_cast<size_t>(first - 1) + records.size();
    if (m_records.size() < last)
        m_records.resize(last);
    std::copy(records.begin(), records.end(), m_records.begin() + (first - 1));
}

} // namespace quelmora::amodel
