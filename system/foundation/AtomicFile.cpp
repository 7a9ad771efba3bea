#include "system/foundation/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace fnd {

namespace {

FileSystemCalls realCalls() {
    return {&::write, &::fsync, &::close, &::rename};
}

FileSystemCalls calls = realCalls();

// Writes everything, going on after partial writes and interruptions.
bool writeAll(int fd, const char* bytes, size_t size) {
    while (size > 0) {
        const ssize_t n = calls.write(fd, bytes, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) return false;
        bytes += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

std::string directoryOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

void syncDirectory(const std::string& directory) {
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    // The rename is already done; a directory that cannot be synced still
    // holds the new file, so this stays best effort.
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

FileSystemCalls& fileSystemCalls() {
    return calls;
}

void resetFileSystemCalls() {
    calls = realCalls();
}

bool writeFileAtomically(const std::string& path, const void* bytes, size_t size) {
    if (path.empty() || path.back() == '/') return false;

    // The temporary file lives in the target's directory so that the rename
    // stays inside one file system.
    const auto slash = path.find_last_of('/');
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::string prefix = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    std::string temporary = prefix + "." + base + ".XXXXXX";
    std::vector<char> name(temporary.begin(), temporary.end());
    name.push_back('\0');
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return false;
    temporary = name.data();

    // Keep the mode of the file being replaced; a new file gets the usual one.
    struct stat old {};
    const mode_t mode = ::stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644;
    ::fchmod(fd, mode);

    bool ok = writeAll(fd, static_cast<const char*>(bytes), size);
    ok = ok && calls.fsync(fd) == 0;
    // close is called whatever happened before, and its failure counts: some
    // file systems report write errors only there.
    ok = (calls.close(fd) == 0) && ok;
    ok = ok && calls.rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) {
        ::unlink(temporary.c_str());
        return false;
    }
    syncDirectory(directoryOf(path));
    return true;
}

bool writeFileAtomicallyCreatingDirectory(const std::string& path, const void* bytes, size_t size) {
    std::error_code ignored;  // a directory that cannot be made fails the write itself
    const std::filesystem::path directory = std::filesystem::path(path).parent_path();
    if (!directory.empty()) std::filesystem::create_directories(directory, ignored);
    return writeFileAtomically(path, bytes, size);
}

}  // namespace fnd
