#pragma once

#include <filesystem>
#include <string>

namespace test {

// A fresh directory under the system temporary directory, removed with
// everything in it when the object goes away.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // The directory as a string that ends with '/'.
    std::string str() const { return path_.string() + "/"; }
    // Writes `bytes` to `name` inside the directory and answers its full path.
    std::string write(const std::string& name, const std::string& bytes) const;

private:
    std::filesystem::path path_;
};

// Path of a file under tests/fixtures in the source tree.
std::string fixturePath(const std::string& relative);

}  // namespace test
