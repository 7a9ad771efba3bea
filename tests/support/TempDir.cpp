/*
 * Creates, fills and removes a scratch directory for a test, and finds fixtures in the source
 * tree.
 */
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include "system/foundation/SourceTree.h"

namespace test {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "velmora-test-XXXXXX").string();
    // mkdtemp writes the unique letters over the X's in place, so `pattern` then holds the real
    // name.
    if (mkdtemp(pattern.data()) == nullptr) {
        ADD_FAILURE() << "cannot create a temporary directory";
    }
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::write(const std::string& name, const std::string& bytes) const {
    const auto full = path_ / name;
    // Lets `name` hold subdirectories, such as "a/b.txt".
    std::filesystem::create_directories(full.parent_path());
    std::ofstream out(full, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return full.string();
}

std::string fixturePath(const std::string& relative) {
    return fnd::sourceTreePath() + "/tests/fixtures/" + relative;
}

}  // namespace test
