#include <gtest/gtest.h>

#include "GameplayTestSupport.h"
#include "RelocationTestSupport.h"
#include "engine/base/EventCustom.h"
#include "engine/base/EventListenerCustom.h"
#include "engine/base/EventTouch.h"
#include "engine/base/Touch.h"
#include "engine/text/Label.h"
#include "game/modifiers/GVModifier.h"
#include "game/modifiers/GVModifierFactory.h"
#include "game/towers/GVTowerDarkArmyBlazingWatcher.h"
#include "game/towers/GVTowerMercenaries.h"
#include "game/towers/GVTowerUnitSpawner.h"
#include "game/towers/RecruitButton.h"
#include "tests/engine/base/DirectorTestSupport.h"

namespace towers_test {
namespace {

// The end of a touch on the button, as the widget reports it.
void tap(RecruitButton* button) {
    button->onTouch(button, engine::ui::Widget::TouchEventType::ENDED);
}

// A spawner that starts while fewer than its maximum of units stand.
class SpawnerProbe : public GVSkill, public GVTowerUnitSpawner {
public:
    void setMaxUnits(int count) override { maxUnits = count; }
    void setUnitKey(const std::string& unit) override { unitKey = unit; }
    bool manualTrigger() override {
        if (maxUnits > 0 && spawned >= maxUnits) return false;
        ++spawned;
        return true;
    }
    int maxUnits = -1;
    int spawned = 0;
    std::string unitKey;
};

// A plain timed effect.
class TimedModifier : public GVModifier {};

ValueMap offer(const std::string& unit, int price) {
    return ValueMap{{"unit", Value(unit)}, {"price", Value(price)}};
}

class SpecialTowerTest : public RelocationTest {
protected:
    void SetUp() override {
        RelocationTest::SetUp();
        GVSkillFactory::getInstance()->registerSkill("spawner_probe",
                                                     [] { return new SpawnerProbe(); });
    }
    void TearDown() override {
        GVSkillFactory::getInstance()->unregisterSkill("spawner_probe");
        RelocationTest::TearDown();
    }

    ValueMap barTower(ValueVector offers) {
        ValueMap spawner{{"key", Value("spawner_probe")}, {"id", Value("mercenaries_spawner")}};
        return ValueMap{{"skills", Value(ValueVector{Value(spawner)})},
                        {"mercenaries", Value(std::move(offers))}};
    }
};

TEST_F(SpecialTowerTest, TheFactoryBuildsTheSpecialClassesByType) {
    EXPECT_NE(build<GVTowerDarkArmyBlazingWatcher>("dark_army_blazing_watcher", {}), nullptr);
    EXPECT_NE(build<GVTowerDarkArmyBlazingWatcher>("ray_tower", {}), nullptr);
    EXPECT_NE(build<GVTowerMercenaries>("junk_bar", {}), nullptr);
}

TEST_F(SpecialTowerTest, PurchasesPastTheLimitAreRefusedAndCostNothing) {
    struct Case {
        const char* name;
        bool limited;
        int purchases;
        int bought;
    };
    const Case cases[] = {{"max_mercenaries 3", true, 4, 3}, {"no maximum", false, 5, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ValueMap definition = barTower(ValueVector{Value(offer("a", 10)), Value(offer("b", 20))});
        if (c.limited) definition["max_mercenaries"] = 3;
        auto* bar = build<GVTowerMercenaries>("junk_bar", definition);
        ASSERT_NE(bar, nullptr);
        auto* spawner = dynamic_cast<SpawnerProbe*>(bar->getSpawner());
        ASSERT_NE(spawner, nullptr);
        EXPECT_EQ(spawner->maxUnits, c.limited ? 3 : 0);
        scene->addGold(1000 - scene->getGold(), false);
        int posted = 0;
        auto* listener = engine::EventListenerCustom::create(
            "buy_mercenary", [&posted](engine::EventCustom*) { ++posted; });
        director->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);

        for (int i = 0; i < c.purchases; ++i) bar->buyMercenary("a", 10);

        director->getEventDispatcher()->removeEventListener(listener);
        EXPECT_EQ(posted, c.bought);
        EXPECT_EQ(scene->getGold(), 1000 - 10 * c.bought);
        EXPECT_EQ(spawner->unitKey, "a");
        EXPECT_EQ(bar->getLimitLabel() != nullptr, c.bought < c.purchases);
        if (c.bought < c.purchases) {
            // A repeated message replaces the label.
            engine::Label* first = bar->getLimitLabel();
            bar->buyMercenary("a", 10);
            EXPECT_EQ(first->getParent(), nullptr);
            EXPECT_EQ(bar->getLimitLabel()->getParent(), bar);
        }
        layer->removeTower(bar);
        bar->destroyTower();
    }
}

TEST_F(SpecialTowerTest, RecruitButtonsAreBuiltForTheOffersPresentAndHire) {
    struct Case {
        const char* name;
        int offers;
        bool a, b;
    };
    const Case cases[] = {{"none", 0, false, false},
                          {"one", 1, true, false},
                          {"three: the third ignored", 3, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ValueVector offers;
        for (int i = 0; i < c.offers; ++i) offers.emplace_back(offer("u" + std::to_string(i), 10));
        auto* bar = build<GVTowerMercenaries>("junk_bar", barTower(offers));
        ASSERT_NE(bar, nullptr);
        bar->createRecruitButtons();
        EXPECT_EQ(bar->getRecruitButtonA() != nullptr, c.a);
        EXPECT_EQ(bar->getRecruitButtonB() != nullptr, c.b);
        bar->showRecruitButtons(true);
        bar->cancelRecruitConfirm();
        bar->hideRecruitButtons();
        if (RecruitButton* button = bar->getRecruitButtonA()) {
            EXPECT_EQ(button->getParent(), gui);
            scene->addGold(50 - scene->getGold(), false);
            tap(button);
            EXPECT_TRUE(button->isArmed());
            if (RecruitButton* other = bar->getRecruitButtonB()) {
                // Arming one disarms the other.
                tap(other);
                EXPECT_FALSE(button->isArmed());
                other->reset();
                tap(button);
            }
            tap(button);
            EXPECT_EQ(scene->getGold(), 40);
            EXPECT_EQ(dynamic_cast<SpawnerProbe*>(bar->getSpawner())->unitKey, "u0");
        }
        RecruitButton* left = bar->getRecruitButtonA();
        RecruitButton* right = bar->getRecruitButtonB();
        layer->removeTower(bar);
        bar->destroyTower();
        // Buttons left in the GUI after their tower went reach nothing.
        if (left) {
            const int gold = scene->getGold();
            tap(left);
            tap(left);
            EXPECT_EQ(scene->getGold(), gold);
            left->removeFromParent();
        }
        if (right) right->removeFromParent();
    }
}

// The offers stand while the bar is selected; selecting something else
// takes them away.
TEST_F(SpecialTowerTest, RecruitButtonsLeaveWithTheBarsSelection) {
    auto* bar = build<GVTowerMercenaries>("junk_bar", barTower({offer("u0", 10)}));
    ASSERT_NE(bar, nullptr);
    bar->retain();  // frames run below: the autorelease pool lets go of it
    bar->createRecruitButtons();
    RecruitButton* button = bar->getRecruitButtonA();
    ASSERT_NE(button, nullptr);
    bar->showRecruitButtons(true);
    scene->setSelectedObject(bar);
    for (int i = 0; i < 30; ++i) director->mainLoop(1.0f / 60.0f);
    ASSERT_EQ(button->getOpacity(), 255);
    scene->setSelectedObject(nullptr);
    for (int i = 0; i < 30; ++i) director->mainLoop(1.0f / 60.0f);
    EXPECT_EQ(button->getOpacity(), 0);
    layer->removeTower(bar);
    bar->destroyTower();
    bar->release();
    button->removeFromParent();
}

TEST_F(SpecialTowerTest, RecruitButtonsTheGuiDropsReadAsGoneAndAreMadeAgain) {
    auto* bar = build<GVTowerMercenaries>("junk_bar", barTower(ValueVector{Value(offer("u0", 10))}));
    ASSERT_NE(bar, nullptr);
    // Held here: the pool is drained below, and the stage layer lets it go.
    bar->retain();
    bar->createRecruitButtons();
    ASSERT_NE(bar->getRecruitButtonA(), nullptr);
    bar->getRecruitButtonA()->removeFromParent();
    test::drainAutoreleasePool();
    EXPECT_EQ(bar->getRecruitButtonA(), nullptr);
    // Showing, disarming and hiding reach no freed button.
    bar->showRecruitButtons(true);
    bar->cancelRecruitConfirm();
    bar->hideRecruitButtons();
    bar->createRecruitButtons();
    ASSERT_NE(bar->getRecruitButtonA(), nullptr);
    EXPECT_EQ(bar->getRecruitButtonA()->getParent(), gui);
    bar->getRecruitButtonA()->removeFromParent();
    layer->removeTower(bar);
    bar->destroyTower();
    bar->release();
}

// A blocked bar hears each tap on it as a touch on its block: the second
// frees it, and neither offers the recruits meanwhile.
TEST_F(SpecialTowerTest, TapsOnABlockedBarFreeItWithoutOfferingRecruits) {
    const bool ownView = gameplay_test::useDesignScreen(director);
    const auto savedProjection = director->getProjection();
    director->setProjection(engine::Director::Projection::DEFAULT);
    ValueMap definition = barTower({offer("u0", 10)});
    definition["single_frame"] = Value("body.png");
    auto* bar = build<GVTowerMercenaries>("junk_bar", definition);
    ASSERT_NE(bar, nullptr);
    scene->setPreWave(true);
    GVModifierFactory::getInstance()->applyModifier(
        bar, ValueMap{{"key", Value("tower_block")}, {"touches_to_remove", Value(2)}}, 1, 0,
        GVModifierFactory::kNoArmy, nullptr);
    ASSERT_TRUE(bar->hasModifierWithId("tower_block"));
    const engine::Size size = bar->getContentSize();
    const Vec2 middle = bar->convertToWorldSpace(Vec2(size.width / 2, size.height / 2));
    engine::Touch finger;
    const auto tap = [&] {
        for (auto code :
             {engine::EventTouch::EventCode::BEGAN, engine::EventTouch::EventCode::ENDED}) {
            gameplay_test::sendTouch(director, finger, code, middle);
        }
    };

    tap();
    EXPECT_TRUE(bar->hasModifierWithId("tower_block")) << "one tap of the two frees the bar";
    tap();
    EXPECT_FALSE(bar->hasModifierWithId("tower_block")) << "two taps leave the bar blocked";
    EXPECT_EQ(bar->getRecruitButtonA(), nullptr) << "a tap on the blocked bar offered recruits";

    layer->removeTower(bar);
    bar->destroyTower();
    director->setProjection(savedProjection);
    if (ownView) director->setOpenGLView(nullptr);
}

TEST_F(SpecialTowerTest, TheBarTowerStepsOnlyItsModifiers) {
    ValueMap probe = gameplay_test::skill("busy");
    auto* bar = build<GVTowerMercenaries>("junk_bar",
                                          ValueMap{{"skills", Value(ValueVector{Value(probe)})}});
    ASSERT_NE(bar, nullptr);
    auto* busy = dynamic_cast<gameplay_test::ProbeSkill*>(bar->getSkill("busy"));
    ASSERT_NE(busy, nullptr);
    busy->startable = true;
    auto* slow = new TimedModifier();
    slow->init(bar,
               ValueMap{{"key", Value("slow")}, {"id", Value("slow")}, {"duration", Value(0.5f)}},
               nullptr);
    slow->autorelease();
    bar->addModifier(slow);
    slow->startDuration();

    for (int i = 0; i < 40; ++i) bar->update(1.0f / 60.0f);

    EXPECT_EQ(busy->starts, 0);
    EXPECT_TRUE(bar->getModifiers().empty());
}

TEST_F(SpecialTowerTest, TheWatcherUpgradeSwapsTheProjectileByLevel) {
    struct Case {
        const char* name;
        ValueVector disabled;
        int upgrades;
        const char* expected;
    };
    auto entry = [](const char* name) { return Value(ValueMap{{"name", Value(name)}}); };
    const Case cases[] = {
        {"second of three after two upgrades",
         {entry("one"), entry("two"), entry("three")},
         2,
         "two"},
        {"a single entry serves every level", {entry("only")}, 2, "only"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ValueMap locked{
            {"key", Value("probe")},
            {"id", Value("range_locked")},
            {"cost_inner_volatily", Value(ValueVector{Value(5), Value(10), Value(15)})},
            {"max_level_inner_volatily", Value(3)},
            {"upgrade_inner_volatily_sound", Value("vl_sfx_volatile")},
            {"proyectile", Value(ValueMap{{"object_on_death_disabled", Value(c.disabled)}})}};
        ValueMap position{{"position", Value(ValueMap{{"x", Value(1)}, {"y", Value(2)}})}};
        ValueMap definition{{"skills", Value(ValueVector{Value(locked)})},
                            {"mages", Value(ValueVector{Value(position), Value(position)})},
                            {"gem", Value(position)}};
        auto* watcher = build<GVTowerDarkArmyBlazingWatcher>("ray_tower", definition);
        ASSERT_NE(watcher, nullptr);
        EXPECT_EQ(watcher->getMages().size(), 2u);
        ASSERT_NE(watcher->getGem(), nullptr);
        EXPECT_TRUE(watcher->getGem()->isVisible());

        for (int i = 0; i < c.upgrades; ++i)
            watcher->performMenuAction("upgrade_skill", "inner_volatily", 0);

        const ValueMap& data = watcher->getSkill("range_locked")->getData();
        const ValueMap& projectile = data.at("proyectile").asValueMap();
        EXPECT_EQ(projectile.at("object_on_death").asValueMap().at("name").asString(), c.expected);
        const ValueMap info = watcher->getLevelInfo("inner_volatily");
        EXPECT_EQ(info.at("current_level").asInt(), 2);
        EXPECT_EQ(info.at("cost").asInt(), 15);
        EXPECT_EQ(info.at("max_level").asInt(), 3);
        EXPECT_EQ(info.at("sound").asString(), "vl_sfx_volatile");
        // The tower menu's tooltip names the upgrade the player would buy.
        ValueMap tooltip{{"tooltip_key", Value("tk")}};
        watcher->fillTooltip("upgrade_skill", "inner_volatily", tooltip);
        EXPECT_EQ(tooltip["title_text"].asValueMap()["text"].asString(), "tk_TITLE_3");
        layer->removeTower(watcher);
        watcher->destroyTower();
    }
}

TEST_F(SpecialTowerTest, AWatcherStillBuildingShowsItsFiguresWhenTheBuildEnds) {
    ValueMap position{{"position", Value(ValueMap{{"x", Value(1)}, {"y", Value(2)}})}};
    GVSkillFactory::getInstance()->registerSkill("build",
                                                 [] { return new gameplay_test::ProbeSkill(); });
    ValueMap definition{{"skills", Value(ValueVector{Value(ValueMap{{"key", Value("build")}})})},
                        {"mages", Value(ValueVector{Value(position)})},
                        {"gem", Value(position)}};
    auto* watcher = build<GVTowerDarkArmyBlazingWatcher>("dark_army_blazing_watcher", definition);
    GVSkillFactory::getInstance()->unregisterSkill("build");
    ASSERT_NE(watcher, nullptr);
    ASSERT_EQ(watcher->getMages().size(), 1u);
    EXPECT_FALSE(watcher->getMages()[0]->isVisible());
    EXPECT_FALSE(watcher->getGem()->isVisible());
    watcher->onBuildFinished();
    EXPECT_TRUE(watcher->getMages()[0]->isVisible());
    EXPECT_TRUE(watcher->getGem()->isVisible());
}

}  // namespace
}  // namespace towers_test
