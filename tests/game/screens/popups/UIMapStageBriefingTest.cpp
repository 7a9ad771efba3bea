/*
 * Drives the stage briefing popup through a fake map world and checks what it shows, when it
 * closes and how it launches a stage. The fixture writes a world configuration, and where needed
 * level files and saved progress, then creates the briefing, so this data must be in place before
 * the popup opens. Simple display checks read the popup's nodes straight after creation; tests
 * that tap first let time run so that the entry animation settles. Launches are observed through a
 * custom event whose listener records each one, which lets tests count them as well as compare
 * their parameters. Lesson tests use a real map scene instead of the plain one and follow the
 * tutorial by its step numbers.
 */
#include "game/screens/popups/UIMapStageBriefing.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <string>
#include <thread>
#include <vector>

#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteFrame.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/Director.h"
#include "engine/base/EventCustom.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerCustom.h"
#include "engine/base/Scheduler.h"
#include "engine/platform/Image.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TexturedQuad.h"
#include "engine/text/Label.h"
#include "engine/ui/Scale9Sprite.h"
#include "game/meta/GameBoosters.h"
#include "game/screens/MapTutorialLink.h"
#include "game/screens/frontend/GVLoadingLayer.h"
#include "game/screens/popups/BriefingBoosters.h"
#include "game/screens/popups/UIButtonConfirm.h"
#include "game/uikit/GVButton.h"
#include "game/uikit/GVUITooltip.h"
#include "tests/engine/2d/SpriteSheetSupport.h"
#include "tests/game/screens/MapTestSupport.h"

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

// Briefings of a test world, opened over a plain scene: the stage records,
// rewards and level files are written by each test.
class UIMapStageBriefingTest : public test::MapTest {
protected:
    // The base fixture goes first because the helpers used here, such as the sprite frame cache
    // and the settings folder, belong to it. Boosters live in a singleton that outlasts a test, so
    // they are cleared on the way in as well as on the way out.
    void SetUp() override {
        MapTest::SetUp();
        // Stand-alone frames under the names the popup looks up, so most tests need no bundled
        // sheet. The polaroid tests swap in or add real sheets, because there the exact pixels
        // matter.
        addFrames({{"map.png", 0, 0, 128, 128},
                   {"briefing_play_button.png", 0, 0, 180, 56},
                   {"menues_back_button.png", 0, 0, 64, 56},
                   {"asst_close_btn.png", 0, 0, 40, 40},
                   {"briefing_weather_0001.png", 0, 0, 40, 40},
                   {"briefing_weather_0002.png", 0, 0, 40, 40},
                   {"briefing_weather_0004.png", 0, 0, 40, 40},
                   {"briefing_container_full_01.png", 0, 0, 100, 100},
                   {"tutorial_power_tooltip.png", 0, 0, 60, 60},
                   {"tutorial_power_tooltip_arrow.png", 0, 0, 20, 20}});
        GameBoosters::getInstance()->clearActiveBoosters(true);
        // The boosters panel reaches the lesson as the program's does.
        MapScene::installLessonLink();
    }
    // Undoes the global state before the base fixture goes down: the lesson link is replaced by an
    // empty one, and the booster settings and the saved tooltip flag return to their blank values.
    // A flag left at true would change which briefings show the boosters panel in later tests.
    void TearDown() override {
        MapTutorialLink::install({});
        GameBoosters::getInstance()->clearActiveBoosters(true);
        GameBoosters::getInstance()->setSettings({});
        GameSave::getInstance()->setTutorialMapTooltipBoosters(false);
        MapTest::TearDown();
    }

    // A world of six stages; `stage` gets `record` merged over its position.
    void setWorld(const std::string& key, int stage, const ValueMap& record, const ValueMap& prizes = {}) {
        // The two lists run in parallel: entry n - 1 of both the flags and the rewards belongs to
        // stage n. All six stages get an entry in each, so the indexes stay aligned even when a
        // single stage matters.
        ValueVector flags, rewards;
        for (int n = 1; n <= 6; ++n) {
            ValueMap flag{{"position", point(200, 200)}};
            // The record is copied in after the default position, so a "position" in it replaces
            // (200, 200), while a record without one keeps the default. A stage outside 1 to 6
            // would match no entry and its record would be dropped.
            if (n == stage) {
                for (const auto& [name, value] : record) flag[name] = value;
            }
            flags.emplace_back(flag);
            rewards.emplace_back(ValueMap{{"prizes", Value(n == stage ? prizes : ValueMap())}});
        }
        // The configuration holds this one world, with stage 6 as its boss stage; the boss case of
        // the flag test depends on that number. The world is configured first and selected by the
        // same key afterwards.
        GameWorlds::getInstance()->setWorldsConfig({Value(ValueMap{{"key", Value(key)},
                                                                 {"boss_stage", Value(6)},
                                                                 {"level_rewards", Value(rewards)},
                                                                 {"map", Value(ValueMap{{"flags", Value(flags)}})}})});
        GameWorlds::getInstance()->setSelectedWorld(key);
    }
    // Writes the two files of a level under names built from world and stage, for example
    // "swamp_level2_data.plist" and "swamp_level2_campaign.plist". Waves are empty records, so
    // nothing but their count carries meaning: waves = 4 gives a list of four empty dictionaries.
    void writeLevel(const std::string& world, int stage, const ValueVector& objects, int waves) {
        ValueVector list(static_cast<size_t>(waves), Value(ValueMap()));
        const std::string base = world + "_level" + std::to_string(stage);
        settings.write(base + "_data.plist", plist(ValueMap{{"objects", Value(objects)}}));
        settings.write(base + "_campaign.plist", plist(ValueMap{{"waves", Value(list)}}));
    }
    // Handles exactly one shape: a dictionary of arrays whose entries are flat dictionaries. Inner
    // values are all written as strings, and text is not escaped, so keys and values must be free
    // of XML's special characters. An empty entry still yields its own dict element, which keeps
    // the wave count right.
    static std::string plist(const ValueMap& map) {
        std::string body;
        for (const auto& [key, value] : map) {
            body += "<key>" + key + "</key><array>";
            for (const Value& entry : value.asValueVector()) {
                body += "<dict>";
                for (const auto& [k, v] : entry.asValueMap()) body += "<key>" + k + "</key><string>" + v.asString() + "</string>";
                body += "</dict>";
            }
            body += "</array>";
        }
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>" + body +
               "</dict></plist>\n";
    }

    // Adds the briefing to the scene without running a frame, so callers can see its initial
    // state. The pointer passes through keep because some tests read the briefing after it has
    // left the scene; a test that needs it destroyed calls create itself. Null comes back
    // unchanged for the caller to assert on.
    UIMapStageBriefing* open(int stage, bool special = false) {
        UIMapStageBriefing* briefing = UIMapStageBriefing::create(stage, special);
        if (briefing != nullptr) scene->addChild(keep(briefing));
        return briefing;
    }
    // What each "vl_launched_stage" found: the loading layers then on the
    // running scene (the layer replaces the scene soon after), and the map.
    struct Layer {
        int from, to, z;
        ValueMap params;
    };
    struct Launch {
        std::vector<Layer> layers;
        ValueMap map;
    };
    void watchLaunches() {
        // The listener must be registered before the action that launches, or the event is missed.
        // It goes into the fixture's listeners list and captures this, so it writes to the
        // launches of the running test.
        listeners.push_back(director->getEventDispatcher()->addCustomEventListener(
            UIMapStageBriefing::kLaunchedEvent, [this](engine::EventCustom* event) {
                Launch launch;
                for (engine::Node* child : director->getRunningScene()->getChildren()) {
                    if (auto* layer = dynamic_cast<GVLoadingLayer*>(child)) {
                        launch.layers.push_back({layer->getFromScene(), layer->getToScene(),
                                                 layer->getLocalZOrder(), layer->getParams()});
                    }
                }
                // The event's user data is an untyped pointer, and the cast relies on the sender
                // passing a ValueMap. The map is copied so that the record stays valid after the
                // dispatch ends.
                launch.map = *static_cast<ValueMap*>(event->getUserData());
                launches.push_back(launch);
            }));
    }
    // One entry per launch event in order of arrival, so its size is the number of launches. Empty
    // means no launch was announced yet, or that watchLaunches was not called.
    std::vector<Launch> launches;
    // Taps the node's anchor point, which is the visual centre for a node anchored in its middle.
    // The position is in the parent's space, so the parent does the conversion and the node must
    // be attached to one.
    void tapCentre(engine::Node* node) {
        const engine::Vec2 at = node->getParent()->convertToWorldSpace(node->getPosition());
        touch(at.x, at.y);
    }
};

// Difficulty maps to a count of lit skulls out of five: tutorial 1, normal 3, hard 4. Brutal is
// the exception, since it swaps all five for a different frame. A missing key and an unknown key
// both fall back to normal.
TEST_F(UIMapStageBriefingTest, SkullsShowTheDifficulty) {
    struct Case {
        const char* name;
        const char* difficulty;  // null: no key
        std::vector<std::string> skulls;
    };
    const std::string lit = "briefing_difficulty_skulls_0001.png";
    const std::string unlit = "briefing_difficulty_skulls_0002.png";
    const std::string brutal = "briefing_difficulty_skulls_0003.png";
    const Case cases[] = {
        {"tutorial", "UI_BRIEFING_DIFFICULTY_TYPE_TUTORIAL", {lit, unlit, unlit, unlit, unlit}},
        {"none reads as normal", nullptr, {lit, lit, lit, unlit, unlit}},
        {"hard", "UI_BRIEFING_DIFFICULTY_TYPE_HARD", {lit, lit, lit, lit, unlit}},
        {"brutal", "UI_BRIEFING_DIFFICULTY_TYPE_BRUTAL", {brutal, brutal, brutal, brutal, brutal}},
        {"an unknown key reads as normal", "UI_BRIEFING_DIFFICULTY_TYPE_NIGHTMARE", {lit, lit, lit, unlit, unlit}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ValueMap record;
        // The key is left out altogether for the null case, which tests an absent entry rather
        // than an empty one.
        if (c.difficulty != nullptr) record["difficulty"] = c.difficulty;
        setWorld("wasteland", 2, record);
        UIMapStageBriefing* briefing = open(2);
        ASSERT_NE(briefing, nullptr);
        std::vector<std::string> skulls;
        // Frame names are compared as one list, so a failure prints the whole row of skulls and a
        // wrong order counts as a failure too.
        for (int i = 0; i < 5; ++i) skulls.push_back(briefing->getSkull(i)->getName());
        EXPECT_EQ(skulls, c.skulls);
    }
}

// The XP label shows the sum of both parts, so 120 plus 30 reads "150", and a missing extra counts
// as nothing, so 100 alone reads "100". The plutonium icon and label exist in both cases; without
// a plutonium prize they are hidden, not absent.
TEST_F(UIMapStageBriefingTest, TheRewardsShowXpWithItsExtraAndPlutoniumOnlyWhenPaid) {
    struct Case {
        const char* name;
        ValueMap prizes;
        std::string xp;
        bool plutonium;
    };
    const Case cases[] = {
        {"xp and extra, no plutonium", {{"xp", Value(120)}, {"extra_xp", Value(30)}}, "150", false},
        {"with plutonium", {{"xp", Value(100)}, {"plutonium", Value(5)}}, "100", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setWorld("wasteland", 2, {}, c.prizes);
        UIMapStageBriefing* briefing = open(2);
        ASSERT_NE(briefing->getXpLabel(), nullptr);
        EXPECT_EQ(briefing->getXpLabel()->getString(), c.xp);
        EXPECT_EQ(briefing->getPlutoniumIcon()->isVisible(), c.plutonium);
        EXPECT_EQ(briefing->getPlutoniumLabel()->isVisible(), c.plutonium);
    }
}

// The record's "stage_number" is display text only: stage 2 with number 12 shows "12" although it
// is still opened as stage 2. Without the key the badge falls back to the stage passed to create.
TEST_F(UIMapStageBriefingTest, TheStageBadgeShowsTheRecordsNumberElseTheStage) {
    setWorld("wasteland", 2, {{"stage_number", Value(12)}});
    EXPECT_EQ(open(2)->getStageNumberLabel()->getString(), "12");
    setWorld("wasteland", 2, {});
    EXPECT_EQ(open(2)->getStageNumberLabel()->getString(), "2");
}

// The cases pin an order of precedence for the flag. Stars won come first, so two stars on a stage
// that unlocks others still give 0003; then the boss stage, which wins over unlocking as well;
// then a stage that unlocks others; then the plain one. The stars picture is simply numbered stars
// + 1, so three stars give 0004 and none gives 0001.
TEST_F(UIMapStageBriefingTest, ThePolaroidsFlagAndStarsFollowTheStarsWon) {
    struct Case {
        const char* name;
        int stage;
        int stars;
        bool unlocks;
        std::string flag;
        std::string stars_;
    };
    const Case cases[] = {
        {"one star", 2, 1, false, "map_flag_0002.png", "briefing_stars_0002.png"},
        {"two stars", 2, 2, true, "map_flag_0003.png", "briefing_stars_0003.png"},
        {"three stars", 2, 3, false, "map_flag_0004.png", "briefing_stars_0004.png"},
        {"the boss stage", 6, 0, true, "map_flag_0006.png", "briefing_stars_0001.png"},
        {"a stage that opens others", 2, 0, true, "map_flag_0001.png", "briefing_stars_0001.png"},
        {"a plain stage", 2, 0, false, "map_flag_0007.png", "briefing_stars_0001.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ValueMap record;
        // Plain stages get no "unlock_levels" key at all, as setWorld adds none by itself.
        if (c.unlocks) record["unlock_levels"] = ValueVector{Value(3)};
        setWorld("wasteland", c.stage, record);
        // Stars have to be recorded before the briefing opens, because its sprites are checked
        // immediately after creation with no update in between.
        setStages({{c.stage, c.stars}});
        UIMapStageBriefing* briefing = open(c.stage);
        ASSERT_NE(briefing->getFlagSprite(), nullptr) << "a snapshot of the map with the flag";
        EXPECT_EQ(briefing->getFlagSprite()->getName(), c.flag);
        EXPECT_EQ(briefing->getStarsSprite()->getName(), c.stars_);
    }
}

// The polaroid is the window of the campaign map around the flag: the
// texture rectangle (2x - 197, 990 - 2(y + 20), 394, 420) in pixels of the
// map's own frame, keeping its rotation and offset, in a sprite the size of
// the whole 2136 x 1200 picture whose middle shows the window; the flag,
// 20 points below that middle, stands on the map's point (x, y). By the
// map's corner the window reaches off the picture and is shown as it is.
TEST_F(UIMapStageBriefingTest, ThePolaroidIsTheMapsWindowAroundTheFlag) {
    // The sheets below are read at the game's content scale, two pixels a
    // point, which the screens' fixture sets up.
    ASSERT_FLOAT_EQ(director->getContentScaleFactor(), 2);
    // A rotated, trimmed map on a sheet of its own, named as the bundle's.
    const std::string turned = sheet.write(
        "turned-map.plist",
        sprite_test::sheetXml({{"map.png", sprite_test::key("frame", "{{0,0},{64,64}}") +
                                               sprite_test::key("offset", "{6,-4}") +
                                               sprite_test::key("sourceSize", "{80,70}") +
                                               "<key>rotated</key><true/>"}},
                              "<key>format</key><integer>2</integer>" + sprite_test::key("textureFileName", "kit.png")));
    // Each case names the sheet and the flag's point, together with the rotation and offset the
    // cut frame must inherit from the map's frame. The second case is chosen so that the window
    // starts at negative coordinates.
    struct Case {
        const char* name;
        std::string sheet;  // the sheet "map.png" comes from
        float x, y;         // the flag on the map
        bool rotated;
        engine::Vec2 offset;
    };
    const Case cases[] = {
        {"the bundle's map, a flag inside it", "GV4/Sprites/HD/map-wasteland.plist", 507, 220, false, engine::Vec2::ZERO},
        {"a flag by the map's top-left corner", "GV4/Sprites/HD/map-wasteland.plist", 20, 570, false, engine::Vec2::ZERO},
        {"a rotated, trimmed map frame", turned, 300, 200, true, engine::Vec2(6, -4)},
    };
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture's own "map.png" makes way for the case's.
        cache->removeSpriteFramesFromFile(c.sheet);
        cache->addSpriteFramesWithFile(c.sheet);
        engine::SpriteFrame* map = cache->getSpriteFrameByName("map.png");
        ASSERT_NE(map, nullptr);
        // Confirms that the intended "map.png" is in the cache, since a leftover frame of the same
        // name would make the rotated case test nothing.
        ASSERT_EQ(map->isRotated(), c.rotated);
        setWorld("wasteland", 2, {{"position", point(c.x, c.y)}});

        UIMapStageBriefing* briefing = open(2);
        ASSERT_NE(briefing, nullptr);
        engine::Sprite* snapshot = briefing->getSnapshot();
        ASSERT_NE(snapshot, nullptr);
        EXPECT_EQ(snapshot->getParent(), briefing->getPolaroidFrame());
        EXPECT_EQ(snapshot->getLocalZOrder(), -1);
        EXPECT_EQ(snapshot->getPosition(), engine::Vec2(120, 124));
        engine::SpriteFrame* cut = snapshot->getSpriteFrame();
        ASSERT_NE(cut, nullptr);
        // The window is a second frame on the same texture, so the picture is cut by rectangle and
        // not by copying pixels.
        EXPECT_EQ(cut->getTexture(), map->getTexture());
        const engine::Rect window = cut->getRectInPixels();
        // For the flag at (507, 220) the window starts at x = 1014 - 197 = 817 and y = 990 - 480 =
        // 510. Half the window, 197 by 210, added to that gives (1014, 720), which is the map
        // point 20 above the flag in pixels from the top. For the corner flag at (20, 570) the
        // origin is (-157, -190), and it must not be clamped.
        EXPECT_FLOAT_EQ(window.origin.x, 2 * c.x - 197);
        EXPECT_FLOAT_EQ(window.origin.y, 990 - 2 * (c.y + 20));
        EXPECT_FLOAT_EQ(window.size.width, 394);
        EXPECT_FLOAT_EQ(window.size.height, 420);
        EXPECT_EQ(cut->isRotated(), c.rotated);
        EXPECT_EQ(cut->getOffsetInPixels(), c.offset);
        // Keeping the whole picture as the original size is what makes the sprite 2136 / 2 by 1200
        // / 2, that is 1068 by 600 points, although the window itself is just 394 by 420 pixels.
        EXPECT_FLOAT_EQ(cut->getOriginalSizeInPixels().width, 2136);
        EXPECT_FLOAT_EQ(cut->getOriginalSizeInPixels().height, 1200);

        engine::Sprite* flag = briefing->getFlagSprite();
        ASSERT_NE(flag, nullptr);
        EXPECT_EQ(flag->getParent(), snapshot);
        const engine::Size size = snapshot->getContentSize();
        EXPECT_TRUE(size.equals(engine::Size(1068, 600))) << size.width << " x " << size.height;
        // The flag is a child of the snapshot, so its place is in the snapshot's own space: (534,
        // 280), which is 20 points below the middle. It is the same for each case, because the
        // window moves instead of the flag.
        EXPECT_EQ(flag->getPosition(), engine::Vec2(size.width / 2, size.height / 2 - 20));
        // A rotated frame has its texture axes swapped against the quad's, so reading u from x and
        // v from y holds for upright frames alone. The rotated case rests on the rectangle,
        // rotation and offset checks above.
        if (!c.rotated) {
            // The texture pixel drawn under the flag's foot, read off the
            // quad: two pixels a map point, rows from the picture's top.
            const engine::TexturedQuad& quad = snapshot->getQuad();
            const engine::Vec2 at = flag->getPosition();
            // Linear interpolation between the bottom-left and top-right corners: the flag's share
            // of the quad's width picks the same share of the u range, and likewise for v with the
            // height.
            const float u = quad.bl.u + (at.x - quad.bl.vertices.x) / (quad.tr.vertices.x - quad.bl.vertices.x) *
                                            (quad.tr.u - quad.bl.u);
            const float v = quad.bl.v + (at.y - quad.bl.vertices.y) / (quad.tr.vertices.y - quad.bl.vertices.y) *
                                            (quad.tr.v - quad.bl.v);
            // For the flag at (507, 220) the pixel must be column 1014 and row 1200 - 440 = 760,
            // within one pixel. The row is subtracted from 1200 because map points count upwards
            // while texture rows count down.
            EXPECT_NEAR(u * float(map->getTexture()->getPixelsWide()), 2 * c.x, 1);
            EXPECT_NEAR(v * float(map->getTexture()->getPixelsHigh()), 1200 - 2 * c.y, 1);
        }
        // Drawn as it is, also where it reaches past the picture.
        frames(3);
    }
}

// The bundle's polaroid, drawn where the briefing puts it, ends short of
// where the description starts: the text never touches the picture.
TEST_F(UIMapStageBriefingTest, TheDescriptionKeepsItsDistanceFromThePolaroid) {
    const std::string sheetName = "GV4/Sprites/HD/map-popups.plist";
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    // Remembers whether the frame was already cached, so that the sheet is removed at the end only
    // if this test added it.
    const bool loaded = cache->getSpriteFrameByName("briefing_polaroid_frame.png") != nullptr;
    if (!loaded) cache->addSpriteFramesWithFile(sheetName);
    engine::SpriteFrame* art = cache->getSpriteFrameByName("briefing_polaroid_frame.png");
    ASSERT_NE(art, nullptr);
    // The scan below walks the sheet by the frame's upright rectangle; on a rotated frame, columns
    // of the sheet would not be columns of the art.
    ASSERT_FALSE(art->isRotated());
    setWorld("wasteland", 2, {{"text_description", Value("UI_BRIEFING_DESC")}});
    UIMapStageBriefing* briefing = open(2);
    ASSERT_NE(briefing, nullptr);
    engine::Sprite* frame = briefing->getPolaroidFrame();
    // Measuring the sheet says something about the briefing only if the polaroid really uses this
    // frame. The shared parent checked next to it puts the picture's and the text's x positions in
    // one coordinate space, so they can be subtracted directly.
    ASSERT_EQ(frame->getSpriteFrame(), art);
    ASSERT_EQ(frame->getParent(), briefing->getContainer());
    engine::Label* description = briefing->getDescriptionLabel();
    ASSERT_NE(description, nullptr);
    ASSERT_EQ(description->getParent(), briefing->getContainer());

    // The rightmost column of the art with any opaque pixel.
    engine::Image sheetImage;
    ASSERT_TRUE(sheetImage.initWithImageFile("GV4/Sprites/HD/map-popups.png"));
    // The scan steps four bytes a pixel and reads the fourth as alpha, so any other pixel format
    // has to stop the test here.
    ASSERT_EQ(sheetImage.getDataLen(), int64_t{4} * sheetImage.getWidth() * sheetImage.getHeight()) << "RGBA";
    const engine::Rect rect = art->getRectInPixels();
    int lastOpaque = -1;
    // Columns run left to right and each one with an opaque pixel overwrites lastOpaque, so the
    // final value is the rightmost. One opaque pixel settles a column, hence the break. If none is
    // found the value stays -1 and the assertion below catches it.
    for (int x = 0; x < static_cast<int>(rect.size.width); ++x) {
        for (int y = 0; y < static_cast<int>(rect.size.height); ++y) {
            // Index of the pixel in the whole sheet: the frame's row offset plus y, times the
            // sheet's width, plus the column. Multiplying by 4 comes later, when the bytes are
            // read.
            const int64_t at = (static_cast<int64_t>(rect.origin.y) + y) * sheetImage.getWidth() +
                               static_cast<int64_t>(rect.origin.x) + x;
            if (sheetImage.getData()[at * 4 + 3] > 0) {
                lastOpaque = x;
                break;
            }
        }
    }
    ASSERT_GE(lastOpaque, 0);
    const float scale = director->getContentScaleFactor();
    // The position refers to the anchor, so the anchor's share of the width is taken off to reach
    // the left edge. The same is done for the description.
    const float frameLeft = frame->getPositionX() - frame->getContentSize().width * frame->getAnchorPoint().x;
    // The column index becomes a right edge by adding one, then pixels become points: at two
    // pixels a point, a last opaque column of 399 ends 200 points from the frame's left.
    const float artRight = frameLeft + (lastOpaque + 1) / scale;
    const float textLeft =
        description->getPositionX() - description->getContentSize().width * description->getAnchorPoint().x;
    EXPECT_GE(textLeft - artRight, 6.0f) << "art ends at " << artRight << ", text starts at " << textLeft;
    if (!loaded) cache->removeSpriteFramesFromFile(sheetName);
}

// setWorld gives each flag a position, so its configuration is replaced by hand with two bare
// flags, the second being stage 2's. The world stays selected under the same key. The missing
// position costs the briefing its snapshot, but the rest, such as the stars, is still built.
TEST_F(UIMapStageBriefingTest, ARecordWithoutPositionGetsNoSnapshot) {
    setWorld("wasteland", 2, {});
    GameWorlds::getInstance()->setWorldsConfig({Value(ValueMap{
        {"key", Value("wasteland")},
        {"map", Value(ValueMap{{"flags", Value(ValueVector{Value(ValueMap()), Value(ValueMap())})}})}})});
    UIMapStageBriefing* briefing = open(2);
    ASSERT_NE(briefing, nullptr);
    EXPECT_EQ(briefing->getSnapshot(), nullptr);
    EXPECT_NE(briefing->getStarsSprite(), nullptr);
}

// Toxic rain counts as weather in the swamp and is ignored in the wasteland, so the object's type
// alone does not decide. The extra waves indicator stays hidden at three waves and shows at four.
// The tooltip is created when at least one indicator shows and is null otherwise.
TEST_F(UIMapStageBriefingTest, IndicatorsShowForWeatherOfTheWorldAndForFourWaves) {
    struct Case {
        const char* name;
        const char* world;
        int stage;
        const char* object;
        int waves;
        bool weather;
        bool extraWaves;
    };
    const Case cases[] = {
        {"toxic rain in the swamp", "swamp", 2, "toxic_rain_controller", 3, true, false},
        {"toxic rain outside the swamp", "wasteland", 2, "toxic_rain_controller", 3, false, false},
        {"four waves", "wasteland", 3, "decoration", 4, false, true},
        {"weather and four waves", "swamp", 3, "toxic_rain_controller", 4, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setWorld(c.world, c.stage, {});
        writeLevel(c.world, c.stage, {Value(ValueMap{{"type", Value(c.object)}})}, c.waves);
        UIMapStageBriefing* briefing = open(c.stage);
        // A weather button that was not created and one that is hidden both count as no weather.
        // The extra waves button is read without a null check, so it must exist in every case.
        const bool weather = briefing->getWeatherButton() != nullptr && briefing->getWeatherButton()->isVisible();
        EXPECT_EQ(weather, c.weather);
        EXPECT_EQ(briefing->getExtraWavesButton()->isVisible(), c.extraWaves);
        EXPECT_EQ(briefing->getStageTooltip() != nullptr, c.weather || c.extraWaves);
    }
}

TEST_F(UIMapStageBriefingTest, TheIndicatorTogglesItsTooltip) {
    setWorld("wasteland", 2, {});
    writeLevel("wasteland", 2, {}, 4);
    UIMapStageBriefing* briefing = open(2);
    ASSERT_NE(briefing->getStageTooltip(), nullptr);
    EXPECT_FALSE(briefing->getStageTooltip()->isVisible());
    // Calls the button's handler directly with the end of a touch, which isolates the toggle from
    // hit testing and the entry animation. The change is visible at once, without a frame in
    // between.
    briefing->onExtraWavesTouch(briefing->getExtraWavesButton(), engine::ui::Widget::TouchEventType::ENDED);
    EXPECT_TRUE(briefing->getStageTooltip()->isVisible());
    briefing->onExtraWavesTouch(briefing->getExtraWavesButton(), engine::ui::Widget::TouchEventType::ENDED);
    EXPECT_FALSE(briefing->getStageTooltip()->isVisible());
}

// Stage 5 has the panel even before the boosters' tooltip was seen, while lower stages need it
// seen. Stage 1 of the wasteland is refused even then, although stage 1 of another world is not,
// so the exception depends on world and stage together.
TEST_F(UIMapStageBriefingTest, TheBoostersPanelIsDueFromStageFiveNeverOnTheFirstWastelandStage) {
    struct Case {
        const char* name;
        const char* world;
        int stage;
        bool tooltipSeen;
        bool panel;
    };
    const Case cases[] = {
        {"stage 5", "wasteland", 5, false, true},
        {"stage 2 before the tooltip", "wasteland", 2, false, false},
        {"stage 2 after the tooltip", "wasteland", 2, true, true},
        {"wasteland's stage 1, never", "wasteland", 1, true, false},
        {"another world's stage 1 after the tooltip", "swamp", 1, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameSave::getInstance()->setTutorialMapTooltipBoosters(c.tooltipSeen);
        setWorld(c.world, c.stage, {});
        UIMapStageBriefing* briefing = open(c.stage);
        EXPECT_EQ(briefing->getBoosters() != nullptr, c.panel);
    }
}

// Pushes for a launch three times, by two taps and one finished video, and expects a single event
// with a single loading layer.
TEST_F(UIMapStageBriefingTest, PlayLaunchesTheStageOnce) {
    setWorld("swamp", 3, {});
    watchLaunches();
    UIMapStageBriefing* briefing = open(3);
    run(0.5f);
    ASSERT_NE(briefing->getPlayButton(), nullptr);
    tapCentre(briefing->getPlayButton());
    // The tap does not launch synchronously, so the list is still empty here. The frame that
    // follows lets the launch proceed, and the later attempts then meet a launch already under
    // way.
    EXPECT_TRUE(launches.empty()) << "the launch map is built on the next action step";
    frame();
    tapCentre(briefing->getPlayButton());
    briefing->playLaunchAnim(true);  // a rewarded video that ends now
    frames(2);

    ASSERT_EQ(launches.size(), 1u) << "one \"vl_launched_stage\"";
    ASSERT_EQ(launches[0].layers.size(), 1u) << "one loading layer";
    const Layer& layer = launches[0].layers[0];
    EXPECT_EQ(layer.from, kSceneMap);
    EXPECT_EQ(layer.to, kSceneGameplay);
    EXPECT_EQ(layer.z, 10);
    // The full set of parameters is compared, so an added or missing key fails as well as a wrong
    // value. The loading layer and the event must carry equal maps, and both are wrapped in Value
    // for the comparison.
    const ValueMap expected{{"level", Value(3)},
                            {"world", Value("swamp")},
                            {"bot", Value(false)},
                            {"challenge_data", Value(ValueMap{{"challenge_mode", Value("")}})},
                            {"openDoor", Value(true)}};
    EXPECT_EQ(Value(layer.params), Value(expected));
    EXPECT_EQ(Value(launches[0].map), Value(expected));
    // The play button stays disabled after a launch it started itself, unlike after a rewarded
    // video, where the next test expects it enabled.
    EXPECT_FALSE(briefing->getPlayButton()->isEnabled());
}

TEST_F(UIMapStageBriefingTest, ARewardedVideoLaunchesOnTheMainThreadAfterTheNextUpdateOnce) {
    setWorld("wasteland", 2, {});
    watchLaunches();
    UIMapStageBriefing* briefing = open(2);
    frame();
    // As the advertising delegate does: its callback comes on its own
    // thread and posts the event to the main thread.
    auto reward = [this] {
        std::thread worker([this] {
            director->getScheduler()->performFunctionInMainThread([this] {
                director->getEventDispatcher()->dispatchCustomEvent(UIMapStageBriefing::kAdRewardEvent);
            });
        });
        // Joining the worker guarantees that the function is queued when reward returns, while
        // leaving it unexecuted until the main thread's next update. That makes the check right
        // after the call meaningful and free of timing luck.
        worker.join();
    };
    reward();
    EXPECT_FALSE(briefing->isLaunching()) << "nothing before the main thread's update";
    frames(3);
    ASSERT_EQ(launches.size(), 1u);
    EXPECT_EQ(launches[0].layers.size(), 1u);
    EXPECT_TRUE(briefing->getPlayButton()->isEnabled()) << "a reward leaves play enabled";
    // The button is still enabled at this point, so the tap reaches it; that no second launch
    // follows must come from the briefing's own guard and not from a disabled button.
    reward();
    tapCentre(briefing->getPlayButton());
    frames(3);
    EXPECT_EQ(launches.size(), 1u) << "one launch per briefing";
}

// Created without the open helper, so that the scene holds the last reference and removal destroys
// the briefing. The pointer must not be used after that.
TEST_F(UIMapStageBriefingTest, AdWorkQueuedForAGoneBriefingDoesNothing) {
    setWorld("wasteland", 2, {});
    watchLaunches();
    UIMapStageBriefing* briefing = UIMapStageBriefing::create(2, false);
    scene->addChild(briefing);
    frame();
    // The order is the point of the test: the event arrives while the briefing still listens, the
    // briefing goes before any update, and the frames afterwards run whatever was queued.
    director->getEventDispatcher()->dispatchCustomEvent(UIMapStageBriefing::kAdRewardEvent);
    briefing->removeFromParent();  // the last reference
    frames(3);
    EXPECT_TRUE(launches.empty());
}

TEST_F(UIMapStageBriefingTest, BackPressedTwiceQuicklyClosesOnceAndDropsTheChosenBoosters) {
    setWorld("wasteland", 5, {});
    int* closed = count(UIMapStageBriefing::kMenuClosedEvent);
    UIMapStageBriefing* briefing = open(5);
    run(0.5f);
    // Registers a booster type, makes it free and activates it, so that there is a choice to lose.
    // The assertion below checks that it took effect; otherwise the final check for an empty list
    // would pass without proving anything.
    GameBoosters::getInstance()->setSettings({{"types", Value(ValueMap{{"power", Value(ValueMap())}})}});
    GameBoosters::getInstance()->markBoosterFree("power");
    GameBoosters::getInstance()->setActiveBooster("power", 1);
    ASSERT_FALSE(GameBoosters::getInstance()->getActiveBoosters().empty());
    tapCentre(briefing->getBackButton());
    // No time passes between the taps, so the second one lands while the closing actions are still
    // to run. The closed event must nevertheless be counted once.
    tapCentre(briefing->getBackButton());
    run(0.5f);
    EXPECT_EQ(*closed, 1);
    EXPECT_TRUE(GameBoosters::getInstance()->getActiveBoosters().empty());
    EXPECT_EQ(briefing->getParent(), nullptr) << "gone once its closing actions end";
}

// The first briefing is tapped on play and then beside the panel in the same frame, so a launch
// has to block closing from the moment of the tap, before its event is sent. It is removed
// afterwards so that the second briefing receives its touches alone.
TEST_F(UIMapStageBriefingTest, ATapBesideThePanelClosesItButNotDuringTheLaunch) {
    setWorld("wasteland", 2, {});
    UIMapStageBriefing* launching = open(2);
    run(0.5f);
    tapCentre(launching->getPlayButton());
    touch(20, 20);
    EXPECT_FALSE(launching->isClosing());
    launching->removeFromParent();

    UIMapStageBriefing* briefing = open(2);
    run(0.5f);
    // A point given in the container's own space is converted to the world, because touch takes
    // world coordinates. (20, 20) is already a world point and lies outside the panel.
    const engine::Vec2 inside = briefing->getContainer()->convertToWorldSpace(engine::Vec2(50, 50));
    touch(inside.x, inside.y);
    EXPECT_FALSE(briefing->isClosing());
    touch(20, 20);
    EXPECT_TRUE(briefing->isClosing());
}

// The lesson starts when the boosters panel opens with its tooltip unseen and no other lesson
// active; each of the last two cases breaks one of these conditions.
TEST_F(UIMapStageBriefingTest, TheFirstBoostersPanelTeachesThemUnlessAnotherLessonRuns) {
    struct Case {
        const char* name;
        bool tooltipSeen;
        bool otherLesson;
        bool teaches;
    };
    const Case cases[] = {
        {"the first panel", false, false, true},
        {"after the boosters' tooltip", true, false, false},
        {"during another lesson", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The tutorial is a singleton, so a lesson started in the first case would otherwise still
        // be active in the next. The saved flag is set before the map is shown, so both the map
        // and the briefing see it.
        DeckTutorial::resetInstanceForTesting();
        GameSave::getInstance()->setTutorialMapTooltipBoosters(c.tooltipSeen);
        setWorld("wasteland", 5, {});
        MapScene* map = showMap();
        ASSERT_NE(map, nullptr);
        run(0.5f);
        if (c.otherLesson) DeckTutorial::getInstance()->showMapSelection(30.0f, 0);
        UIMapStageBriefing* briefing = UIMapStageBriefing::create(5, false);
        ASSERT_NE(briefing, nullptr);
        // The briefing goes through the map's menu layer rather than straight onto the scene, as
        // the lesson involves the map as well. The second of running time covers the entry
        // movement, which the position checks below need finished.
        map->getMapLayerUI()->pushMenu(briefing, 0);
        run(1.0f);
        EXPECT_EQ(DeckTutorial::getInstance()->isBoosterTutorial(), c.teaches);
        if (!c.teaches) continue;
        // The hand comes back to the play button where it rests, not where
        // the briefing started its entry.
        const engine::Size size = briefing->getPlayButton()->getContentSize();
        const engine::Vec2 play =
            briefing->getPlayButton()->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
        // The hand's target is 50 points left of the play button's centre, within half a point. A
        // target computed from the button's place at the start of the entry would be off by the
        // distance the panel travelled.
        EXPECT_NEAR(DeckTutorial::getInstance()->getTarget().x, play.x - 50, 0.5f);
        EXPECT_NEAR(DeckTutorial::getInstance()->getTarget().y, play.y, 0.5f);
    }
}

// During the lesson a tap on the back button is taken as a tap on the bubble, moving step 18 to 25
// instead of closing. Step numbers are identifiers and not an order, so the lesson can go from 25
// to a smaller one.
TEST_F(UIMapStageBriefingTest, UnderTheBoostersLessonTheBriefingStaysOpenAndTapsTurnItsFirstBubble) {
    GameSave::getInstance()->setTutorialMapTooltipBoosters(false);
    setWorld("wasteland", 5, {});
    MapScene* map = showMap();
    ASSERT_NE(map, nullptr);
    run(0.5f);
    UIMapStageBriefing* briefing = UIMapStageBriefing::create(5, false);
    map->getMapLayerUI()->pushMenu(briefing, 0);
    run(1.0f);
    ASSERT_EQ(DeckTutorial::getInstance()->getStep(), 18) << "the bubble at the plutonium counter";

    tapCentre(briefing->getBackButton());
    frame();
    EXPECT_EQ(DeckTutorial::getInstance()->getStep(), 25) << "the tap turned the bubble";
    run(0.5f);
    EXPECT_TRUE(GameSave::getInstance()->getTutorialMapTooltipBoosters()) << "the gift was given";
    // The gift's bubble stands above the panel's title, leaving it in sight.
    run(0.5f);
    ASSERT_NE(briefing->getBoosters(), nullptr);
    GVUITooltip* bubble = briefing->getBoosters()->getTutorialTooltip();
    engine::Label* title = briefing->getBoosters()->getTitleLabel();
    ASSERT_TRUE(bubble != nullptr && bubble->isVisible() && bubble->getBox() != nullptr) << "the gift's bubble shows";
    ASSERT_NE(title, nullptr);
    const engine::Size box = bubble->getBox()->getContentSize();
    const engine::Size words = title->getContentSize();
    // The bubble's bottom edge against the title's top edge, both converted to world space because
    // the two nodes need not share a parent. The check on x then compares their centres and allows
    // 10 points of difference.
    EXPECT_GE(bubble->getBox()->convertToWorldSpace(engine::Vec2::ZERO).y, title->convertToWorldSpace(engine::Vec2(0, words.height)).y)
        << "the bubble stands over the title";
    EXPECT_NEAR(bubble->getBox()->convertToWorldSpace(engine::Vec2(box.width / 2, 0)).x,
                title->convertToWorldSpace(engine::Vec2(words.width / 2, 0)).x, 10)
        << "above the title, not beside it";
    // Tries all three ways out in turn: the back button, the close button and a tap beside the
    // panel. The step must stay at 25 as well, so these taps neither close the briefing nor
    // advance the lesson.
    tapCentre(briefing->getBackButton());
    tapCentre(briefing->getCloseButton());
    touch(20, 20);
    run(0.5f);
    EXPECT_FALSE(briefing->isClosing());
    EXPECT_EQ(DeckTutorial::getInstance()->getStep(), 25);
}

// Play starts the stage only at the lesson's play step: earlier, the launch
// would leave the lesson waiting on the next visit of the map, whose
// buttons it keeps refusing. The stage's indicators wait for the lesson.
TEST_F(UIMapStageBriefingTest, UnderTheBoostersLessonPlayLaunchesOnlyOnceABoosterIsConfirmedAndTheIndicatorsWait) {
    addFrames({{"booster_icon.png", 0, 0, 60, 60}, {"booster_icon_on.png", 0, 0, 60, 60}});
    // Defines the one booster with its price and both icons, and a gift of one piece for the
    // lesson to hand out. The icon frames are registered first, and all of it is ready before the
    // map and the briefing are built.
    GameBoosters::getInstance()->setSettings(
        {{"types", Value(ValueMap{{"power", Value(ValueMap{{"price", Value(50)},
                                                           {"icon", Value("booster_icon.png")},
                                                           {"actived_icon", Value("booster_icon_on.png")}})}})},
         {"tutorial_gift", Value(ValueMap{{"power", Value(1)}})}});
    GameSave::getInstance()->setTutorialMapTooltipBoosters(false);
    setWorld("wasteland", 5, {});
    // Four waves make the extra waves indicator appear, so there is something for the lesson to
    // hold back.
    writeLevel("wasteland", 5, {}, 4);
    watchLaunches();
    MapScene* map = showMap();
    ASSERT_NE(map, nullptr);
    run(0.5f);
    UIMapStageBriefing* briefing = UIMapStageBriefing::create(5, false);
    map->getMapLayerUI()->pushMenu(briefing, 0);
    run(1.0f);
    DeckTutorial* lesson = DeckTutorial::getInstance();
    ASSERT_EQ(lesson->getStep(), 18) << "the bubble at the plutonium counter";

    // The two taps on play meet different obstacles: the first is used up by the bubble and moves
    // step 18 to 25, the second reaches step 25, where play is refused until a booster is
    // confirmed. The button stays enabled throughout, so the refusal does not show on it.
    tapCentre(briefing->getPlayButton());
    run(0.5f);
    EXPECT_EQ(lesson->getStep(), 25) << "the tap on play turned the bubble";
    tapCentre(briefing->getPlayButton());
    run(0.5f);
    EXPECT_TRUE(launches.empty()) << "no launch before a booster is confirmed";
    EXPECT_TRUE(briefing->getPlayButton()->isEnabled());
    EXPECT_EQ(lesson->getStep(), 25);
    ASSERT_NE(briefing->getStageTooltip(), nullptr) << "four waves: the extra-waves indicator";
    tapCentre(briefing->getExtraWavesButton());
    run(0.2f);
    EXPECT_FALSE(briefing->getStageTooltip()->isVisible()) << "the lesson keeps the indicator still";

    UIButtonConfirm* power = briefing->getBoosters()->getButton("power");
    ASSERT_NE(power, nullptr);
    // The first tap arms the booster and the second confirms it, which brings the lesson from step
    // 25 to 17, the step at which play is accepted.
    tapCentre(power);
    tapCentre(power);
    run(0.5f);
    ASSERT_EQ(lesson->getStep(), 17) << "the booster armed and confirmed";
    tapCentre(briefing->getPlayButton());
    frames(2);
    EXPECT_EQ(launches.size(), 1u);
    EXPECT_FALSE(lesson->isActive()) << "the launch ended the lesson";
    // A launch keeps the chosen booster active for the stage, whereas leaving by the back button
    // clears the choice.
    EXPECT_EQ(GameBoosters::getInstance()->getActiveBoosters(), std::vector<std::string>{"power"});
}

}  // namespace
