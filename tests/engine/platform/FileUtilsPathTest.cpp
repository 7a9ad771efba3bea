/*
 * Checks how the file utilities turn a name into a full path. A name first goes through the lookup
 * dictionary, and is then tried under the search paths and resolution directories; a path that is
 * found is cached under the name the caller used. Several tests delete or add files between two
 * lookups, so that a cached answer can be told from a fresh one. The fixture creates a new
 * singleton for each test, so search lists, dictionary and caches start out empty or at their
 * defaults.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/engine/platform/FileUtilsFixture.h"

namespace {

using Paths = std::vector<std::string>;

class FileUtilsPathTest : public test::FileUtilsTest {};

TEST_F(FileUtilsPathTest, DefaultStateSearchesTheBundleRootOnce) {
    // The single empty entry stands for the bundle root, so the default list is not an empty list.
    EXPECT_EQ(utils->getSearchPaths(), Paths{""});
    EXPECT_EQ(utils->getResolutionDirectories(), Paths{""});
    const std::string file = bundle.write("towers_settings.plist", "x");
    EXPECT_EQ(utils->fullPathForFilename("towers_settings.plist"), file);
    // The answer is cached: it stays even when the file goes away ...
    std::filesystem::remove(file);
    EXPECT_EQ(utils->fullPathForFilename("towers_settings.plist"), file);
    // ... until the caches are cleared. Failures are not cached.
    utils->clearPathCaches();
    EXPECT_EQ(utils->fullPathForFilename("towers_settings.plist"), "");
    bundle.write("towers_settings.plist", "x");
    EXPECT_EQ(utils->fullPathForFilename("towers_settings.plist"), file);
}

TEST_F(FileUtilsPathTest, SearchPathFolderComesBeforeTheNamesFolder) {
    bundle.write("hd/gui/a.png", "hd");
    bundle.write("gui/a.png", "root");
    utils->setSearchPaths({"hd"});
    EXPECT_EQ(utils->getSearchPaths(), (Paths{"hd/", ""}));
    // The path is built as search path, then the name's own folder, then the file: "hd/" + "gui/"
    // + "a.png". The copy in the root also exists but comes later in the list.
    EXPECT_EQ(utils->fullPathForFilename("gui/a.png"), root() + "/hd/gui/a.png");
    // The default root is still searched, last.
    bundle.write("only_root.png", "x");
    EXPECT_EQ(utils->fullPathForFilename("only_root.png"), root() + "/only_root.png");
}

TEST_F(FileUtilsPathTest, AbsoluteSearchPathsAreProbedOnDisk) {
    test::TempDir elsewhere;
    const std::string file = elsewhere.write("sprites/b.png", "x");
    // This path is given without a trailing slash and lies outside the bundle, so it must not be
    // joined to the bundle root.
    utils->setSearchPaths({elsewhere.path().string()});
    EXPECT_EQ(utils->fullPathForFilename("sprites/b.png"), file);
}

TEST_F(FileUtilsPathTest, SetSearchPathsPreparesEachEntry) {
    // A missing trailing slash is added, and the empty root entry is appended unless the list
    // already has one. In {"", "hd"} the root keeps its place and is searched before "hd/".
    const struct {
        Paths given;
        Paths effective;
    } cases[] = {
        {{"hd", "sd"}, {"hd/", "sd/", ""}},
        {{"", "hd"}, {"", "hd/"}},
        {{}, {""}},
        {{"/abs/dir", "rel/"}, {"/abs/dir/", "rel/", ""}},
    };
    // The cases share one instance, so each call also has to replace the whole list left by the
    // case before.
    for (const auto& c : cases) {
        utils->setSearchPaths(c.given);
        EXPECT_EQ(utils->getSearchPaths(), c.effective);
        EXPECT_EQ(utils->getSearchPathsAsGiven(), c.given);
    }
}

TEST_F(FileUtilsPathTest, AddSearchPathKeepsCachedAnswers) {
    bundle.write("a.png", "root");
    bundle.write("front/a.png", "front");
    const std::string rootAnswer = utils->fullPathForFilename("a.png");
    utils->addSearchPath("front", true);
    utils->addSearchPath("animations");
    // The flag puts "front/" ahead of the default root, while a plain add goes behind it.
    EXPECT_EQ(utils->getSearchPaths(), (Paths{"front/", "", "animations/"}));
    EXPECT_EQ(utils->getSearchPathsAsGiven(), (Paths{"front", "animations"}));
    // Adding a path does not clear the caches, so a name that was already resolved keeps its old
    // answer even though "front/" now comes first.
    EXPECT_EQ(utils->fullPathForFilename("a.png"), rootAnswer);
    utils->clearPathCaches();
    EXPECT_EQ(utils->fullPathForFilename("a.png"), root() + "/front/a.png");
}

TEST_F(FileUtilsPathTest, ResolutionDirectories) {
    bundle.write("s/x/r/y.png", "x");
    // The file exists only so that the directory s/r/x does.
    bundle.write("s/r/x/keep", "x");
    utils->setSearchPaths({"s"});
    utils->setResolutionDirectories({"r"});
    EXPECT_EQ(utils->getResolutionDirectories(), (Paths{"r/", ""}));
    // A file's resolution directory goes after its own folder, a
    // directory's before it.
    EXPECT_EQ(utils->fullPathForFilename("x/y.png"), root() + "/s/x/r/y.png");
    EXPECT_EQ(utils->fullPathForDirectory("x"), root() + "/s/r/x");

    // An empty entry given by the caller stays where it is, and no second one is appended.
    utils->setResolutionDirectories({"a", "", "b/"});
    EXPECT_EQ(utils->getResolutionDirectories(), (Paths{"a/", "", "b/"}));

    // Setting the same list again keeps the caches.
    bundle.write("c.png", "x");
    const std::string answer = utils->fullPathForFilename("c.png");
    std::filesystem::remove(answer);
    // The earlier list said "a" and this one says "a/". Both prepare to the same entries, so the
    // lists count as equal and the deleted file's cached path survives.
    utils->setResolutionDirectories({"a/", "", "b/"});
    EXPECT_EQ(utils->fullPathForFilename("c.png"), answer);
    // A list that really differs drops the caches, so the lookup goes to disk again and fails.
    utils->setResolutionDirectories({"a"});
    EXPECT_EQ(utils->fullPathForFilename("c.png"), "");
}

TEST_F(FileUtilsPathTest, LookupDictionaryMapsNamesBeforeResolution) {
    bundle.write("real.png", "x");
    utils->setFilenameLookup({{"alias.png", engine::Value("real.png")}});
    EXPECT_EQ(utils->getMappedFilename("alias.png"), "real.png");
    EXPECT_EQ(utils->getMappedFilename("other.png"), "other.png");
    EXPECT_EQ(utils->fullPathForFilename("alias.png"), root() + "/real.png");
    // The mapped name is put in the folder of the other file. This is string work only: no
    // maps/real.png exists here.
    EXPECT_EQ(utils->pathBesideFile("alias.png", "maps/level.tmx"), "maps/real.png");
    EXPECT_EQ(utils->pathBesideFile("b.png", "level.tmx"), "b.png");

    // The answer is cached under the caller's name; the replacement name is a
    // separate entry.
    std::filesystem::remove(root() + "/real.png");
    EXPECT_EQ(utils->fullPathForFilename("alias.png"), root() + "/real.png");
    // Resolving the alias did not store an entry for "real.png", so this lookup goes to disk and
    // finds nothing.
    EXPECT_EQ(utils->fullPathForFilename("real.png"), "");
}

TEST_F(FileUtilsPathTest, LoadsLookupFilesOfVersionOneOnly) {
    bundle.write("new.png", "x");
    bundle.write("lookup1.plist",
                 "<plist><dict><key>metadata</key><dict><key>version</key><integer>1</integer>"
                 "</dict><key>filenames</key><dict><key>old.png</key><string>new.png</string>"
                 "</dict></dict></plist>");
    bundle.write("lookup2.plist",
                 "<plist><dict><key>metadata</key><dict><key>version</key><integer>2</integer>"
                 "</dict><key>filenames</key><dict><key>old.png</key><string>other.png</string>"
                 "</dict></dict></plist>");
    bundle.write("broken.plist",
                 "<plist><dict><key>metadata</key><string>1</string></dict></plist>");
    // These three are a wrong version, metadata that is not a dictionary, and a missing file. They
    // are loaded first, to show that each leaves the mapping empty.
    utils->loadFilenameLookupFile("lookup2.plist");
    utils->loadFilenameLookupFile("broken.plist");
    utils->loadFilenameLookupFile("missing.plist");
    EXPECT_EQ(utils->getMappedFilename("old.png"), "old.png");
    utils->loadFilenameLookupFile("lookup1.plist");
    EXPECT_EQ(utils->fullPathForFilename("old.png"), root() + "/new.png");
}

TEST_F(FileUtilsPathTest, NamesAreTakenAsWritten) {
    // An absolute name is returned without a look at the disk, so a non-empty answer does not
    // prove that the file exists.
    EXPECT_EQ(utils->fullPathForFilename("/no/such/file"), "/no/such/file");
    EXPECT_EQ(utils->fullPathForFilename(""), "");
    EXPECT_EQ(utils->fullPathForDirectory(""), "");
    EXPECT_FALSE(utils->isAbsolutePath(""));
    EXPECT_TRUE(utils->isAbsolutePath("/a"));
    bundle.write("d/f.txt", "x");
    // Dot segments are not folded, so one file can have two different full paths.
    EXPECT_EQ(utils->fullPathForFilename("d/./f.txt"), root() + "/d/./f.txt");
    EXPECT_EQ(utils->fullPathForFilename("d/f.txt"), root() + "/d/f.txt");
}

TEST_F(FileUtilsPathTest, DirectoriesResolveOnlyToDirectories) {
    bundle.write("animations/towers/t.plist", "x");
    EXPECT_EQ(utils->fullPathForDirectory("animations/towers"), root() + "/animations/towers");
    EXPECT_TRUE(utils->isDirectoryExist("animations"));
    // The path exists but is a regular file, which does not count as a directory.
    EXPECT_FALSE(utils->isDirectoryExist("animations/towers/t.plist"));
    EXPECT_FALSE(utils->isDirectoryExist("nothing"));
    EXPECT_TRUE(utils->isDirectoryExist(bundle.str()));
}

TEST_F(FileUtilsPathTest, WritablePath) {
    utils->setWritablePath("/tmp/explicit");
    // An explicit path is returned exactly as given, with no slash added; setting an empty one
    // removes it again.
    EXPECT_EQ(utils->getWritablePath(), "/tmp/explicit");
    utils->setWritablePath("");
    ::unsetenv("VELMORA_WRITABLE_DIR");
    const std::string standard = utils->getWritablePath();
    EXPECT_EQ(standard.back(), '/');
    EXPECT_NE(standard.find("/velmora/"), std::string::npos);
    ::setenv("VELMORA_WRITABLE_DIR", writable.str().c_str(), 1);
    // The variable is read when the path is asked for, so a change takes effect on the same
    // instance and wins over the standard location.
    EXPECT_EQ(utils->getWritablePath(), writable.str());
    ::unsetenv("VELMORA_WRITABLE_DIR");
}

TEST_F(FileUtilsPathTest, DestroyingTheSingletonForgetsTheSearchState) {
    utils->setSearchPaths({"hd"});
    engine::FileUtils::destroyInstance();
    // The fixture's own pointer refers to the destroyed object from here on, so the test asks for
    // the new instance, which TearDown then destroys.
    EXPECT_EQ(engine::FileUtils::getInstance()->getSearchPaths(), Paths{""});
}

}  // namespace
