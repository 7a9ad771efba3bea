/*
 * Checks the key-value store of user settings together with the older XML file whose values it
 * takes over. Each test starts with an empty configuration directory and may write a legacy file;
 * getters and setters then move or drop its elements, and a simulated restart shows what reached
 * the disk. The legacy file's path is shared by the whole process, so it must be removed after
 * each test, while the configuration directory belongs to one test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "system/foundation/UserDefaults.h"
#include "tests/engine/platform/FileUtilsFixture.h"
#include "tests/support/TempDir.h"

namespace {

using engine::Data;
using engine::UserDefault;

// Global because the log forwarder is a plain function pointer and can carry no state. Lines are
// appended, so an unexpected second message would break an exact comparison.
std::string logged;
void captureLog(const char* line) {
    logged += line;
}

// Goes by the size, not by a terminator, so bytes after a NUL are kept.
Data dataOf(const std::string& text) {
    Data data;
    data.copy(reinterpret_cast<const unsigned char*>(text.data()),
              static_cast<int64_t>(text.size()));
    return data;
}

std::string textOf(const Data& data) {
    return std::string(reinterpret_cast<const char*>(data.getBytes()),
                       static_cast<size_t>(data.getSize()));
}

class UserDefaultTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The legacy file's place is fixed by the first getInstance of the
        // process, so the cache directory is chosen once for the process and
        // kept for a repeated run of the suite.
        static test::TempDir processCache;
        cache = &processCache;
        ::setenv("XDG_CACHE_HOME", cache->path().c_str(), 1);
    }
    static void TearDownTestSuite() { ::unsetenv("XDG_CACHE_HOME"); }

    // The directory variable is set before the platform store is reset and the singleton is made,
    // so both start on this test's own directory. Capturing begins last, after the log has been
    // cleared, which keeps messages from the set-up out of it.
    void SetUp() override {
        ::setenv("VELMORA_CONFIG_DIR", config.path().c_str(), 1);
        fnd::UserDefaults::resetStandardUserDefaults();
        defaults = UserDefault::getInstance();
        legacy = UserDefault::getLegacyFilePath();
        std::filesystem::create_directories(std::filesystem::path(legacy).parent_path());
        logged.clear();
        engine::setLogForwarder(&captureLog);
    }

    // The forwarder goes first, so the clean-up is not captured. Removing the legacy file is no
    // error when a lookup has already deleted it.
    void TearDown() override {
        engine::setLogForwarder(nullptr);
        std::filesystem::remove(legacy);
        UserDefault::destroyInstance();
        engine::FileUtils::destroyInstance();
        fnd::UserDefaults::resetStandardUserDefaults();
        ::unsetenv("VELMORA_CONFIG_DIR");
    }

    // The body goes in as it stands, so callers escape it themselves, as in \"hero &amp; co\". The
    // stream is a temporary and closes at the end of the statement, so the next lookup finds the
    // complete file.
    void writeLegacy(const std::string& body) {
        std::ofstream(legacy, std::ios::binary | std::ios::trunc)
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<userDefaultRoot>" << body
            << "</userDefaultRoot>\n";
    }
    std::string legacyText() const { return test::readFile(legacy); }

    // A new process: the singleton and the platform store start again from
    // what is on disk.
    void restart() {
        UserDefault::destroyInstance();
        fnd::UserDefaults::resetStandardUserDefaults();
        defaults = UserDefault::getInstance();
    }

    static test::TempDir* cache;
    test::TempDir config;
    UserDefault* defaults = nullptr;
    std::string legacy;
};

test::TempDir* UserDefaultTest::cache = nullptr;

TEST_F(UserDefaultTest, LegacyFileLivesInTheCachesDirectory) {
    EXPECT_EQ(legacy, cache->path().string() + "/velmora/UserDefault.xml");
}

TEST_F(UserDefaultTest, MissingKeysGiveDefaultsAndWriteNothing) {
    EXPECT_EQ(defaults->getIntegerForKey("never", 5), 5);
    EXPECT_EQ(defaults->getStringForKey("never"), "");
    EXPECT_EQ(defaults->getStringForKey("never", "fallback"), "fallback");
    EXPECT_TRUE(defaults->getBoolForKey("never", true));
    EXPECT_EQ(textOf(defaults->getDataForKey("never", dataOf("d"))), "d");
    EXPECT_EQ(defaults->getBoolForKey(nullptr, true), true);
    // Returning a default must not store it: after five kinds of lookup and one with a null key,
    // the directory is still empty.
    EXPECT_TRUE(std::filesystem::is_empty(config.path()));
}

TEST_F(UserDefaultTest, LegacyKeysMigrateOnFirstReadAndSurviveARestart) {
    writeLegacy(
        "<level>7</level><name>hero &amp; co</name><music>true</music><volume>0.5</volume>"
        "<ratio>2.25</ratio><blob>aGVsbG8=</blob>");
    // Reading a key moves just that element: level leaves the file at once, while name stays until
    // it is read itself.
    EXPECT_EQ(defaults->getIntegerForKey("level", 0), 7);
    EXPECT_EQ(legacyText().find("<level>"), std::string::npos);
    EXPECT_NE(legacyText().find("<name>"), std::string::npos);
    EXPECT_EQ(defaults->getStringForKey("name"), "hero & co");
    EXPECT_TRUE(defaults->getBoolForKey("music", false));
    EXPECT_FLOAT_EQ(defaults->getFloatForKey("volume", 0), 0.5f);
    EXPECT_DOUBLE_EQ(defaults->getDoubleForKey("ratio", 0), 2.25);
    EXPECT_EQ(textOf(defaults->getDataForKey("blob", Data())), "hello");
    // Every key has moved; the emptied file stays until the next lookup.
    EXPECT_TRUE(std::filesystem::exists(legacy));

    // No flush comes before the restart, so the moved values have to reach the disk without one.
    restart();
    EXPECT_EQ(defaults->getIntegerForKey("level", 0), 7);
    EXPECT_EQ(defaults->getStringForKey("name"), "hero & co");
    EXPECT_TRUE(defaults->getBoolForKey("music", false));
    EXPECT_FLOAT_EQ(defaults->getFloatForKey("volume", 0), 0.5f);
    EXPECT_DOUBLE_EQ(defaults->getDoubleForKey("ratio", 0), 2.25);
    EXPECT_EQ(textOf(defaults->getDataForKey("blob", Data())), "hello");
    // After the restart the lookups met a legacy file with no elements left and deleted it.
    EXPECT_FALSE(std::filesystem::exists(legacy));
}

TEST_F(UserDefaultTest, LegacyBooleansAreTrueOnlyForLowerCaseTrue) {
    writeLegacy("<a>TRUE</a><b>1</b><c>true</c>");
    // The default is the opposite of the expected result here and below, so the answer must come
    // from the file and not from the fallback.
    EXPECT_FALSE(defaults->getBoolForKey("a", true));
    EXPECT_FALSE(defaults->getBoolForKey("b", true));
    EXPECT_TRUE(defaults->getBoolForKey("c", false));
}

TEST_F(UserDefaultTest, SettersDropTheLegacyValue) {
    writeLegacy("<level>7</level><other>1</other>");
    defaults->setIntegerForKey("level", 9);
    // The old element has to go when the key is set; if the 7 stayed behind, a later lookup could
    // take it over in place of the 9.
    EXPECT_EQ(legacyText().find("<level>"), std::string::npos);
    EXPECT_EQ(defaults->getIntegerForKey("level", 0), 9);
    restart();
    EXPECT_EQ(defaults->getIntegerForKey("level", 0), 9);
    EXPECT_NE(legacyText().find("<other>"), std::string::npos);
}

TEST_F(UserDefaultTest, LegacyDataThatIsNotBase64StaysInTheFile) {
    // Stored directly in the platform store, past UserDefault. As the default passed below is
    // empty, \"ok\" can come from nowhere else.
    fnd::UserDefaults::standardUserDefaults().setObject(fnd::Object::data({'o', 'k'}), "blob");
    writeLegacy("<blob>%%%</blob>");
    EXPECT_EQ(textOf(defaults->getDataForKey("blob", Data())), "ok");
    // The percent sign is outside the Base64 alphabet. A value that cannot be decoded is left in
    // the file, not dropped, and the lookup goes on to the stored one.
    EXPECT_NE(legacyText().find("<blob>%%%</blob>"), std::string::npos);
}

TEST_F(UserDefaultTest, LegacyElementWithoutTextIsRemoved) {
    fnd::UserDefaults::standardUserDefaults().setObject(fnd::Object::integer(3), "level");
    writeLegacy("<level/><keep>1</keep>");
    EXPECT_EQ(defaults->getIntegerForKey("level", 0), 3);
    // Searched without the closing bracket, so that both \"<level>\" and \"<level/>\" would be
    // found.
    EXPECT_EQ(legacyText().find("<level"), std::string::npos);
    EXPECT_NE(legacyText().find("<keep>"), std::string::npos);
}

TEST_F(UserDefaultTest, UnreadableLegacyFilesAreLoggedAndIgnored) {
    // Leaves a file that exists but has no bytes, which is logged differently from one with text
    // and no root element.
    std::ofstream(legacy, std::ios::trunc).flush();
    EXPECT_EQ(defaults->getIntegerForKey("level", 4), 4);
    EXPECT_EQ(logged, "can not read xml file\n");
    logged.clear();
    std::ofstream(legacy, std::ios::trunc) << "not xml at all";
    EXPECT_EQ(defaults->getIntegerForKey("level", 4), 4);
    EXPECT_EQ(logged, "read root node error\n");
}

TEST_F(UserDefaultTest, StoresEveryTypeAndDeletes) {
    defaults->setBoolForKey("b", true);
    defaults->setIntegerForKey("i", -3);
    defaults->setFloatForKey("f", 1.25f);
    defaults->setDoubleForKey("d", 0.1);
    defaults->setStringForKey("s", "minimumVersion");
    // The explicit length is needed because the first byte is NUL; without it the string would be
    // empty.
    defaults->setDataForKey("data", dataOf(std::string("\0\1\2", 3)));
    defaults->flush();
    restart();
    EXPECT_TRUE(defaults->getBoolForKey("b", false));
    EXPECT_EQ(defaults->getIntegerForKey("i", 0), -3);
    EXPECT_FLOAT_EQ(defaults->getFloatForKey("f", 0), 1.25f);
    EXPECT_DOUBLE_EQ(defaults->getDoubleForKey("d", 0), 0.1);
    EXPECT_EQ(defaults->getStringForKey("s"), "minimumVersion");
    EXPECT_EQ(textOf(defaults->getDataForKey("data", Data())), std::string("\0\1\2", 3));
    defaults->deleteValueForKey("i");
    restart();
    // Deleting is not followed by a flush either, so the removal itself must last over the
    // restart; 42 shows that the -3 is gone.
    EXPECT_EQ(defaults->getIntegerForKey("i", 42), 42);
}

}  // namespace
