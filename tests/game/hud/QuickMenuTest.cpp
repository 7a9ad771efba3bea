/*
 * Tests the ring of items that opens around an object, together with its tooltip line. In most
 * ring tests a stub owner supplies prices and logs what the ring asks for, so a test taps an icon
 * and then reads both the item's look and the owner's log. Gold added to the HUD decides whether a
 * priced item is enabled. The remaining tests check placement and scale, closing with the owner,
 * tooltip records fed in directly, and a built tower used as the owner.
 */
#include <gtest/gtest.h>

#include "TowerMenuTestSupport.h"
#include "engine/text/Label.h"
#include "game/hud/GVQuickMenu.h"
#include "game/hud/GVQuickMenuItem.h"
#include "game/hud/GVQuickMenuItemPriceBox.h"
#include "game/hud/GVToolTipQuickMenu.h"

namespace hud_test {
namespace {

// An owner that prices its items from a table and records what the ring
// asks of it.
class RingOwner : public GVGameObject {
public:
    // Returned autoreleased: the caller has to add it to a parent, as SetUp does, for it to stay
    // alive.
    static RingOwner* make() {
        auto* owner = new RingOwner();
        owner->init();
        owner->autorelease();
        return owner;
    }
    // Logs type, key and price joined by colons, such as "upgrade_skill:a:50", before it calls
    // onAction. The callback may change menuData, so that the ring finds new data when it asks
    // again.
    void performMenuAction(const std::string& type, const std::string& key, int price) override {
        actions.push_back(type + ":" + key + ":" + std::to_string(price));
        if (onAction) onAction();
    }
    // Looking up an unknown key inserts an empty value, which is not a MAP, so an item missing
    // from the table gets an empty record and is sold at price 0.
    ValueMap getMenuData(const std::string&, const std::string& key) override {
        return menuData[key].getType() == Value::Type::MAP ? menuData[key].asValueMap()
                                                            : ValueMap{};
    }
    // Leaves both output parameters untouched and returns false; the logged type is enough to show
    // that a tooltip was requested.
    bool fillTooltip(const std::string& type, const std::string&, ValueMap&,
                     engine::ValueVector&) override {
        tooltips.push_back(type);
        return false;
    }
    ValueMap menuData;
    std::vector<std::string> actions;
    std::vector<std::string> tooltips;
    // Empty unless a test sets it; performMenuAction checks for that before calling.
    std::function<void()> onAction;
};

// The four fixed keys are written over whatever extra holds, so a test can add "close_on_action"
// but cannot change the action type this way. item("a", 0) names its picture "a_icon.png".
Value item(const std::string& key, int position, ValueMap extra = {}) {
    extra["image"] = key + "_icon.png";
    extra["position"] = position;
    extra["action_type"] = "upgrade_skill";
    extra["action_key"] = key;
    return Value(std::move(extra));
}

// The ring comes from the in-game HUD, and the owner stands at (500, 300), the same point that
// open() passes to show().
class QuickMenuTest : public TowerMenuFixture {
protected:
    void SetUp() override {
        TowerMenuFixture::SetUp();
        ring = ingame->getQuickMenu();
        ASSERT_NE(ring, nullptr);
        owner = RingOwner::make();
        owner->setPosition(500, 300);
        layer->addChild(owner);
    }
    // The 0.2 s outlast the ring's opening growth, so it has its full scale when tap() takes the
    // middle of an icon.
    void open(ValueVector items) {
        ring->show(owner, ValueMap{{"items", Value(std::move(items))}}, 500, 300);
        run(0.2f);
        // The icon frames' pictures are not loaded here: the hit areas get
        // their size.
        for (GVQuickMenuItem* entry : ring->getItems())
            entry->getIcon()->setContentSize(engine::Size(60, 60));
    }
    // Aims at the icon and not at the item, because the icon is what open() gave a size.
    void tap(GVQuickMenuItem* target) { tapAt(middleOf(target->getIcon())); }

    GVQuickMenu* ring = nullptr;
    RingOwner* owner = nullptr;
};

TEST_F(QuickMenuTest, AConfirmItemArmsDimsTheOthersAndActsOnTheSecondTap) {
    // With image_confirm the first tap only arms an item; the items in the later tests have no
    // such key and act on their first tap.
    const ValueMap confirm{{"image_confirm", Value("confirm.png")}, {"image_off_top", Value(true)},
                           {"image_off", Value("off.png")}};
    open({item("a", 0, confirm), item("b", 1, confirm), item("c", 3)});
    GVQuickMenuItem* a = ring->getItems()[0];
    GVQuickMenuItem* b = ring->getItems()[1];
    // Entry 3 is the fourth in the list and only three records were given, so it stays hidden even
    // though "c" asks for position 3.
    EXPECT_FALSE(ring->getItems()[3]->isVisible());

    tap(a);
    EXPECT_TRUE(a->isArmed());
    EXPECT_EQ(a->getIconFrame(), "confirm.png");
    EXPECT_TRUE(b->getOffOverlay()->isVisible());
    EXPECT_FALSE(a->getOffOverlay()->isVisible());
    EXPECT_EQ(owner->tooltips, std::vector<std::string>{"upgrade_skill"});
    EXPECT_TRUE(owner->actions.empty());

    // Arming another disarms the first.
    tap(b);
    EXPECT_FALSE(a->isArmed());
    EXPECT_EQ(a->getIconFrame(), "a_icon.png");
    tap(b);
    // Three taps give one action, since the first tap on each item only armed it. The price is 0
    // because menuData has no entry for "b".
    EXPECT_EQ(owner->actions, std::vector<std::string>{"upgrade_skill:b:0"});
    EXPECT_FALSE(ring->isOpened());
}

TEST_F(QuickMenuTest, AnItemWithoutTheGoldOnlyBounces) {
    owner->menuData["a"] = ValueMap{{"cost", Value(50)}};
    // One short of the cost of 50, so the single coin added later crosses the boundary. This
    // relies on the HUD starting without gold.
    gui->addGold(49);
    open({item("a", 0)});
    GVQuickMenuItem* a = ring->getItems()[0];
    EXPECT_FALSE(a->isEnabled());
    EXPECT_TRUE(a->isGreyed());
    EXPECT_EQ(a->getPriceBox()->getTagFrame(), "price_tag_disabled.png");
    EXPECT_EQ(a->getPriceBox()->getLabel()->getColor(), engine::Color3B(155, 145, 130));
    tap(a);
    EXPECT_TRUE(owner->actions.empty());
    // The disabled item still answers the tap with its sound, although the owner is asked for
    // nothing.
    EXPECT_EQ(played("quickmenu_selection"), 1);

    // One more coin and the next frame enables it: the tag turns yellow.
    gui->addGold(1);
    ring->lateUpdate(1.0f / 60.0f);
    EXPECT_TRUE(a->isEnabled());
    EXPECT_EQ(a->getPriceBox()->getTagFrame(), "price_tag.png");
    EXPECT_EQ(a->getPriceBox()->getLabel()->getColor(), engine::Color3B(255, 224, 0));
    tap(a);
    EXPECT_EQ(owner->actions, std::vector<std::string>{"upgrade_skill:a:50"});
}

TEST_F(QuickMenuTest, AnActionThatKeepsTheRingOpenRefreshesPriceAndPips) {
    auto levels = [](int current, int cost) {
        return Value(ValueMap{{"cost", Value(cost)}, {"current_level", Value(current)},
                              {"max_level", Value(3)}, {"init_level", Value(0)}});
    };
    owner->menuData["a"] = levels(1, 20);
    // Plays the part of a purchase: it raises the level by one and sets the price to 30. The ring
    // can learn of this only by asking getMenuData again after the action.
    owner->onAction = [&] {
        const int next = owner->menuData["a"].asValueMap()["current_level"].asInt() + 1;
        owner->menuData["a"] = levels(next, 30);
    };
    // More than either price, 20 or 30, so only the level can stop a purchase here.
    gui->addGold(100);
    open({item("a", 0, ValueMap{{"close_on_action", Value(false)}})});
    GVQuickMenuItem* a = ring->getItems()[0];
    EXPECT_EQ(a->getPriceBox()->getPrice(), 20);
    // At level 1 of 3, pip 0 has the picture of a bought level and pip 1 that of an open one.
    EXPECT_EQ(a->getPipFrame(0), "power_rank_0001.png");
    EXPECT_EQ(a->getPipFrame(1), "power_rank_0002.png");

    tap(a);
    EXPECT_TRUE(ring->isOpened());
    EXPECT_EQ(a->getPriceBox()->getPrice(), 30);
    EXPECT_EQ(a->getPipFrame(1), "power_rank_0001.png");
    // All levels bought: the price goes and the item takes no touch.
    tap(a);
    EXPECT_FALSE(a->getPriceBox()->isVisible());
    EXPECT_EQ(a->getPipFrame(2), "power_rank_0001.png");
    // The level is now 3, equal to max_level, so this third tap must not reach the owner and the
    // log stays at two entries.
    tap(a);
    EXPECT_EQ(owner->actions.size(), 2u);
}

TEST_F(QuickMenuTest, TheRingKeepsItselfOnScreenAndGrowsToItsScale) {
    struct Case {
        const char* name;
        Vec2 at;
        Vec2 pan;
    };
    // Traced with the radius of 150: at x 100 the ring would reach -50, so it moves 50 right. At
    // (1000, 500) it would reach 1150 and 650, which is 82 and 50 beyond the area, so it moves by
    // (-82, -50).
    const engine::Size area(1068, 600);
    for (const Case& c : {Case{"100 from the left", Vec2(100, 300), Vec2(50, 0)},
                          Case{"inside", Vec2(500, 300), Vec2(0, 0)},
                          Case{"near the top right", Vec2(1000, 500), Vec2(-82, -50)}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GVQuickMenu::screenCorrection(c.at, area, 150.0f), c.pan);
    }
    ring->setBaseScale(GVQuickMenu::baseScaleForDiagonal(7.9f));
    ring->show(owner, ValueMap{{"items", Value(ValueVector{item("a", 0)})}}, 500, 300);
    // Growth starts at 0.6 of the base scale: 0.9 times 0.6 is 0.54. The ring then ends at the
    // base scale itself, not at 1.
    EXPECT_FLOAT_EQ(ring->getScale(), 0.54f);
    run(0.2f);
    EXPECT_FLOAT_EQ(ring->getScale(), 0.9f);
    EXPECT_FLOAT_EQ(GVQuickMenu::baseScaleForDiagonal(6.1f), 1.0f);
}

TEST_F(QuickMenuTest, TheRingClosesWhenItsOwnerLeavesPlay) {
    open({item("a", 0)});
    // The ring is checked only after both steps, so the test does not tell which of them closes
    // it.
    owner->removeFromGame();
    scene->forgetObject(owner);
    EXPECT_FALSE(ring->isOpened());
}

TEST_F(QuickMenuTest, TheTooltipBottomLineShowsTheFirstThreePairs) {
    GVToolTipQuickMenu* line = GVToolTipQuickMenu::create();
    ASSERT_NE(line, nullptr);
    auto pair = [](int type, int iconX, int textX) {
        return Value(ValueMap{
            {"icon", Value(ValueMap{{"icon_type", Value(type)},
                                    {"position_offset", Value(ValueMap{{"x", Value(iconX)}})}})},
            {"text", Value(ValueMap{{"position_offset", Value(ValueMap{{"x", Value(textX)}})}})}});
    };
    const ValueMap record{
        {"bottom_text",
         Value(ValueMap{{"items", Value(ValueVector{pair(2, 0, 5), pair(0, 40, 45),
                                                   pair(5, 80, 85), pair(1, 120, 125)})}})}};
    // The first value is not the first label's text: pair 0 shows the value at index 1, "fast",
    // and pair 2 the one at index 3, "80".
    line->setData(record, ValueVector{Value("12"), Value("fast"), Value("far"), Value("80")});
    EXPECT_TRUE(line->isVisible());
    EXPECT_EQ(line->getLabel(0)->getString(), "fast");
    EXPECT_EQ(line->getIconFrame(0), "quickmenu_tooltip_icons_0006.png");
    // The pair's own offset of 5, the 96 that text and icon share, and 11 for this icon type. The
    // icon's own offset is 0, so it stands at 96.
    EXPECT_EQ(line->getLabel(0)->getPositionX(), 5 + 96 + 11);
    EXPECT_EQ(line->getIcon(0)->getPositionX(), 96);
    EXPECT_EQ(line->getLabel(2)->getString(), "80");
    for (size_t i = 0; i < GVToolTipQuickMenu::kPairs; ++i) EXPECT_TRUE(line->getLabel(i)->isVisible());
    // An icon type outside the table keeps the item's own text, icon and
    // offset.
    const ValueMap own{
        {"icon", Value(ValueMap{{"icon_type", Value(9)},
                                {"position_offset", Value(ValueMap{{"x", Value(4)}})}})},
        {"text", Value(ValueMap{{"string", Value("x2")},
                                {"position_offset", Value(ValueMap{{"x", Value(6)}})}})},
        {"sprite", Value("quickmenu_tooltip_icons_0001.png")},
        {"sprite_offset", Value(7)}};
    line->setData(ValueMap{{"bottom_text", Value(ValueMap{{"items", Value(ValueVector{Value(own)})}})}},
                  ValueVector{});
    EXPECT_EQ(line->getLabel(0)->getString(), "x2");
    EXPECT_EQ(line->getIconFrame(0), "quickmenu_tooltip_icons_0001.png");
    // The sprite_offset of 7 moves only the text: 6 + 96 + 7 is 109, while the icon stands at 4 +
    // 96, which is 100.
    EXPECT_EQ(line->getLabel(0)->getPositionX(), 6 + 96 + 7);
    EXPECT_EQ(line->getIcon(0)->getPositionX(), 4 + 96);
    EXPECT_TRUE(line->getIcon(0)->isVisible());
    // The previous setData showed this label, so a shorter record has to hide the pairs it no
    // longer fills.
    EXPECT_FALSE(line->getLabel(1)->isVisible());
    // Without bottom items the line hides.
    line->setData(ValueMap{}, ValueVector{});
    EXPECT_FALSE(line->isVisible());
}

// An item under a skill condition asks the named skill whether its action
// is available, not whether the skill could start now: a cooling-down skill
// keeps its item on, a full attach skill turns its item off.
TEST_F(QuickMenuTest, ASkillConditionAsksWhetherTheSkillsActionIsAvailable) {
    // A unit_max of 0 makes the recruit skill full from the start, without any unit having to be
    // attached.
    GVTower* tower = build(ValueVector{
        Value(ValueMap{{"key", Value("dummy")}, {"id", Value("drill")}, {"cooldown", Value(30)}}),
        Value(ValueMap{{"key", Value("unit_attach")},
                       {"id", Value("recruit")},
                       {"unit_max", Value(0)},
                       {"cooldown_override", Value(true)}})});
    ASSERT_NE(tower, nullptr);
    // Makes sure the second item turns off because its skill is full and not because the tower
    // lacks the skill.
    ASSERT_NE(tower->getSkill("recruit"), nullptr);
    // item() uses its key as the action_key, so "drill" and "recruit" match the ids of the tower's
    // two skills.
    const ValueMap condition{{"skill_condition", Value(true)}};
    ring->show(tower, ValueMap{{"items", Value(ValueVector{item("drill", 0, condition),
                                                         item("recruit", 1, condition)})}},
               500, 300);
    run(0.2f);
    ring->lateUpdate(1.0f / 60.0f);
    EXPECT_TRUE(ring->getItems()[0]->isEnabled()) << "cooling down, yet available";
    EXPECT_FALSE(ring->getItems()[1]->isEnabled()) << "no room for another unit";
}

}  // namespace
}  // namespace hud_test
