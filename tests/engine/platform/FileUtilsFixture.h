#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/platform/FileUtils.h"
#include "system/foundation/Bundle.h"
#include "tests/support/TempDir.h"

namespace test {

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// A fresh file-utilities singleton over a temporary bundle directory, with a
// temporary writable directory beside it.
class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        fnd::Bundle::setMainBundlePath(bundle.str());
        engine::FileUtils::destroyInstance();
        utils = engine::FileUtils::getInstance();
        ASSERT_NE(utils, nullptr);
        utils->setWritablePath(writable.str());
    }

    void TearDown() override {
        engine::FileUtils::destroyInstance();
        fnd::Bundle::setMainBundlePath("");
    }

    // The bundle's root as the bundle reports it (absolute, no trailing "/").
    std::string root() const { return bundle.path().string(); }

    TempDir bundle;
    TempDir writable;
    engine::FileUtils* utils = nullptr;
};

}  // namespace test
