// The bundle's figures as a player meets them in more than one place: a hero,
// an enemy, a soldier or a tower looks the same on its card, in its portrait,
// in the dialogues and on the road, and a card shows the same picture in the
// hand as in the deck row.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Value.h"
#include "engine/platform/Image.h"
#include "tests/game/uikit/SampleBundleFiles.h"

namespace {

using engine::Value;
using engine::ValueMap;

using sample_bundle::bundlePath;
using sample_bundle::readMap;

struct Rgb {
    int r, g, b;
};

// A frame's opaque pixels, read from its sheet in the bundle.
struct FramePixels {
    std::vector<Rgb> pixels;
    bool found = false;
};

class Sheets {
public:
    FramePixels frame(const std::string& sheet, const std::string& name) { return part(sheet, name, 0, 0, -1, -1); }
    // The pixels of a w x h window of the frame from its top left corner
    // (the whole frame when w is negative), clipped to the frame.
    FramePixels part(const std::string& sheet, const std::string& name, int left, int top, int width, int height) {
        Sheet& loaded = load(sheet);
        FramePixels out;
        const auto entry = loaded.frames.find(name);
        if (entry == loaded.frames.end() || entry->second.getType() != Value::Type::MAP || !loaded.image) return out;
        const ValueMap& record = entry->second.asValueMap();
        const auto rect = record.find("frame");
        int x = 0, y = 0, w = 0, h = 0;
        if (rect == record.end() ||
            std::sscanf(rect->second.asString().c_str(), "{{%d,%d},{%d,%d}}", &x, &y, &w, &h) != 4) {
            return out;
        }
        const engine::Image& image = *loaded.image;
        if (x < 0 || y < 0 || x + w > image.getWidth() || y + h > image.getHeight()) return out;
        out.found = true;
        if (width < 0) width = w, height = h;
        for (int row = y + std::max(0, top); row < y + std::min(h, top + height); ++row) {
            for (int column = x + std::max(0, left); column < x + std::min(w, left + width); ++column) {
                const unsigned char* p = image.getData() + (size_t(row) * size_t(image.getWidth()) + size_t(column)) * 4;
                if (p[3] > 250) out.pixels.push_back({p[0], p[1], p[2]});
            }
        }
        return out;
    }

private:
    struct Sheet {
        ValueMap frames;
        std::unique_ptr<engine::Image, void (*)(engine::Image*)> image{nullptr, [](engine::Image* owned) {
                                                                             owned->release();
                                                                         }};
    };

    Sheet& load(const std::string& sheet) {
        Sheet& loaded = sheets_[sheet];
        if (loaded.image) return loaded;
        const std::filesystem::path folder = bundlePath() / "GV4/Sprites/HD";
        ValueMap plist = readMap(folder / (sheet + ".plist"));
        if (plist.count("frames") == 1 && plist["frames"].getType() == Value::Type::MAP) {
            loaded.frames = plist["frames"].asValueMap();
        }
        loaded.image.reset(new engine::Image());
        if (!loaded.image->initWithImageFile((folder / (sheet + ".png")).string())) loaded.image.reset();
        return loaded;
    }

    std::map<std::string, Sheet> sheets_;
};

bool near(const Rgb& p, const Rgb& c, int tolerance) {
    return std::abs(p.r - c.r) <= tolerance && std::abs(p.g - c.g) <= tolerance && std::abs(p.b - c.b) <= tolerance;
}

int countNear(const FramePixels& frame, const Rgb& colour, int tolerance = 10) {
    int count = 0;
    for (const Rgb& p : frame.pixels) count += near(p, colour, tolerance);
    return count;
}

// Each figure's own colours, and every picture of it: each picture shows
// all of them. The Captain's teal coat under a steel helmet; Aster's white
// wings; the grunt purple (its portrait was green while the road's grunts
// were purple); the brute's steel plates, the armour its description names;
// the footman's blue tunic and steel helmet on every card that sends
// footmen (the lessons' squad showed civilians); the archer tower's red
// roof on its card and on its holder; plutonium a green gem wherever it is
// counted or paid (the quests showed a green disc).
TEST(SampleFiguresBundleTest, EveryFigureShowsItsOwnLookWhereverItAppears) {
    const Rgb teal{20, 150, 140}, steel{184, 189, 199}, wing{230, 224, 204}, violet{100, 50, 150},
        grunt{140, 77, 191}, brute{179, 64, 38}, tunic{64, 102, 191}, roof{214, 36, 31};
    const struct {
        const char* figure;
        std::vector<Rgb> colours;
        std::vector<std::pair<const char*, const char*>> pictures;
    } figures[] = {
        {"the Captain",
         {teal, steel},
         {{"ingame-cards", "card_portrait_captain.png"},
          {"dialogue", "dialogue_portrait_captain.png"},
          {"hero-room", "big_portraits_heros0001.png"},
          {"hero-room", "small_portraits_heros0001.png"},
          {"testland-units", "captain_walk_0001.png"}}},
        {"Aster",
         {violet, wing},
         {{"hero-room", "big_portraits_heros0002.png"},
          {"hero-room", "small_portraits_heros0002.png"},
          {"testland-units", "aster_idle_0001.png"}}},
        {"the grunt",
         {grunt},
         {{"encyclopedia", "encyclopedia_card_polaroid_grunt.png"},
          {"notifications", "encyclopedia_polaroid_grunt.png"},
          {"notifications", "notification_grunt.png"},
          {"testland-units", "grunt_walk_0001.png"}}},
        {"the brute",
         {brute, steel},
         {{"encyclopedia", "encyclopedia_card_polaroid_brute.png"},
          {"notifications", "encyclopedia_polaroid_brute.png"},
          {"notifications", "notification_brute.png"},
          {"testland-units", "brute_walk_0001.png"}}},
        {"the footman",
         {tunic, steel},
         {{"ingame-cards", "card_icon_misfits.png"},
          {"ingame-cards", "card_icon_squad.png"},
          {"ingame-cards", "card_icon_soldier.png"},
          {"deck-builder", "card_small_icon_misfits.png"},
          {"testland-units", "soldier_walk_0001.png"}}},
        {"plutonium, the green gem a reward pays",
         {{140, 245, 85}, {98, 172, 60}},
         {{"quests", "quests_rewards_icons_0002.png"},
          {"daily-gift", "daily_rewards_reward_buttons_icons_0002.png"},
          {"end-stage", "map_gui_top_currencies_icons_0003.png"},
          {"end-stage", "victory_rewards_icons_0003.png"}}},
        {"the archer tower",
         {roof},
         {{"ingame-cards", "card_icon_archer.png"},
          {"deck-builder", "card_small_icon_archer.png"},
          {"testland-units", "archer_tower.png"}}},
    };
    Sheets sheets;
    for (const auto& figure : figures) {
        for (const auto& [sheet, name] : figure.pictures) {
            const FramePixels frame = sheets.frame(sheet, name);
            ASSERT_TRUE(frame.found) << name << " in " << sheet;
            for (const Rgb& colour : figure.colours) {
                EXPECT_GT(countNear(frame, colour), 20) << figure.figure << ": " << name << " in " << sheet
                                                        << " lacks (" << colour.r << ", " << colour.g << ", "
                                                        << colour.b << ")";
            }
        }
    }
}

// Every enemy announced with a button (its own record's, or the one its
// base unit gives it) has a button showing its own figure: its button, its
// info panel picture and its encyclopedia polaroid show the body colour it
// walks the road in, and no two figures share a button (every button
// showed the grunt; the stalker's portrait was green while the road's
// stalker is black).
TEST(SampleFiguresBundleTest, EveryEnemysPicturesShowItsOwnFigure) {
    const ValueMap settings = readMap(bundlePath() / "units_settings.plist");
    ASSERT_EQ(settings.count("enemies"), 1u);
    const ValueMap& enemies = settings.at("enemies").asValueMap();
    const ValueMap encyclopedia = readMap(bundlePath() / "GV4/Sprites/HD/encyclopedia.plist");
    // A key of the record, or of its base unit's when it has none.
    auto lookUp = [&enemies](const ValueMap& record, const char* key) -> const Value* {
        const auto own = record.find(key);
        if (own != record.end()) return &own->second;
        const auto base = record.find("base_unit");
        if (base == record.end()) return nullptr;
        const auto parent = enemies.find(base->second.asString());
        if (parent == enemies.end() || parent->second.getType() != Value::Type::MAP) return nullptr;
        const auto inherited = parent->second.asValueMap().find(key);
        return inherited == parent->second.asValueMap().end() ? nullptr : &inherited->second;
    };
    Sheets sheets;
    std::map<std::string, std::string> buttonOf, figureOf;
    for (const auto& [key, value] : enemies) {
        if (value.getType() != Value::Type::MAP) continue;
        const ValueMap& record = value.asValueMap();
        const Value* notification = lookUp(record, "notification");
        if (notification == nullptr) continue;
        SCOPED_TRACE(key);
        const std::string button = notification->asValueMap().at("button_image").asString();
        const Value* info = lookUp(record, "info");
        ASSERT_NE(info, nullptr);
        // The figure's name, as its info panel picture carries it.
        const std::string bottom = info->asValueMap().at("display_bottom_image").asString();
        const std::string prefix = "gui_bottom_info_picture_";
        ASSERT_EQ(bottom.rfind(prefix, 0), 0u) << bottom;
        const std::string figure = bottom.substr(prefix.size(), bottom.size() - prefix.size() - 4);
        const auto [button0, freshFigure] = buttonOf.emplace(figure, button);
        EXPECT_EQ(button0->second, button) << figure << " has two buttons";
        const auto [figure0, freshButton] = figureOf.emplace(button, figure);
        EXPECT_EQ(figure0->second, figure) << button << " shows two figures";
        if (!freshFigure) continue;

        const FramePixels road = sheets.frame("testland-units", figure + "_walk_0001.png");
        ASSERT_TRUE(road.found) << figure;
        // The body: the colour covering most of the walking figure.
        std::map<int, std::pair<int, Rgb>> counts;
        for (const Rgb& p : road.pixels) {
            auto& entry = counts[(p.r / 8) * 1024 + (p.g / 8) * 32 + p.b / 8];
            entry = {entry.first + 1, p};
        }
        const Rgb body = std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
                             return a.second.first < b.second.first;
                         })->second.second;
        std::vector<std::pair<const char*, std::string>> pictures{{"notifications", button},
                                                                  {"notifications", bottom}};
        const std::string polaroid = "encyclopedia_card_polaroid_" + figure + ".png";
        if (encyclopedia.at("frames").asValueMap().count(polaroid) != 0) pictures.push_back({"encyclopedia", polaroid});
        for (const auto& [sheet, name] : pictures) {
            const FramePixels frame = sheets.frame(sheet, name);
            ASSERT_TRUE(frame.found) << name << " in " << sheet;
            EXPECT_GT(countNear(frame, body, 6), 20) << name << " lacks the road's body colour (" << body.r << ", "
                                                     << body.g << ", " << body.b << ")";
        }
    }
    EXPECT_GE(buttonOf.size(), 10u);
}

// Each panel of the second stage's comic shows who speaks its line: the
// Captain calls the scout, the scout reports, the Captain answers (the
// scout's report showed the Captain).
TEST(SampleFiguresBundleTest, EveryComicPanelShowsTheSpeakerOfItsLine) {
    const Rgb captain{20, 150, 140}, scout{230, 120, 30};
    const struct {
        const char* panel;
        Rgb speaker, other;
    } panels[] = {
        {"comic_panel2.png", captain, scout},  // "Scout! What do you see?"
        {"comic_panel3.png", scout, captain},  // "Dust on the road. They're coming back."
        {"comic_panel4.png", scout, captain},  // "By nightfall they'll be at the valley."
        {"comic_panel5.png", captain, scout},  // "Then we'll be ready for them."
    };
    Sheets sheets;
    for (const auto& p : panels) {
        SCOPED_TRACE(p.panel);
        const FramePixels frame = sheets.frame("dialogue", p.panel);
        ASSERT_TRUE(frame.found);
        EXPECT_GT(countNear(frame, p.speaker), 100);
        EXPECT_EQ(countNear(frame, p.other), 0);
    }
}

// The colours covering a good share of a frame, to the nearest 16.
std::map<int, int> mainColours(const FramePixels& frame) {
    std::map<int, int> counts;
    for (const Rgb& p : frame.pixels) ++counts[(p.r / 16) * 256 + (p.g / 16) * 16 + p.b / 16];
    std::map<int, int> main;
    for (const auto& [colour, count] : counts) {
        if (count * 25 > int(frame.pixels.size())) main.emplace(colour, count);
    }
    return main;
}

// What a card shows in the hand it shows in the deck row: every colour
// that covers a good share of its hand picture is found in its deck face.
TEST(SampleFiguresBundleTest, EveryCardShowsTheSamePictureInTheHandAndInTheDeckRow) {
    const ValueMap settings = readMap(bundlePath() / "card_settings.plist");
    ASSERT_EQ(settings.count("cards"), 1u);
    Sheets sheets;
    int compared = 0;
    for (const auto& [card, value] : settings.at("cards").asValueMap()) {
        const ValueMap& record = value.asValueMap();
        const auto icon = record.find("icon"), small = record.find("small_icon_new");
        if (icon == record.end() || small == record.end()) continue;
        const FramePixels hand = sheets.frame("ingame-cards", icon->second.asString());
        const FramePixels deck = sheets.frame("deck-builder", small->second.asString());
        if (!hand.found || !deck.found) continue;
        ++compared;
        std::map<int, int> deckAll;
        for (const Rgb& p : deck.pixels) ++deckAll[(p.r / 16) * 256 + (p.g / 16) * 16 + p.b / 16];
        for (const auto& [colour, count] : mainColours(hand)) {
            EXPECT_GT(deckAll[colour], count / 8) << card << ": the hand's " << icon->second.asString()
                                                  << " shows colour " << colour << " that the deck's "
                                                  << small->second.asString() << " lacks";
        }
    }
    EXPECT_GT(compared, 10);
}

// The briefing shows the map around a stage's flag: each stage's picture
// shows something of its own, a colour that covers a good share of it and
// is not found in another stage's (every one showed the same sand, ripples
// and road).
TEST(SampleFiguresBundleTest, EveryStagesBriefingPictureShowsSomethingOfItsOwn) {
    const ValueMap settings = readMap(bundlePath() / "metagame_settings.plist");
    ASSERT_EQ(settings.count("worlds"), 1u);
    const ValueMap& world = settings.at("worlds").asValueVector().at(0).asValueMap();
    const engine::ValueVector& flags = world.at("map").asValueMap().at("flags").asValueVector();
    ASSERT_GE(flags.size(), 6u);
    Sheets sheets;
    std::vector<std::map<int, int>> pictures;
    for (const Value& flag : flags) {
        const ValueMap& at = flag.asValueMap().at("position").asValueMap();
        const int x = at.at("x").asInt(), y = at.at("y").asInt();
        // As the briefing cuts it: 394 x 420 pixels round the flag, two pixels
        // a point, rows from the map's top.
        const FramePixels picture = sheets.part("map-wasteland", "map.png", 2 * x - 197, 990 - 2 * (y + 20), 394, 420);
        ASSERT_TRUE(picture.found);
        ASSERT_GT(picture.pixels.size(), 100000u);
        std::map<int, int> counts;
        for (const Rgb& p : picture.pixels) ++counts[(p.r / 16) * 256 + (p.g / 16) * 16 + p.b / 16];
        for (auto& [colour, count] : counts) count = int(1000.0 * count / double(picture.pixels.size()));
        pictures.push_back(std::move(counts));
    }
    for (size_t a = 0; a < pictures.size(); ++a) {
        for (size_t b = 0; b < pictures.size(); ++b) {
            if (a == b) continue;
            bool own = false;
            for (const auto& [colour, share] : pictures[a]) {
                const auto other = pictures[b].find(colour);
                own = own || (share >= 5 && (other == pictures[b].end() || other->second == 0));
            }
            EXPECT_TRUE(own) << "stage " << a + 1 << "'s briefing picture shows nothing stage " << b + 1
                             << "'s does not";
        }
    }
}

}  // namespace
