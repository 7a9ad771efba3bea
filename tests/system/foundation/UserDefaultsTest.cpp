/*
 * Exercises a key-value store kept in a property list file: saving, removal, refused input, a
 * damaged file and the shared instance. The tests work in temporary directories and check
 * persistence by opening another store on the same path, so what is read comes from the file and
 * not from the first store's memory. No test calls a synchronize step, so a change has to reach
 * the disk as part of the call that makes it.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "system/foundation/UserDefaults.h"
#include "tests/support/TempDir.h"

namespace {

using fnd::Object;
using fnd::UserDefaults;

TEST(UserDefaultsTest, ValuesOutlastTheStoreWithoutSynchronize) {
    test::TempDir dir;
    // Nothing in this test creates config/, so the first write also depends on the missing
    // directory being made.
    const std::string path = dir.str() + "config/UserDefaults.plist";
    {
        UserDefaults store(path);
        EXPECT_TRUE(store.setObject(Object::integer(7), "level"));
        EXPECT_TRUE(store.setObject(Object::string("hi"), "greeting"));
        EXPECT_TRUE(store.setObject(Object::data({9, 8}), "blob"));
        EXPECT_TRUE(store.setObject(Object::realFromFloat(0.5f), "volume"));
    }
    UserDefaults reopened(path);
    EXPECT_EQ(reopened.objectForKey("level"), Object::integer(7));
    EXPECT_EQ(reopened.stringForKey("greeting"), "hi");
    // An integer is converted when read as a string, 7 giving "7", while a string read as data
    // gives nothing.
    EXPECT_EQ(reopened.stringForKey("level"), "7");
    EXPECT_EQ(reopened.dataForKey("blob"), (Object::Bytes{9, 8}));
    EXPECT_FALSE(reopened.dataForKey("greeting"));
    EXPECT_FLOAT_EQ(reopened.objectForKey("volume")->floatValue(), 0.5f);

    EXPECT_TRUE(reopened.removeObjectForKey("level"));
    // Opened while the other store is still alive, so the removal must already be on disk.
    EXPECT_FALSE(UserDefaults(path).objectForKey("level"));
}

TEST(UserDefaultsTest, RefusesWhatNoPropertyListHolds) {
    test::TempDir dir;
    UserDefaults store(dir.str() + "d.plist");
    // The byte 0xFF occurs nowhere in valid UTF-8, so it is refused as a value and as a key.
    EXPECT_FALSE(store.setObject(Object::string("\xFF"), "bad"));
    EXPECT_FALSE(store.setObject(Object::integer(1), "\xFF"));
    EXPECT_FALSE(store.objectForKey("bad"));
    // The store keeps working afterwards.
    EXPECT_TRUE(store.setObject(Object::integer(1), "good"));
    EXPECT_TRUE(UserDefaults(dir.str() + "d.plist").objectForKey("good"));
}

TEST(UserDefaultsTest, CorruptFileStartsEmpty) {
    test::TempDir dir;
    // The text breaks off inside the integer element; the key and the digit already read are not
    // salvaged.
    const std::string path = dir.write("d.plist", "<plist><dict><key>a</key><integer>1");
    UserDefaults store(path);
    EXPECT_FALSE(store.objectForKey("a"));
    EXPECT_TRUE(store.setObject(Object::integer(2), "a"));
    EXPECT_EQ(UserDefaults(path).objectForKey("a"), Object::integer(2));
}

TEST(UserDefaultsTest, StandardStoreLivesInTheConfigDirectory) {
    test::TempDir dir;
    ::setenv("VELMORA_CONFIG_DIR", dir.str().c_str(), 1);
    // Drops a store left by earlier code, so that the next access takes its path from the variable
    // just set.
    UserDefaults::resetStandardUserDefaults();
    EXPECT_EQ(UserDefaults::standardUserDefaults().filePath(), dir.str() + "UserDefaults.plist");
    UserDefaults::standardUserDefaults().setObject(Object::boolean(true), "seen");
    UserDefaults::resetStandardUserDefaults();
    EXPECT_EQ(UserDefaults::standardUserDefaults().objectForKey("seen"), Object::boolean(true));
    UserDefaults::resetStandardUserDefaults();
    ::unsetenv("VELMORA_CONFIG_DIR");
}

}  // namespace
