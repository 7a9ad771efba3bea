#pragma once

#include <string>

namespace fnd {

// The file-system questions Foundation's shared file manager answers.
class FileManager {
public:
    static FileManager& defaultManager();

    // True when something exists at the path (a file or a directory; a
    // symbolic link counts by what it points to). `isDirectory`, when given,
    // tells which.
    bool fileExistsAtPath(const std::string& path, bool* isDirectory = nullptr) const;

    // Creates the directory, and with `intermediates` every missing parent.
    // True when the directory exists afterwards.
    bool createDirectoryAtPath(const std::string& path, bool intermediates) const;
};

}  // namespace fnd
