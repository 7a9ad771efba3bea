#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>

namespace fnd {

// Writes the bytes to `path` the way Foundation's atomic writes do: into a
// new file beside it, flushed to the disk, then renamed over the old one, so
// that a reader sees either the old contents or the new, never a mix. On any
// failure (no such directory, a short write, a failed sync, close or rename)
// the old file is left exactly as it was, the temporary file is removed and
// the answer is false.
bool writeFileAtomically(const std::string& path, const void* bytes, size_t size);
// The same, creating the file's directory first when it is missing.
bool writeFileAtomicallyCreatingDirectory(const std::string& path, const void* bytes, size_t size);

// The system calls the atomic writer goes through. Tests replace them to make
// one of them fail; `resetFileSystemCalls` puts the real ones back.
struct FileSystemCalls {
    ssize_t (*write)(int fd, const void* bytes, size_t size);
    int (*fsync)(int fd);
    int (*close)(int fd);
    int (*rename)(const char* from, const char* to);
};
FileSystemCalls& fileSystemCalls();
void resetFileSystemCalls();

}  // namespace fnd
