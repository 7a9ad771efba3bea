#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "system/glsl/GlslOptimizer.h"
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

std::vector<fs::path> filesIn(const fs::path& folder) {
    std::vector<fs::path> files;
    if (!fs::exists(folder)) return files;
    for (const auto& entry : fs::directory_iterator(folder)) files.push_back(entry.path());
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
    void TearDown() override { glslopt_set_cache_directory(nullptr); }

    test::TempDir dir;
    fs::path folder = dir.path() / "shader-cache";
};

TEST_F(TranslationCacheTest, ASecondTranslationReadsTheFileTheFirstWrote) {
    const Result fresh = translate(kGlslOptShaderVertex, test_shaders::kPositionTextureColorVert);
    ASSERT_TRUE(fresh.translated);
    const std::vector<fs::path> files = filesIn(folder);
    ASSERT_EQ(files.size(), 1u);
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

}  // namespace
