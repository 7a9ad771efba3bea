/*
 * Checks that an atomic write either replaces a file completely or leaves the old one byte for
 * byte, with no temporary file beside it. Failures come from two sources: a table of system calls
 * in which one entry at a time is replaced, and a real file-size limit on the process. Each test
 * has a directory of its own, so counting the entries there is enough to reveal leftovers.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "system/foundation/AtomicFile.h"
#include "tests/support/TempDir.h"

namespace {

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

size_t entriesIn(const std::filesystem::path& directory) {
    size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(directory)) {
        ++count;
    }
    return count;
}

class AtomicFileTest : public ::testing::Test {
protected:
    // The call table is shared by the whole process. Putting it back here also covers a test that
    // an ASSERT ended early, whose failing call would otherwise reach the next test.
    void TearDown() override { fnd::resetFileSystemCalls(); }

    test::TempDir dir;
};

TEST_F(AtomicFileTest, ReplacesTheFileAndLeavesNothingBeside) {
    const std::string path = dir.write("save.plist", "old contents");
    const std::string text = "new";
    ASSERT_TRUE(fnd::writeFileAtomically(path, text.data(), text.size()));
    EXPECT_EQ(readAll(path), "new");
    EXPECT_EQ(entriesIn(dir.path()), 1u);
}

TEST_F(AtomicFileTest, KeepsTheModeOfTheReplacedFile) {
    const std::string path = dir.write("shared.txt", "x");
    // 0640 is neither the usual 0644 of a new file nor the 0600 of a typical temporary one, so a
    // mode that was not carried over shows up.
    std::filesystem::permissions(path, std::filesystem::perms(0640));
    ASSERT_TRUE(fnd::writeFileAtomically(path, "y", 1));
    EXPECT_EQ(std::filesystem::status(path).permissions(), std::filesystem::perms(0640));
}

TEST_F(AtomicFileTest, MissingDirectoryFailsAndCreatesNothing) {
    const std::string path = dir.str() + "missing/save.plist";
    EXPECT_FALSE(fnd::writeFileAtomically(path, "x", 1));
    EXPECT_FALSE(std::filesystem::exists(dir.str() + "missing"));
}

// Each system call of the write can fail; in every case the old file must be
// left byte for byte and the temporary file removed.
struct Failure {
    // Also becomes part of the test's name, so it has to be unique and made of letters and digits.
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    void (*install)(fnd::FileSystemCalls&);
};

const Failure failures[] = {
    {"WriteError",
     [](fnd::FileSystemCalls& c) {
         c.write = [](int, const void*, size_t) -> ssize_t {
             errno = ENOSPC;
             return -1;
         };
     }},
    {"ShortWriteThenError",
     [](fnd::FileSystemCalls& c) {
         // The counter is static because the replacement cannot capture it, and installing resets
         // it. Of the 4096 bytes, the first call really writes 2048 and the second fails, which
         // leaves a half-written temporary file to clean up.
         static int calls;
         calls = 0;
         c.write = [](int fd, const void* bytes, size_t size) -> ssize_t {
             if (calls++ == 0) return ::write(fd, bytes, size / 2);
             errno = EIO;
             return -1;
         };
     }},
    {"WriteOfNothing",
     [](fnd::FileSystemCalls& c) {
         // Neither an error nor progress: a loop that just tried again would never end.
         c.write = [](int, const void*, size_t) -> ssize_t { return 0; };
     }},
    {"SyncError",
     [](fnd::FileSystemCalls& c) {
         c.fsync = [](int) {
             errno = EIO;
             return -1;
         };
     }},
    {"CloseError",
     [](fnd::FileSystemCalls& c) {
         // Closes the descriptor for real before reporting the error, so the test does not leak
         // it.
         c.close = [](int fd) {
             ::close(fd);
             errno = EIO;
             return -1;
         };
     }},
    {"RenameError",
     [](fnd::FileSystemCalls& c) {
         c.rename = [](const char*, const char*) {
             errno = EXDEV;
             return -1;
         };
     }},
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of Failure; without
// it a failing case would be shown as raw bytes.
void PrintTo(const Failure& failure, std::ostream* out) {
    *out << failure.name;
}

class AtomicFileFailureTest : public AtomicFileTest,
                              public ::testing::WithParamInterface<Failure> {};

TEST_P(AtomicFileFailureTest, LeavesTheOldFileWhole) {
    const std::string old = "<plist>the player's progress</plist>";
    const std::string path = dir.write("slot_1.plist", old);
    // Installed after the old file has been written and just before the call under test.
    GetParam().install(fnd::fileSystemCalls());
    const std::string replacement(4096, 'n');
    EXPECT_FALSE(fnd::writeFileAtomically(path, replacement.data(), replacement.size()));
    fnd::resetFileSystemCalls();
    EXPECT_EQ(readAll(path), old);
    EXPECT_EQ(entriesIn(dir.path()), 1u);
}

INSTANTIATE_TEST_SUITE_P(EachCall, AtomicFileFailureTest, ::testing::ValuesIn(failures),
                         [](const auto& info) { return std::string(info.param.name); });

// A real short write: the file-size limit stops the write half way.
TEST_F(AtomicFileTest, FileSizeLimitFailsTheWrite) {
    const std::string old = "small";
    const std::string path = dir.write("big.bin", old);
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default this signal ends the process when the limit is passed. While it is ignored, the
    // write returns an error instead.
    auto previous = signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved;
    // Just the soft limit is lowered, so it can be raised again without privileges. The 8192 bytes
    // cannot fit under 1024.
    limited.rlim_cur = 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    const std::string replacement(8192, 'z');
    const bool written = fnd::writeFileAtomically(path, replacement.data(), replacement.size());
    // Limit and signal are put back before the checks, so that their output is not subject to the
    // limit.
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, previous);
    EXPECT_FALSE(written);
    EXPECT_EQ(readAll(path), old);
    EXPECT_EQ(entriesIn(dir.path()), 1u);
}

}  // namespace
