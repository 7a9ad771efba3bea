/*
 * Answers existence questions with stat and creates directories without throwing.
 */
#include "system/foundation/FileManager.h"

#include <sys/stat.h>

#include <filesystem>

namespace fnd {

FileManager& FileManager::defaultManager() {
    static FileManager manager;
    return manager;
}

bool FileManager::fileExistsAtPath(const std::string& path, bool* isDirectory) const {
    struct stat info {};
    // On this path *isDirectory keeps whatever the caller put there.
    if (path.empty() || ::stat(path.c_str(), &info) != 0) return false;
    if (isDirectory != nullptr) *isDirectory = S_ISDIR(info.st_mode);
    return true;
}

bool FileManager::createDirectoryAtPath(const std::string& path, bool intermediates) const {
    if (path.empty()) return false;
    std::error_code error;
    if (intermediates) {
        std::filesystem::create_directories(path, error);
    } else {
        std::filesystem::create_directory(path, error);
    }
    if (error) return false;
    bool isDirectory = false;
    // Finding the directory already there is no error, so the answer rests on what exists now
    // rather than on who made it.
    return fileExistsAtPath(path, &isDirectory) && isDirectory;
}

}  // namespace fnd
