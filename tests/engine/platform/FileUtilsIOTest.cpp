/*
 * Exercises the blocking calls of the file-utilities singleton against real files in temporary
 * directories. Plain reads, writes, listings and renames check both the return value and what is
 * left on disk. Failure cases are forced in two ways: by swapping entries in the table from
 * fnd::fileSystemCalls(), and by building a zip archive and then overwriting fields in its
 * headers. The swapped calls stay in force until fnd::resetFileSystemCalls() runs, so a test
 * resets them before it inspects the disk.
 */
#include <gtest/gtest.h>
#include <minizip/zip.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "system/foundation/AtomicFile.h"
#include "tests/engine/platform/FileUtilsFixture.h"
#include "tests/support/LargestAllocation.h"

namespace {

using engine::Data;
using Status = engine::FileUtils::Status;
using Paths = std::vector<std::string>;

class FileUtilsIOTest : public test::FileUtilsTest {
protected:
    // The call table is reached through free functions, not through this object, so a replacement
    // would outlive the test that installed it. Resetting here also covers a test that stops
    // early.
    void TearDown() override {
        fnd::resetFileSystemCalls();
        test::FileUtilsTest::TearDown();
    }

    // The length comes from size() rather than a terminator, so zero bytes inside the text count.
    Data dataOf(const std::string& text) {
        Data data;
        data.copy(reinterpret_cast<const unsigned char*>(text.data()),
                  static_cast<int64_t>(text.size()));
        return data;
    }
};

TEST_F(FileUtilsIOTest, ReadsWholeFiles) {
    // The explicit length keeps the embedded zero: the four bytes are 'a', 0, 'b' and 0xFF.
    // Without it the string would end after 'a'.
    const std::string binary("a\0b\xFF", 4);
    bundle.write("bin.dat", binary);
    bundle.write("empty.txt", "");
    bundle.write("dir/inner", "x");

    EXPECT_EQ(utils->getStringFromFile("bin.dat"), binary);
    const Data data = utils->getDataFromFile("bin.dat");
    ASSERT_EQ(data.getSize(), 4);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(data.getBytes()), 4), binary);

    // An empty file is a successful read, while an empty name counts as not found. Only the status
    // tells these apart, because the text is empty in both cases.
    const struct {
        const char* name;
        Status status;
    } cases[] = {
        {"bin.dat", Status::OK},         {"empty.txt", Status::OK},
        {"dir", Status::NotRegularFile}, {"missing.txt", Status::NotFound},
        {"", Status::NotFound},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = "stale";
        engine::ResizableBufferAdapter<std::string> buffer(&text);
        EXPECT_EQ(utils->readFileContents(c.name, buffer), c.status);
    }
    EXPECT_EQ(utils->getStringFromFile("empty.txt"), "");
    // Empty contents come back as a null Data, so isNull() alone does not mean that the file is
    // missing.
    EXPECT_TRUE(utils->getDataFromFile("empty.txt").isNull());
    EXPECT_EQ(utils->getStringFromFile("dir"), "");
}

TEST_F(FileUtilsIOTest, WritesReplaceFilesWhole) {
    // The directory string is joined straight to file names, so it has to end with a slash.
    const std::string path = writable.str() + "note.txt";
    EXPECT_TRUE(utils->writeStringToFile("first", path));
    EXPECT_EQ(test::readFile(path), "first");
    EXPECT_TRUE(utils->writeDataToFile(dataOf("second"), path));
    EXPECT_EQ(test::readFile(path), "second");
    // Writing a null Data succeeds and replaces the six bytes of "second" with a file of zero
    // bytes; it neither removes the file nor keeps the old contents.
    EXPECT_TRUE(utils->writeDataToFile(Data(), path));
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(std::filesystem::file_size(path), 0u);
    // A write does not create missing parent directories, and the failed attempt leaves none
    // behind.
    EXPECT_FALSE(utils->writeStringToFile("x", writable.str() + "no/such/dir.txt"));
    EXPECT_FALSE(std::filesystem::exists(writable.str() + "no"));
}

TEST_F(FileUtilsIOTest, FailedWritesLeaveTheOldFile) {
    const std::string path = writable.write("slot_1.plist", "old progress");
    auto& calls = fnd::fileSystemCalls();
    calls.write = [](int fd, const void* bytes, size_t size) -> ssize_t {
        // One short write, then the disk is full.
        static bool first = true;
        // The size check keeps the short count above zero. If the 12 bytes of "new progress"
        // arrive in one call, 6 are written, and the attempt to write the rest meets ENOSPC.
        if (first && size > 1) {
            first = false;
            return ::write(fd, bytes, size / 2);
        }
        errno = ENOSPC;
        return -1;
    };
    EXPECT_FALSE(utils->writeStringToFile("new progress", path));
    fnd::resetFileSystemCalls();
    // The descriptor is really closed before the error is reported, so the test leaks none. A
    // close can be the first call to report a failed write, so its result has to count as part of
    // the write.
    calls.close = [](int fd) {
        ::close(fd);
        errno = EIO;
        return -1;
    };
    EXPECT_FALSE(utils->writeDataToFile(dataOf("new progress"), path));
    // The failing close is still installed here, so the property-list writer is held to the same
    // rule.
    engine::ValueMap map{{"gold", engine::Value(5)}};
    EXPECT_FALSE(utils->writeValueMapToFile(map, path));
    fnd::resetFileSystemCalls();
    EXPECT_EQ(test::readFile(path), "old progress");
    // Exactly one entry means that no partial or temporary file stays beside the old one. The
    // iterator skips "." and "..", so they do not add to the count.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(writable.path()),
                            std::filesystem::directory_iterator()),
              1);
}

TEST_F(FileUtilsIOTest, SizesAndExtensions) {
    bundle.write("five.txt", "12345");
    EXPECT_EQ(utils->getFileSize("five.txt"), 5);
    // A relative name that resolves to nothing gives 0, the same as an empty file, while a missing
    // absolute path gives -1.
    EXPECT_EQ(utils->getFileSize("missing.txt"), 0);
    EXPECT_EQ(utils->getFileSize("/no/such/file"), -1);
    EXPECT_TRUE(utils->isFileExist("five.txt"));
    EXPECT_FALSE(utils->isFileExist("six.txt"));
    EXPECT_TRUE(utils->isFileExist(bundle.str()));  // a directory counts

    // The extension runs from the last dot of the whole string and is lower-cased. "x.tar.GZ"
    // therefore gives ".gz", and a dot in a folder name counts when the file name has none.
    const struct {
        const char* path;
        const char* extension;
    } cases[] = {
        {"a/b.PNG", ".png"},
        {"noext", ""},
        {"dir.v2/file", ".v2/file"},
        {"x.tar.GZ", ".gz"},
    };
    for (const auto& c : cases) EXPECT_EQ(utils->getFileExtension(c.path), c.extension) << c.path;
}

TEST_F(FileUtilsIOTest, DirectoriesAreCreatedListedRenamedAndRemoved) {
    const std::string base = writable.str();
    EXPECT_TRUE(utils->createDirectory(base + "saves/deep/er"));
    EXPECT_TRUE(utils->isDirectoryExist(base + "saves/deep/er"));
    // Creating a directory that already exists counts as success.
    EXPECT_TRUE(utils->createDirectory(base + "saves"));
    writable.write("saves/a.plist", "a");
    writable.write("saves/b.plist", "b");

    // The plain listing stays at one level, includes "." and "..", and marks directories with a
    // trailing slash. It is sorted here so that the check does not depend on directory order.
    Paths listed = utils->listFiles(base + "saves");
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, (Paths{base + "saves/../", base + "saves/./", base + "saves/a.plist",
                             base + "saves/b.plist", base + "saves/deep/"}));

    writable.write("saves/deep/er/c.plist", "c");
    // Only directories and regular files are listed: not a pipe.
    ASSERT_EQ(::mkfifo((base + "saves/deep/pipe").c_str(), 0600), 0);
    Paths all;
    utils->listFilesRecursively(base + "saves/", &all);
    // An absent path gets the index all.size(), so it fails the check when it stands on the left
    // of EXPECT_LT.
    const auto at = [&](const std::string& p) {
        return std::find(all.begin(), all.end(), base + p) - all.begin();
    };
    // The five are a.plist, b.plist, deep/, deep/er/ and c.plist. Unlike the plain listing, this
    // one leaves out "." and "..".
    EXPECT_EQ(all.size(), 5u);
    // Each directory comes right before what it holds.
    EXPECT_LT(at("saves/deep/"), at("saves/deep/er/"));
    EXPECT_LT(at("saves/deep/er/"), at("saves/deep/er/c.plist"));
    EXPECT_TRUE(utils->listFiles(base + "nothing").empty());

    // The folder is joined to the names as it is.
    EXPECT_TRUE(utils->renameFile(base + "saves/", "a.plist", "z.plist"));
    EXPECT_TRUE(std::filesystem::exists(base + "saves/z.plist"));
    EXPECT_TRUE(utils->renameFile(base + "saves", "/z.plist", "/y.plist"));
    EXPECT_TRUE(std::filesystem::exists(base + "saves/y.plist"));
    EXPECT_FALSE(utils->renameFile(base + "saves/none", base + "saves/other"));
    EXPECT_TRUE(utils->removeFile(base + "saves/y.plist"));
    EXPECT_FALSE(utils->removeFile(base + "saves/y.plist"));

    // The directory still holds nested directories, a file and the pipe, so removal has to be
    // recursive.
    EXPECT_TRUE(utils->removeDirectory(base + "saves"));
    EXPECT_FALSE(std::filesystem::exists(base + "saves"));
    EXPECT_FALSE(utils->removeDirectory(""));
}

// Builds an archive with one member per (name, contents) pair.
std::string makeZip(const std::string& path,
                    const std::vector<std::pair<std::string, std::string>>& members) {
    // The create mode replaces an existing archive at this path, so a test can rebuild the same
    // file without keeping earlier patches.
    zipFile zip = zipOpen(path.c_str(), APPEND_STATUS_CREATE);
    EXPECT_NE(zip, nullptr);
    for (const auto& [name, contents] : members) {
        zip_fileinfo info{};
        EXPECT_EQ(zipOpenNewFileInZip(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                      Z_DEFLATED, Z_DEFAULT_COMPRESSION),
                  ZIP_OK);
        zipWriteInFileInZip(zip, contents.data(), static_cast<unsigned>(contents.size()));
        zipCloseFileInZip(zip);
    }
    zipClose(zip, nullptr);
    return path;
}

// Rewrites a 32-bit field of the first member in both of its headers: the
// local one (at localOffset) and the central-directory one (at
// centralOffset), so that the archive stays consistent.
void patchMember(const std::string& path, size_t localOffset, size_t centralOffset,
                 uint32_t value) {
    std::string bytes = test::readFile(path);
    // The search takes the first signature of each kind, which belongs to the first member as long
    // as nothing earlier in the file contains those bytes.
    const size_t local = bytes.find("PK\x03\x04");
    const size_t central = bytes.find("PK\x01\x02");
    ASSERT_NE(local, std::string::npos);
    ASSERT_NE(central, std::string::npos);
    // Zip fields are little-endian, so the lowest byte goes first: 5000 is 0x1388 and is stored as
    // 88 13 00 00.
    for (int i = 0; i < 4; ++i) {
        bytes[local + localOffset + i] = static_cast<char>(value >> (8 * i));
        bytes[central + centralOffset + i] = static_cast<char>(value >> (8 * i));
    }
    // The temporary stream is closed at the end of this statement, so the patched bytes are on
    // disk before the caller opens the archive.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

TEST_F(FileUtilsIOTest, ReadsZipMembers) {
    const std::string contents = "level data, level data, level data";
    const std::string zip = makeZip(writable.str() + "pack.zip", {{"maps/w1.tmx", contents}});
    ssize_t size = -1;
    unsigned char* bytes = utils->readFileFromZip(zip, "maps/w1.tmx", &size);
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), static_cast<size_t>(size)), contents);
    // The buffer belongs to the caller and is released with free, not delete[].
    std::free(bytes);

    for (const auto& [archive, member] : std::vector<std::pair<std::string, std::string>>{
             {zip, "missing"}, {writable.str() + "none.zip", "maps/w1.tmx"}, {"", "x"}}) {
        // A size other than 0 is set first, so the check below proves that a failed read resets
        // it.
        size = -1;
        EXPECT_EQ(utils->readFileFromZip(archive, member, &size), nullptr);
        EXPECT_EQ(size, 0);
    }
}

TEST_F(FileUtilsIOTest, ZipMemberThatComesUpShortFails) {
    const std::string contents(1000, 'q');
    const std::string zip = makeZip(writable.str() + "short.zip", {{"m", contents}});
    // The directory claims more bytes than the member holds.
    patchMember(zip, 22, 24, 5000);  // uncompressed size
    ssize_t size = -1;
    EXPECT_EQ(utils->readFileFromZip(zip, "m", &size), nullptr);
    EXPECT_EQ(size, 0);
}

TEST_F(FileUtilsIOTest, ZipMemberWithAWrongChecksumFails) {
    const std::string zip = makeZip(writable.str() + "crc.zip", {{"m", "payload"}});
    // The payload still unpacks to its full length, so only the checksum comparison can reject it.
    // The central header holds the same field two bytes later than the local one.
    patchMember(zip, 14, 16, 0x12345678);  // CRC-32
    ssize_t size = -1;
    EXPECT_EQ(utils->readFileFromZip(zip, "m", &size), nullptr);
    EXPECT_EQ(size, 0);
}

TEST_F(FileUtilsIOTest, ZipMemberWithAnImpossibleSizeIsRefusedBeforeAllocating) {
    const std::string contents(1000, 'q');
    // The first value claims 3.75 GiB for a member that really holds 1000 bytes; the second claims
    // nearly 2 GiB of packed data in a tiny file.
    const struct {
        const char* name;
        size_t localOffset;
        size_t centralOffset;
        uint32_t value;
    } cases[] = {
        {"uncompressed size beyond deflate's ratio", 22, 24, 0xF0000000u},
        {"compressed size beyond the archive", 18, 20, 0x7FFFFFFFu},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string zip = makeZip(writable.str() + "huge.zip", {{"m", contents}});
        patchMember(zip, c.localOffset, c.centralOffset, c.value);
        ssize_t size = -1;
        test::LargestAllocation allocations;
        // Measuring starts after the archive is built and patched, so those allocations do not
        // count.
        allocations.start();
        EXPECT_EQ(utils->readFileFromZip(zip, "m", &size), nullptr);
        const size_t largest = allocations.stop();
        EXPECT_EQ(size, 0);
        // The 1 MiB bound is checked only where allocations can be measured; the refusal itself is
        // checked in either case.
        if (test::LargestAllocation::available()) {
            EXPECT_LT(largest, size_t{1} << 20);
        }
    }
}

}  // namespace
