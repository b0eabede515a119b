// Only regular files are read: a FIFO, a device or a folder where a file is to be read is refused
// at once by every way of reading a file.
#include "core/text/fileerror.h"
#include "core/text/freeformat.h"
#include "core/text/inputfile.h"
#include "tests/support/fifo.h"
#include "tests/support/tempfolder.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace quelmora::text {
namespace {

using testing::TempFolder;

// The file error with which `read` refuses path; "read" when it reads.
std::string Refusal(const std::function<void(const std::string&)>& read, const std::string& path)
{
    try {
        read(path);
        return "read";
    } catch (const FileError& e) {
        return e.Message(true);
    }
}

TEST(InputFile, OnlyRegularFilesAreRead)
{
    TempFolder folder;
    const std::string fifo = folder.path() + "pump.oat";
    const testing::Fifo made(fifo);
    ASSERT_TRUE(made.Made());
    const std::string dir = folder.path() + "observ.at";
    std::filesystem::create_directory(dir);
    const std::string regular = folder.path() + "q.at";
    folder.Write("q.at", " 100  0\r\n");
    std::filesystem::create_symlink(regular, folder.path() + "link.at");

    const std::pair<const char*, std::function<void(const std::string&)>> readers[] = {
        { "item reader", [](const std::string& p) { FreeFormatReader::Open(p).ReadSingle(); } },
        { "whole text", [](const std::string& p) { ReadTextFile(p); } },
        { "bytes", [](const std::string& p) { ReadFileBytes(p); } },
    };
    for (const auto& [name, read] : readers) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Refusal(read, fifo), fifo + ": not a regular file");
        EXPECT_EQ(Refusal(read, dir), dir + ": not a regular file");
        EXPECT_EQ(Refusal(read, "/dev/null"), "/dev/null: not a regular file");
        EXPECT_EQ(
            Refusal(read, folder.path() + "none.at"), folder.path() + "none.at: file not found");
        EXPECT_EQ(Refusal(read, regular), "read");
        EXPECT_EQ(Refusal(read, folder.path() + "link.at"), "read");
    }
    EXPECT_EQ(FileError(FileError::Kind::NotRegular, fifo, 0).Message(false),
        fifo + ": не является обычным файлом");
}

} // namespace
} // namespace quelmora::text
