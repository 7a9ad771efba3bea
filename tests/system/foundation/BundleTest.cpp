/*
 * Checks how resources, the main bundle and the data, cache and settings directories are located,
 * and what the file manager reports about paths and new directories. Bundle and file manager tests
 * use real temporary directories, while the directories test compares made-up paths as strings.
 * Environment variables belong to the whole process, so the tests that set them clear or restore
 * them before ending.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "system/foundation/Bundle.h"
#include "system/foundation/Directories.h"
#include "system/foundation/FileManager.h"
#include "tests/support/TempDir.h"
#include "system/foundation/SourceTree.h"

namespace {

TEST(BundleTest, FindsResourcesInsideItsDirectory) {
    test::TempDir dir;
    dir.write("a.plist", "x");
    dir.write("hd/gui/b.png", "x");
    const fnd::Bundle bundle(dir.str());
    const std::string root = dir.path().string();
    // The bundle is opened with a trailing slash and reports its path without one, which keeps the
    // joined paths free of double slashes.
    EXPECT_EQ(bundle.resourcePath(), root);
    EXPECT_EQ(bundle.pathForResource("a.plist", ""), root + "/a.plist");
    EXPECT_EQ(bundle.pathForResource("b.png", "hd/gui/"), root + "/hd/gui/b.png");
    EXPECT_EQ(bundle.pathForResource("b.png", "hd/gui"), root + "/hd/gui/b.png");
    // A directory counts as a resource just as a file does.
    EXPECT_EQ(bundle.pathForResource("hd/gui", ""), root + "/hd/gui");
    // The search does not go down into subdirectories: b.png exists under hd/gui but is not found
    // from the root. An empty string means not found.
    EXPECT_EQ(bundle.pathForResource("b.png", ""), "");
    EXPECT_EQ(bundle.pathForResource("", ""), "");
}

TEST(BundleTest, MainBundleIsChosenByOptionThenEnvironment) {
    test::TempDir option;
    test::TempDir environment;
    ::setenv("VELMORA_BUNDLE", environment.str().c_str(), 1);
    EXPECT_EQ(fnd::Bundle::mainBundle().resourcePath(), environment.path().string());
    fnd::Bundle::setMainBundlePath(option.str());
    // The environment variable is still set here, so this shows that the option wins over it.
    EXPECT_EQ(fnd::Bundle::mainBundle().resourcePath(), option.path().string());
    // An empty path withdraws the option. With the variable removed as well, the bundle in the
    // source tree is what remains.
    fnd::Bundle::setMainBundlePath("");
    ::unsetenv("VELMORA_BUNDLE");
    EXPECT_EQ(fnd::Bundle::mainBundle().resourcePath(),
              fnd::sourceTreePath() + "/bundle");
}

TEST(DirectoriesTest, EnvironmentChoosesTheDirectories) {
    // Put back as found: the test runner gives each test program folders
    // of its own through these.
    std::vector<std::pair<const char*, std::optional<std::string>>> saved;
    for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME",
                             "VELMORA_WRITABLE_DIR", "VELMORA_CONFIG_DIR"}) {
        const char* value = std::getenv(name);
        // The value is copied because a later setenv may invalidate the pointer, and an absent
        // variable is kept apart from an empty one so that it can be unset again.
        saved.emplace_back(name, value != nullptr ? std::optional<std::string>(value) : std::nullopt);
    }
    ::setenv("XDG_DATA_HOME", "/data/home/", 1);
    ::setenv("XDG_CACHE_HOME", "/cache", 1);
    ::setenv("XDG_CONFIG_HOME", "relative/ignored", 1);
    ::setenv("HOME", "/home/player", 1);
    ::unsetenv("VELMORA_WRITABLE_DIR");
    ::unsetenv("VELMORA_CONFIG_DIR");
    EXPECT_EQ(fnd::documentsDirectory(), "/data/home");
    // The writable directory ends in a slash, ready for a file name to be appended; the others
    // drop theirs, even where the variable had one.
    EXPECT_EQ(fnd::writableDirectory("velmora"), "/data/home/velmora/");
    EXPECT_EQ(fnd::cachesDirectory(), "/cache/velmora");
    // A relative XDG_CONFIG_HOME is ignored, so the path is built from HOME.
    EXPECT_EQ(fnd::userDefaultsDirectory(), "/home/player/.config/velmora");
    ::setenv("VELMORA_WRITABLE_DIR", "/tmp/w", 1);
    ::setenv("VELMORA_CONFIG_DIR", "/tmp/c/", 1);
    // An override is used as it stands, without the program's name added.
    EXPECT_EQ(fnd::writableDirectory("velmora"), "/tmp/w/");
    EXPECT_EQ(fnd::userDefaultsDirectory(), "/tmp/c");
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(fnd::documentsDirectory(), "/home/player/.local/share");
    // The checks above are EXPECTs, which do not leave the test, so this loop runs even when some
    // of them fail.
    for (const auto& [name, value] : saved) {
        if (value) {
            ::setenv(name, value->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }
}

TEST(FileManagerTest, ExistenceAndDirectoryCreation) {
    test::TempDir dir;
    const auto& manager = fnd::FileManager::defaultManager();
    const std::string file = dir.write("f", "x");
    // Starts as true so that the first check fails unless the call really writes false.
    bool isDirectory = true;
    EXPECT_TRUE(manager.fileExistsAtPath(file, &isDirectory));
    EXPECT_FALSE(isDirectory);
    EXPECT_TRUE(manager.fileExistsAtPath(dir.str(), &isDirectory));
    EXPECT_TRUE(isDirectory);
    EXPECT_FALSE(manager.fileExistsAtPath(dir.str() + "none"));

    // Without the flag for intermediate directories, the missing a and a/b make this fail.
    EXPECT_FALSE(manager.createDirectoryAtPath(dir.str() + "a/b/c", false));
    EXPECT_TRUE(manager.createDirectoryAtPath(dir.str() + "a/b/c", true));
    // Creating a directory that already exists counts as success, so callers need not look first.
    EXPECT_TRUE(manager.createDirectoryAtPath(dir.str() + "a/b/c", true));
    EXPECT_FALSE(manager.createDirectoryAtPath(file + "/sub", true));
}

}  // namespace
