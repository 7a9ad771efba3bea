#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "system/glsl/GlslOptimizer.h"
#include "system/glsl/TranslationCache.h"
#include "tests/support/TempDir.h"
#include "tests/system/glsl/TestShaders.h"

namespace {

namespace fs = std::filesystem;

// What a translation reports, compared whole between a fresh translation and
// one read back from a file.
struct Result {
    bool translated = false;
    std::string output;
    std::vector<std::string> inputs, uniforms, textures;
    int total = 0;

    bool operator==(const Result&) const = default;
};

Result translate(glslopt_shader_type type, const char* source) {
    glslopt_ctx* context = glslopt_initialize(kGlslTargetMetal);
    glslopt_shader* shader = glslopt_optimize(context, type, source, 0);
    Result result;
    if (shader) {
        result.translated = true;
        result.output = glslopt_get_output(shader);
        result.total = glslopt_shader_get_uniform_total_size(shader);
        const auto describe = [shader](auto count, auto desc, std::vector<std::string>& list) {
            for (int i = 0; i < count(shader); ++i) {
                const char* name = nullptr;
                glslopt_basic_type type = kGlslTypeOther;
                glslopt_precision precision = kGlslPrecHigh;
                int vec = 0, mat = 0, array = 0, location = 0;
                desc(shader, i, &name, &type, &precision, &vec, &mat, &array, &location);
                list.push_back(std::string(name) + " " + std::to_string(type) + " " +
                               std::to_string(precision) + " " + std::to_string(vec) + " " +
                               std::to_string(mat) + " " + std::to_string(array) + " " +
                               std::to_string(location));
            }
        };
        describe(glslopt_shader_get_input_count, glslopt_shader_get_input_desc, result.inputs);
        describe(glslopt_shader_get_uniform_count, glslopt_shader_get_uniform_desc,
                 result.uniforms);
        describe(glslopt_shader_get_texture_count, glslopt_shader_get_texture_desc,
                 result.textures);
        glslopt_shader_delete(shader);
    }
    glslopt_cleanup(context);
    return result;
}

// Every plain file under `folder`, build folders included.
std::vector<fs::path> filesIn(const fs::path& folder) {
    std::vector<fs::path> files;
    if (!fs::exists(folder)) return files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) files.push_back(entry.path());
    }
    return files;
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

class TranslationCacheTest : public testing::Test {
protected:
    void SetUp() override { glslopt_set_cache_directory(folder.string().c_str()); }
    void TearDown() override {
        glslopt_set_cache_directory(nullptr);
        xlat::TranslationCache::setBuildIdForTesting("");
    }

    test::TempDir dir;
    fs::path folder = dir.path() / "shader-cache";
};

TEST_F(TranslationCacheTest, ASecondTranslationReadsTheFileTheFirstWrote) {
    const Result fresh = translate(kGlslOptShaderVertex, test_shaders::kPositionTextureColorVert);
    ASSERT_TRUE(fresh.translated);
    const std::vector<fs::path> files = filesIn(folder);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].parent_path().parent_path(), folder);
    EXPECT_EQ(translate(kGlslOptShaderVertex, test_shaders::kPositionTextureColorVert), fresh);

    // The file, not the translator, answers: an edit to the stored text shows.
    std::string bytes = readFile(files[0]);
    const size_t at = bytes.rfind("xlatMtlMain1");
    ASSERT_NE(at, std::string::npos);
    bytes.replace(at, 12, "xlatMtlMainZ");
    writeFile(files[0], bytes);
    EXPECT_NE(translate(kGlslOptShaderVertex, test_shaders::kPositionTextureColorVert)
                  .output.find("xlatMtlMainZ"),
              std::string::npos);
}

TEST_F(TranslationCacheTest, DamagedOrForeignFilesAreTranslatedAfresh) {
    const Result fresh = translate(kGlslOptShaderVertex, test_shaders::kPositionTextureColorVert);
    const std::vector<fs::path> files = filesIn(folder);
    ASSERT_EQ(files.size(), 1u);
    // Each file below would answer with a marked output if it were read.
    std::string marked = readFile(files[0]);
    marked.replace(marked.rfind("xlatMtlMain1"), 12, "xlatMtlMainZ");
    const size_t sourceLine = marked.find('\n', marked.find('\n') + 1) + 1;

    struct Case {
        const char* name;
        std::string bytes;
    };
    std::string otherBuild = marked;
    otherBuild.insert(otherBuild.find('\n') + 1, "0");
    std::string otherSource = marked;
    otherSource.replace(otherSource.find("a_position"), 10, "a_positioN");
    std::string longerThanTheFile = marked;
    longerThanTheFile.insert(sourceLine, "9");
    const std::vector<Case> cases = {
        {"empty", ""},
        {"cut short", marked.substr(0, marked.size() / 2)},
        {"another build", otherBuild},
        {"another source under the same name", otherSource},
        {"a length past the end", longerThanTheFile},
    };
    for (const Case& c : cases) {
        writeFile(files[0], c.bytes);
        EXPECT_EQ(translate(kGlslOptShaderVertex, test_shaders::kPositionTextureColorVert), fresh)
            << c.name;
    }
}

TEST_F(TranslationCacheTest, StagesAreKeptApartAndFailuresAreNotKept) {
    const char* broken = "void main() { gl_Position = undefined_thing; }";
    EXPECT_FALSE(translate(kGlslOptShaderVertex, broken).translated);
    EXPECT_TRUE(filesIn(folder).empty());

    // The same text as either stage: two translations, two files.
    const char* both = "void main() { }";
    const Result vertex = translate(kGlslOptShaderVertex, both);
    const Result fragment = translate(kGlslOptShaderFragment, both);
    ASSERT_TRUE(vertex.translated);
    ASSERT_TRUE(fragment.translated);
    EXPECT_NE(vertex.output, fragment.output);
    EXPECT_EQ(filesIn(folder).size(), 2u);
    EXPECT_EQ(translate(kGlslOptShaderFragment, both), fragment);
}

// Builds are played through the build id hook; each stores a translation
// that names it, so a hit shows whose file answered.
constexpr const char* kSource = "void main() { }";

std::string buildName(char digit) {
    return std::string(40, digit);
}

// One start of a build: reads its translation, or stores it on a miss.
// Answers whether it hit.
bool start(const std::string& build) {
    xlat::TranslationCache::setBuildIdForTesting(build);
    std::string warnings;
    if (const auto cached = xlat::TranslationCache::load(xlat::Stage::Vertex, kSource, warnings)) {
        EXPECT_EQ(cached->output, "from " + build);
        return true;
    }
    xlat::Translation translation;
    translation.output = "from " + build;
    xlat::TranslationCache::store(xlat::Stage::Vertex, kSource, translation, "");
    return false;
}

// Sets a folder's time `hoursAgo` hours back, the recency pruning goes by.
void age(const fs::path& path, int hoursAgo) {
    fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::hours(hoursAgo));
}

TEST_F(TranslationCacheTest, AlternatingBuildsBothHitAfterTheirFirstStart) {
    const std::string a = buildName('a'), b = buildName('b');
    EXPECT_FALSE(start(a));
    EXPECT_FALSE(start(b));
    for (int round = 0; round < 3; ++round) {
        EXPECT_TRUE(start(a)) << "round " << round;
        EXPECT_TRUE(start(b)) << "round " << round;
    }
    // One file each, in each build's own folder, and nothing left half-written.
    std::vector<fs::path> files = filesIn(folder);
    std::sort(files.begin(), files.end());
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0].parent_path(), folder / a);
    EXPECT_EQ(files[1].parent_path(), folder / b);
    EXPECT_EQ(files[0].extension(), ".xlat");
}

TEST_F(TranslationCacheTest, ANewBuildRemovesTheOldestBuildsAndNothingElse) {
    const std::string cacheFile = std::string(32, 'c') + ".xlat";
    const std::string partFile = cacheFile + ".4242.part";
    const fs::path outside = dir.path() / "outside";
    fs::create_directories(outside);
    writeFile(outside / cacheFile, "someone else's");

    // Old builds, oldest first: the new build keeps only the newest of them.
    std::vector<fs::path> builds;
    for (int i = 0; i < xlat::TranslationCache::kKeptBuilds + 1; ++i) {
        builds.push_back(folder / buildName(char('0' + i)));
        fs::create_directories(builds.back());
        writeFile(builds.back() / cacheFile, "old");
        writeFile(builds.back() / partFile, "old");
    }
    // The oldest holds a foreign file and the next a link named like a cache
    // file: those and so their folders stay.
    writeFile(builds[0] / "notes.txt", "keep");
    fs::create_symlink(outside / cacheFile, builds[1] / (std::string(32, 'd') + ".xlat"));
    // Things that only look like the cache's, or live outside its folders.
    const fs::path linkedBuild = folder / buildName('e');
    fs::create_directory_symlink(outside, linkedBuild);
    const fs::path fileNamedAsABuild = folder / buildName('f');
    writeFile(fileNamedAsABuild, "keep");
    const fs::path otherFolder = folder / "saves";
    fs::create_directories(otherFolder);
    writeFile(otherFolder / cacheFile, "keep");
    writeFile(folder / "readme.txt", "keep");
    // Files of the layout without build folders are dead for every build.
    writeFile(folder / cacheFile, "flat");
    writeFile(folder / partFile, "flat");
    for (size_t i = 0; i < builds.size(); ++i) age(builds[i], 100 - int(i));
    age(otherFolder, 200);

    const std::string fresh = buildName('9');
    EXPECT_FALSE(start(fresh));
    EXPECT_TRUE(start(fresh));

    EXPECT_EQ(filesIn(folder / fresh).size(), 1u);
    for (size_t i = 0; i < builds.size(); ++i) {
        const bool removed = i < 2;
        EXPECT_EQ(fs::exists(builds[i] / cacheFile), !removed) << i;
        EXPECT_EQ(fs::exists(builds[i] / partFile), !removed) << i;
    }
    EXPECT_EQ(readFile(builds[0] / "notes.txt"), "keep");
    EXPECT_TRUE(fs::is_symlink(builds[1] / (std::string(32, 'd') + ".xlat")));
    EXPECT_EQ(readFile(outside / cacheFile), "someone else's");
    EXPECT_TRUE(fs::is_symlink(linkedBuild));
    EXPECT_EQ(readFile(fileNamedAsABuild), "keep");
    EXPECT_EQ(readFile(otherFolder / cacheFile), "keep");
    EXPECT_EQ(readFile(folder / "readme.txt"), "keep");
    EXPECT_FALSE(fs::exists(folder / cacheFile));
    EXPECT_FALSE(fs::exists(folder / partFile));

    // An old build folder left empty goes whole.
    fs::remove(builds[0] / "notes.txt");
    age(builds[0], 300);
    EXPECT_FALSE(start(buildName('8')));
    EXPECT_FALSE(fs::exists(builds[0]));
}

TEST_F(TranslationCacheTest, ABuildThatOnlyReadsStillCountsAsRecentlyUsed) {
    // Enough old builds that a new one removes exactly one of them.
    std::vector<std::string> builds;
    for (int i = 0; i < xlat::TranslationCache::kKeptBuilds; ++i) {
        builds.push_back(buildName(char('0' + i)));
        EXPECT_FALSE(start(builds.back()));
    }
    for (size_t i = 0; i < builds.size(); ++i) age(folder / builds[i], 100 - int(i));

    // The oldest starts again and hits: now it is the most recently used.
    EXPECT_TRUE(start(builds[0]));
    EXPECT_FALSE(start(buildName('9')));
    EXPECT_TRUE(start(builds[0]));
    EXPECT_FALSE(fs::exists(folder / builds[1]));
    for (size_t i = 2; i < builds.size(); ++i) EXPECT_TRUE(fs::exists(folder / builds[i])) << i;
}

TEST_F(TranslationCacheTest, ABuildIdThatCannotNameAFolderTurnsTheCacheOff) {
    for (const char* id : {"not-hex-at-all", "abc123", "ABCDEF0123456789", "../../0123456789"}) {
        EXPECT_FALSE(start(id)) << id;
        EXPECT_FALSE(start(id)) << id;
        EXPECT_FALSE(fs::exists(folder)) << id;
    }
}

}  // namespace
