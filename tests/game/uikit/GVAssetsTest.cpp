#include <gtest/gtest.h>

#include <string>

#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "game/uikit/GVAssets.h"
#include "tests/engine/text/LabelTestSupport.h"
#include "tests/game/uikit/UiKitTestSupport.h"

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using engine::backend::PixelFormat;

const char* const kSheet = "sprites/sample-sheet.plist";
const char* const kSheetTexture = "sprites/sample-sheet.png";
const char* const kUnitsSheet = "sprites/testland-units.plist";
const char* const kUnitsTexture = "sprites/testland-units.png";

ValueMap sheetEntry(const std::string& sheet, const std::string& format) {
    ValueMap options;
    if (!format.empty()) options["pixelFormat"] = Value(format);
    return ValueMap{{"textures", Value(ValueMap{{sheet, Value(options)}})}};
}

// The sample bundle's two sheets in an asset list of the writable directory:
// "common" loads the sample sheet as RGBA4444, "odd" the units sheet with a
// format name in the wrong case, and "menu" holds them as two sub-groups.
class AssetsTest : public test::UiKitTest {
protected:
    void SetUp() override {
        UiKitTest::SetUp();
        ValueMap list{
            {"common", Value(sheetEntry(kSheet, "RGBA4444"))},
            {"odd", Value(sheetEntry(kUnitsSheet, "rgba4444"))},
            {"menu", Value(ValueMap{{"first", Value(sheetEntry(kSheet, "RGB565"))},
                                    {"second", Value(sheetEntry(kUnitsSheet, "RGBA8888"))}})}};
        engine::FileUtils::getInstance()->writeValueMapToFile(list, sheet.str() + "assets.plist");
        savedFormat = engine::Texture2D::getDefaultAlphaPixelFormat();
    }
    void TearDown() override {
        engine::Texture2D::setDefaultAlphaPixelFormat(savedFormat);
        UiKitTest::TearDown();
    }
    engine::Texture2D* texture(const char* key) {
        return director->getTextureCache()->getTextureForKey(key);
    }
    engine::SpriteFrame* frame(const char* name) {
        return engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    }

    PixelFormat savedFormat = PixelFormat::RGBA8888;
};

TEST(GVAssetsFormatTest, NamesMatchExactlyAndAnythingElseIsRgba8888) {
    struct Case {
        const char* name;
        PixelFormat format;
        bool logged;
    };
    const Case cases[] = {
        {"BGRA8888", PixelFormat::BGRA8888, false}, {"RGBA8888", PixelFormat::RGBA8888, false},
        {"RGB888", PixelFormat::RGB888, false},     {"RGB565", PixelFormat::RGB565, false},
        {"RGBA4444", PixelFormat::RGBA4444, false}, {"RGB5A1", PixelFormat::RGB5A1, false},
        {"PVRTC4", PixelFormat::PVRTC4, false},     {"PVRTC4A", PixelFormat::PVRTC4A, false},
        {"PVRTC2", PixelFormat::PVRTC2, false},     {"PVRTC2A", PixelFormat::PVRTC2A, false},
        {"rgba4444", PixelFormat::RGBA8888, true},  {"", PixelFormat::RGBA8888, true},
        {"A8", PixelFormat::RGBA8888, true},
    };
    for (const Case& c : cases) {
        label_test::LogCapture log;
        EXPECT_EQ(GVAssets::pixelFormatFromName(c.name), c.format) << c.name;
        EXPECT_EQ(log.contains(std::string("Texture format not found ") + c.name), c.logged)
            << c.name;
    }
    EXPECT_EQ(int(GVAssets::pixelFormatFromName("nonsense")), 2);
}

TEST_F(AssetsTest, GroupLoadsItsSheetsInTheirFormatAndUnloadReleasesThem) {
    label_test::LogCapture log;
    GVAssets::loadAssetGroup("assets.plist", "common");
    EXPECT_TRUE(log.contains("Time to load file assets.plist is "));
    ASSERT_NE(frame("gem.png"), nullptr);
    ASSERT_NE(texture(kSheetTexture), nullptr);
    // The GPU keeps 16-bit textures under the Metal names of their formats.
    EXPECT_EQ(texture(kSheetTexture)->getPixelFormat(), PixelFormat::MTL_ABGR4);
    EXPECT_EQ(engine::Texture2D::getDefaultAlphaPixelFormat(), PixelFormat::RGBA4444)
        << "the last sheet's format stays the default";

    GVAssets::unloadAssetGroup("assets.plist", "common");
    EXPECT_EQ(frame("gem.png"), nullptr);
    EXPECT_EQ(texture(kSheetTexture), nullptr) << "the texture key is released";
}

TEST_F(AssetsTest, UnknownFormatLogsAndLoadsAsRgba8888) {
    label_test::LogCapture log;
    GVAssets::loadAssetGroup("assets.plist", "odd");
    EXPECT_TRUE(log.contains("Texture format not found rgba4444"));
    ASSERT_NE(texture(kUnitsTexture), nullptr);
    EXPECT_EQ(texture(kUnitsTexture)->getPixelFormat(), PixelFormat::RGBA8888);
    GVAssets::unloadTexture(kUnitsSheet);
    EXPECT_EQ(texture(kUnitsTexture), nullptr);
}

TEST_F(AssetsTest, SubgroupsLoadInTheGivenOrderAndMissingKeysLoadNothing) {
    GVAssets::loadAssetSubgroups("assets.plist", ValueVector{Value("first"), Value("second")},
                                 "menu");
    ASSERT_NE(texture(kSheetTexture), nullptr);
    ASSERT_NE(texture(kUnitsTexture), nullptr);
    EXPECT_EQ(texture(kSheetTexture)->getPixelFormat(), PixelFormat::MTL_B5G6R5);
    EXPECT_EQ(engine::Texture2D::getDefaultAlphaPixelFormat(), PixelFormat::RGBA8888);

    GVAssets::unloadAssetSubgroup("assets.plist", "first", "menu");
    EXPECT_EQ(texture(kSheetTexture), nullptr);
    EXPECT_NE(texture(kUnitsTexture), nullptr) << "the other sub-group stays";

    label_test::LogCapture log;
    EXPECT_TRUE(GVAssets::readAssetList("assets.plist", "absent").empty());
    EXPECT_TRUE(log.contains("Time to load file assets.plist is ")) << "timed even when missing";
    EXPECT_TRUE(log.contains("no group \"absent\""));
    GVAssets::loadAssetSubgroup("assets.plist", "absent", "menu");  // logged, nothing loaded
}

}  // namespace
