#include <gtest/gtest.h>
#include <png.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <set>
#include <string>
#include <vector>

#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/GeometryParsing.h"
#include "engine/base/Director.h"
#include "engine/base/ValueLookup.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "game/settings/GameSettings.h"
#include "game/uikit/GVAssets.h"
#include "system/foundation/SourceTree.h"
#include "tests/engine/text/LabelTestSupport.h"
#include "tests/game/uikit/UiKitTestSupport.h"

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using engine::backend::PixelFormat;

const char* const kSheet = "GV4/Sprites/HD/sample-sheet.plist";
const char* const kSheetTexture = "GV4/Sprites/HD/sample-sheet.png";
const char* const kUnitsSheet = "GV4/Sprites/HD/testland-units.plist";
const char* const kUnitsTexture = "GV4/Sprites/HD/testland-units.png";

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

// A frame as a sheet of the bundle draws it: its size and its pixels.
struct FramePicture {
    std::string sheet;
    int width = 0;
    int height = 0;
    bool rotated = false;
    std::vector<unsigned char> rgba;

    bool samePicture(const FramePicture& other) const {
        return width == other.width && height == other.height && rotated == other.rotated &&
               rgba == other.rgba;
    }
};

struct SheetImage {
    int width = 0;
    std::vector<unsigned char> rgba;
};

SheetImage readRgba(const std::string& path) {
    SheetImage sheet;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return sheet;
    image.format = PNG_FORMAT_RGBA;
    std::vector<unsigned char> rgba(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) return sheet;
    sheet.width = int(image.width);
    sheet.rgba = std::move(rgba);
    return sheet;
}

// The scene loads one world's map at a time (its own sub-group), and every
// world's sheet names its picture "map.png".
bool isWorldMap(const std::string& sheet, const std::string& frame) {
    return frame == "map.png" && sheet.rfind("map-", 0) == 0;
}

// Frames are cached by name and the first sheet loaded keeps it, so a name
// two sheets draw differently shows whichever sheet the player happened to
// load first.
TEST(BundleSheetsTest, EachFrameNameHasOnePicture) {
    const std::filesystem::path sprites = fnd::sourceTreePath() + "/bundle/GV4/Sprites/HD";
    // Every sheet's frame records by name; only sheets that share a name are
    // decoded.
    std::map<std::filesystem::path, ValueMap> sheets;
    std::map<std::string, std::vector<std::filesystem::path>> sheetsOf;
    for (const auto& entry : std::filesystem::directory_iterator(sprites)) {
        if (entry.path().extension() != ".plist") continue;
        ValueMap sheet = engine::FileUtils::getInstance()->getValueMapFromFile(entry.path().string());
        if (sheet.count("frames") == 0 || sheet["frames"].getType() != Value::Type::MAP) continue;
        for (const auto& [name, value] : sheet["frames"].asValueMap()) {
            if (!isWorldMap(entry.path().filename().string(), name)) sheetsOf[name].push_back(entry.path());
        }
        sheets[entry.path()] = sheet["frames"].asValueMap();
    }
    ASSERT_FALSE(sheets.empty());
    std::map<std::filesystem::path, SheetImage> images;
    auto pictureOf = [&](const std::filesystem::path& plist, const std::string& name) {
        if (images.count(plist) == 0) {
            std::filesystem::path texture = plist;
            texture.replace_extension(".png");
            images[plist] = readRgba(texture.string());
        }
        const SheetImage& image = images[plist];
        ValueMap& record = sheets[plist][name].asValueMap();
        const engine::Rect rect = engine::parseRect(record["frame"].asString());
        FramePicture picture{plist.filename().string(), int(rect.size.width), int(rect.size.height),
                             record["rotated"].asBool(), {}};
        // A rotated frame lies across the sheet.
        const int across = picture.rotated ? picture.height : picture.width;
        const int down = picture.rotated ? picture.width : picture.height;
        for (int row = 0; row < down; ++row) {
            const size_t start = (size_t(rect.origin.y) + row) * image.width + size_t(rect.origin.x);
            if ((start + across) * 4 > image.rgba.size()) {
                ADD_FAILURE() << name << " lies outside " << picture.sheet << "'s picture";
                break;
            }
            picture.rgba.insert(picture.rgba.end(), image.rgba.begin() + long(start * 4),
                                image.rgba.begin() + long((start + across) * 4));
        }
        return picture;
    };
    for (const auto& [name, plists] : sheetsOf) {
        if (plists.size() < 2) continue;
        const FramePicture first = pictureOf(plists[0], name);
        for (size_t i = 1; i < plists.size(); ++i) {
            const FramePicture other = pictureOf(plists[i], name);
            EXPECT_TRUE(other.samePicture(first))
                << name << " is drawn differently by " << first.sheet << " (" << first.width << "x"
                << first.height << ") and " << other.sheet << " (" << other.width << "x" << other.height
                << ")";
        }
    }
}

// The animation files the game's code names and those its settings name
// (every string of a settings list that names one).
void collectAnimationFileNames(const Value& value, std::set<std::string>& names) {
    static const std::string kSuffix = "_animations.plist";
    switch (value.getType()) {
    case Value::Type::STRING: {
        const std::string& text = value.asString();
        if (text.size() > kSuffix.size() && text.ends_with(kSuffix)) names.insert(text);
        break;
    }
    case Value::Type::MAP:
        for (const auto& [key, inner] : value.asValueMap()) collectAnimationFileNames(inner, names);
        break;
    case Value::Type::VECTOR:
        for (const Value& inner : value.asValueVector()) collectAnimationFileNames(inner, names);
        break;
    default:
        break;
    }
}

std::map<std::string, std::string> animationFilesNamed() {
    namespace fs = std::filesystem;
    const fs::path root = fnd::sourceTreePath();
    std::map<std::string, std::string> where;
    // A whole literal only: a suffix joined to a prefix at run time starts
    // with "_" and is no file name.
    static const std::string kEnd = "_animations.plist\"";
    const auto isNameChar = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    for (const auto& entry : fs::recursive_directory_iterator(root / "game")) {
        const fs::path ext = entry.path().extension();
        if (ext != ".cpp" && ext != ".h") continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        const std::string source = text.str();
        for (size_t end = source.find(kEnd); end != std::string::npos; end = source.find(kEnd, end + 1)) {
            size_t start = end;
            while (start > 0 && isNameChar(source[start - 1])) --start;
            if (start == 0 || source[start - 1] != '"' || start == end || source[start] == '_') continue;
            where.emplace(source.substr(start, end + kEnd.size() - 1 - start), entry.path().filename().string());
        }
    }
    for (const auto& entry : fs::directory_iterator(root / "bundle")) {
        if (entry.path().extension() != ".plist") continue;
        std::set<std::string> names;
        collectAnimationFileNames(
            Value(engine::FileUtils::getInstance()->getValueMapFromFile(entry.path().string())), names);
        for (const std::string& name : names) where.emplace(name, entry.path().filename().string());
    }
    return where;
}

// Every frame name the sheets of `sprites` draw.
std::set<std::string> frameNamesOfSheets(const std::filesystem::path& sprites) {
    std::set<std::string> frames;
    for (const auto& entry : std::filesystem::directory_iterator(sprites)) {
        if (entry.path().extension() != ".plist") continue;
        ValueMap sheet = engine::FileUtils::getInstance()->getValueMapFromFile(entry.path().string());
        if (sheet.count("frames") == 0 || sheet["frames"].getType() != Value::Type::MAP) continue;
        for (const auto& [name, value] : sheet["frames"].asValueMap()) frames.insert(name);
    }
    return frames;
}

// A file the code or the settings name but the bundle lacks builds no body
// (a missing-asset line and an invisible effect); so does a frame its
// animations step through that no sheet draws. Every file of the bundle's
// animations folder is walked for its frames, also those that only an asset
// group lists or whose names the code joins at run time.
TEST(BundleSheetsTest, EveryAnimationFileTheGameNamesIsBundledWithItsFrames) {
    const std::filesystem::path bundle = fnd::sourceTreePath() + "/bundle";
    const std::set<std::string> frames = frameNamesOfSheets(bundle / "GV4/Sprites/HD");
    std::map<std::string, std::string> named = animationFilesNamed();
    ASSERT_GT(named.count("explosion_animations.plist"), 0u) << "the scan finds no names";
    for (const auto& entry : std::filesystem::directory_iterator(bundle / "animations")) {
        if (entry.path().extension() == ".plist") named.emplace(entry.path().filename().string(), "the bundle");
    }
    for (const auto& [file, namedBy] : named) {
        const std::filesystem::path path = bundle / "animations" / file;
        if (!std::filesystem::exists(path)) {
            ADD_FAILURE() << file << ", named by " << namedBy << ", is not in the bundle";
            continue;
        }
        ValueMap record = engine::FileUtils::getInstance()->getValueMapFromFile(path.string());
        // Skeletons and layered bodies draw from their own parts; frame
        // animations step through "<prefix>_NNNN.png".
        if (record.count("animations") == 0 || record["animations"].getType() != Value::Type::MAP) continue;
        for (const auto& [name, value] : record["animations"].asValueMap()) {
            if (value.getType() != Value::Type::MAP) continue;
            const ValueMap& definition = value.asValueMap();
            if (definition.count("layerStart") != 0 || definition.count("prefix") == 0) continue;
            const std::string prefix = definition.at("prefix").asString();
            const int from = definition.count("fromIndex") ? definition.at("fromIndex").asInt() : 0;
            const int to = definition.count("toIndex") ? definition.at("toIndex").asInt() : 0;
            if (from == 0 && to == 0) {
                // A still: the prefix is the frame's own name.
                EXPECT_EQ(frames.count(prefix), 1u) << file << "'s still " << name << " shows " << prefix
                                                     << ", which no sheet draws";
                continue;
            }
            for (int index = from; index <= to; ++index) {
                char frame[16];
                std::snprintf(frame, sizeof frame, "_%04d.png", index);
                EXPECT_EQ(frames.count(prefix + frame), 1u)
                    << file << "'s " << name << " steps through " << prefix + frame << ", which no sheet draws";
            }
        }
    }
}

// The PNG file's width and height, from its header; zeros when it is none.
engine::Size pngSize(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    unsigned char header[24] = {};
    if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return {};
    const auto word = [&](int at) {
        return float((unsigned(header[at]) << 24) | (unsigned(header[at + 1]) << 16) |
                     (unsigned(header[at + 2]) << 8) | unsigned(header[at + 3]));
    };
    return engine::Size(word(16), word(20));
}

// The game shows its art at two pixels a point, so a sheet written a pixel a
// point shows at half its size. A frame's figures count its sheet's pixels:
// at two a point every size is even. The picture is the size the metadata
// declares (the frames' texture coordinates are divided by it), and no sheet
// is left in the folders the sprite root shadows.
TEST(BundleSheetsTest, EverySheetOfTheSpriteRootIsAtTwoPixelsAPoint) {
    const std::filesystem::path bundle = fnd::sourceTreePath() + "/bundle";
    int sheets = 0;
    for (const auto& entry : std::filesystem::directory_iterator(bundle / "GV4/Sprites/HD")) {
        if (entry.path().extension() != ".plist") continue;
        ValueMap sheet = engine::FileUtils::getInstance()->getValueMapFromFile(entry.path().string());
        ASSERT_EQ(sheet.count("frames"), 1u) << entry.path();
        ++sheets;
        const std::string name = entry.path().filename().string();
        const ValueMap& metadata = sheet["metadata"].asValueMap();
        const std::filesystem::path picture = bundle / "GV4/Sprites/HD" / metadata.at("textureFileName").asString();
        const engine::Size declared = engine::parseSize(metadata.at("size").asString());
        const engine::Size stored = pngSize(picture);
        EXPECT_TRUE(stored.width == declared.width && stored.height == declared.height)
            << name << ": " << stored.width << " x " << stored.height << " for " << declared.width << " x "
            << declared.height;
        for (const auto& [frame, value] : sheet["frames"].asValueMap()) {
            const ValueMap& record = value.asValueMap();
            const engine::Size size = engine::parseRect(record.at("frame").asString()).size;
            const engine::Size source = engine::parseSize(record.at("sourceSize").asString());
            const engine::Rect colour = engine::parseRect(record.at("sourceColorRect").asString());
            const engine::Vec2 offset = engine::parsePoint(record.at("offset").asString());
            for (float figure : {size.width, size.height, source.width, source.height, colour.origin.x,
                                 colour.origin.y, colour.size.width, colour.size.height, offset.x, offset.y}) {
                if (int(figure) % 2 != 0) {
                    ADD_FAILURE() << name << "'s " << frame << " has an odd figure " << figure;
                    break;
                }
            }
        }
    }
    EXPECT_GT(sheets, 30);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(bundle / "sprites")) {
        EXPECT_NE(entry.path().extension(), ".plist") << entry.path() << " outside the sprite root";
    }
}

// The animation file of a record's "animations" map.
std::string animationFileOf(const Value& animations) {
    if (animations.getType() != Value::Type::MAP) return "";
    const ValueMap& map = animations.asValueMap();
    const auto file = map.find("animations_file");
    return file != map.end() && file->second.getType() == Value::Type::STRING ? file->second.asString() : "";
}

// What a tower card builds in a stage shows the body its record names (its
// frame, its animation file and its shooters'), drawn by a sheet; no two
// cards' towers show the same picture, or a player sees one tower under
// another's card.
TEST(BundleSheetsTest, EachTowerCardsTowerShowsABodyOfItsOwn) {
    const std::filesystem::path bundle = fnd::sourceTreePath() + "/bundle";
    const std::set<std::string> frames = frameNamesOfSheets(bundle / "GV4/Sprites/HD");
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // Each record as the stage reads it: merged over its base.
    const ValueMap towers = GameSettings::resolveUnitDefinitions(
        files->getValueMapFromFile((bundle / "towers_settings.plist").string()), "towers_settings.plist");
    const ValueMap cards = files->getValueMapFromFile((bundle / "card_settings.plist").string());
    ASSERT_EQ(cards.count("cards"), 1u);
    std::map<std::string, std::string> shownBy;
    int built = 0;
    for (const auto& [card, value] : cards.at("cards").asValueMap()) {
        if (value.getType() != Value::Type::MAP) continue;
        const ValueMap& record = value.asValueMap();
        const auto type = record.find("type");
        const auto part = record.find("part_key");
        if (type == record.end() || part == record.end() || type->second.asInt() < 5 || type->second.asInt() > 7) continue;
        SCOPED_TRACE(card);
        const std::string tower = part->second.asString();
        const auto resolved = towers.find(tower);
        ASSERT_TRUE(resolved != towers.end() && resolved->second.getType() == Value::Type::MAP)
            << "no tower record " << tower;
        const ValueMap& fields = resolved->second.asValueMap();
        ++built;
        std::vector<std::string> body;
        const Value& frame = engine::valueAt(fields, "single_frame");
        ASSERT_EQ(frame.getType(), Value::Type::STRING) << tower << " names no body frame";
        EXPECT_EQ(frames.count(frame.asString()), 1u) << tower << "'s " << frame.asString() << " is drawn by no sheet";
        body.push_back(frame.asString());
        body.push_back(animationFileOf(engine::valueAt(fields, "animations")));
        const Value& shooters = engine::valueAt(fields, "shooters");
        if (shooters.getType() == Value::Type::VECTOR) {
            for (const Value& shooter : shooters.asValueVector()) {
                if (shooter.getType() != Value::Type::MAP) continue;
                const auto animations = shooter.asValueMap().find("animations");
                if (animations != shooter.asValueMap().end()) body.push_back(animationFileOf(animations->second));
            }
        }
        for (const std::string& picture : body) {
            if (picture.empty()) continue;
            const auto [first, fresh] = shownBy.emplace(picture, tower);
            EXPECT_TRUE(fresh || first->second == tower) << tower << " shows " << picture << ", as " << first->second
                                                         << " does";
        }
    }
    EXPECT_GT(built, 1) << "the scan finds no tower cards";
}

// Pictures a new player's road reaches (every map visit, every enemy's life
// bar, the info panel's damage line, the deck lesson, the cards booster)
// must be in the sheet the screen loads, or the player sees nothing where
// they belong.
TEST(BundleSheetsTest, PicturesOnANewPlayersRoadAreInTheSheetsTheirScreensLoad) {
    const std::filesystem::path sprites = fnd::sourceTreePath() + "/bundle/GV4/Sprites/HD";
    const struct {
        const char* frame;
        const char* sheet;  // the sheet the screen that shows the frame loads
    } cases[] = {
        {"map_gui_mission_icon.png", "map-hud.plist"},
        {"lifebar_white_small.png", "stage-objects.plist"},
        {"lifebar_white_med.png", "stage-objects.plist"},
        {"lifebar_white_medBig.png", "stage-objects.plist"},
        {"lifebar_white_big.png", "stage-objects.plist"},
        {"small_portraits_towers0001.png", "deck-builder.plist"},
        {"icon_damage.png", "encyclopedia.plist"},
    };
    for (const auto& entry : cases) {
        ValueMap sheet = engine::FileUtils::getInstance()->getValueMapFromFile((sprites / entry.sheet).string());
        ASSERT_EQ(sheet.count("frames"), 1u) << entry.sheet;
        EXPECT_EQ(sheet["frames"].asValueMap().count(entry.frame), 1u) << entry.sheet << " lacks " << entry.frame;
    }
    // The cards booster makes its glow from a file of its own, not a frame.
    EXPECT_TRUE(std::filesystem::exists(sprites / "asst_booster_glow_cards.png"));
}

// The briefing cuts its polaroid out of a world's campaign map by texture
// pixels, two to a point of the 1068 x 600 map, from the texture's origin:
// each world's map is a 2136 x 1200 picture alone on its texture, and the
// world's flags and props stand on the map.
TEST(BundleSheetsTest, EachWorldsMapIsACampaignPictureOfItsOwnWithItsFlagsAndPropsOnIt) {
    const std::string bundle = fnd::sourceTreePath() + "/bundle/";
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const ValueMap metagame = files->getValueMapFromFile(bundle + "metagame_settings.plist");
    ASSERT_EQ(metagame.count("worlds"), 1u);
    const engine::Rect map(0, 0, 1068, 600);
    int worlds = 0;
    for (const Value& worldValue : metagame.at("worlds").asValueVector()) {
        const ValueMap world = worldValue.asValueMap();
        if (world.count("map") == 0) continue;
        const std::string key = world.at("key").asString();
        SCOPED_TRACE(key);
        ++worlds;
        const ValueMap group = files->getValueMapFromFile(bundle + "mapScene.assets.plist")["map_" + key].asValueMap();
        ASSERT_EQ(group.count("textures"), 1u);
        int pictures = 0;
        for (const auto& [plist, options] : group.at("textures").asValueMap()) {
            ValueMap sheet = files->getValueMapFromFile(bundle + "GV4/Sprites/HD/" + plist);
            const ValueMap frames = sheet["frames"].asValueMap();
            if (frames.count("map.png") == 0) continue;
            ++pictures;
            EXPECT_EQ(frames.size(), 1u) << plist << ": the map shares its texture";
            ValueMap frame = frames.at("map.png").asValueMap();
            EXPECT_TRUE(engine::parseRect(frame["frame"].asString()).equals(engine::Rect(0, 0, 2136, 1200)))
                << plist << ": " << frame["frame"].asString();
            EXPECT_FALSE(frame["rotated"].asBool()) << plist;
            const std::string size = sheet["metadata"].asValueMap()["size"].asString();
            EXPECT_TRUE(engine::parseSize(size).equals(engine::Size(2136, 1200))) << plist << ": " << size;
        }
        EXPECT_EQ(pictures, 1) << "one sheet of the world's group holds its map";
        ValueMap worldMap = world.at("map").asValueMap();
        for (const char* list : {"flags", "props"}) {
            for (const Value& entry : worldMap[list].asValueVector()) {
                ValueMap record = entry.asValueMap();
                ValueMap position = record["position"].asValueMap();
                const engine::Vec2 at(position["x"].asFloat(), position["y"].asFloat());
                EXPECT_TRUE(map.containsPoint(at)) << list << " at (" << at.x << ", " << at.y << ")";
            }
        }
    }
    EXPECT_GE(worlds, 2);
}

}  // namespace

