/*
 * Pins the life of the one pending gameplay action and the order in which its owner and the
 * "gv_gameplay_action_changed" listeners hear of it. Logging owners and a listener write to the
 * same log, so a single comparison covers both calls and sequence. The tests start actions, then
 * end them by replacement, by an accepted tap, by clear() or through the owner leaving. The
 * actions object is a shared singleton, so the fixture clears it before and after each test.
 */
#include <string>
#include <vector>

#include "GameplayTestSupport.h"
#include "engine/base/EventListenerCustom.h"
#include "game/core/GVGameplayActions.h"

namespace {

using engine::ValueMap;
using engine::Vec2;

// An owner that logs what the pending action tells it.
class Owner : public GVGameObject {
public:
    // The owner keeps a bare pointer to the log, so the log has to outlive every call made on the
    // owner.
    static Owner* make(std::vector<std::string>* log, const std::string& name) {
        auto* owner = new Owner();
        owner->initWithData({}, Vec2::ZERO);
        owner->log_ = log;
        owner->setName(name);
        owner->autorelease();
        return owner;
    }
    bool performActionAt(int type, const ValueMap&, const Vec2& point) override {
        // Logs the action type and the x of the tap cut to a whole number; y is left out.
        log_->push_back(getName() + ".perform " + std::to_string(type) + " " +
                        std::to_string(static_cast<int>(point.x)));
        return accepts;
    }
    void cancelAction() override { log_->push_back(getName() + ".cancel"); }
    bool accepts = false;

private:
    std::vector<std::string>* log_ = nullptr;
};

class PendingAction : public gameplay_test::GameplayTest {
protected:
    void SetUp() override {
        GameplayTest::SetUp();
        actions->clear();
        listener = engine::EventListenerCustom::create(
            "gv_gameplay_action_changed", [this](engine::EventCustom*) { log.push_back("event"); });
        director->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
    }
    void TearDown() override {
        actions->clear();
        // The listener's callback captures the fixture, so it must be gone before the fixture is
        // destroyed.
        director->getEventDispatcher()->removeEventListener(listener);
        GameplayTest::TearDown();
    }

    GVGameplayActions* actions = GVGameplayActions::getInstance();
    engine::EventListenerCustom* listener = nullptr;
    std::vector<std::string> log;
};

TEST_F(PendingAction, StartingOverAPendingActionCancelsItOnce) {
    Owner* first = Owner::make(&log, "first");
    Owner* second = Owner::make(&log, "second");
    actions->startAction(GVGameplayActions::Rally, first, {});
    log.clear();
    actions->startAction(GVGameplayActions::Power, second, {});
    // The old owner's cancel comes first, then one event for the ended action and one for the new
    // one. The new owner is told nothing.
    EXPECT_EQ(log, (std::vector<std::string>{"first.cancel", "event", "event"}));
    EXPECT_EQ(actions->getOwner(), second);
    EXPECT_TRUE(actions->isOwner(second));
    EXPECT_FALSE(actions->isOwner(first));
}

TEST_F(PendingAction, TapGoesToTheOwnerAndEndsTheActionOnlyWhenTaken) {
    Owner* owner = Owner::make(&log, "tower");
    actions->startAction(GVGameplayActions::TowerMove, owner, {});
    log.clear();
    EXPECT_FALSE(actions->performActionAt(40, 0));
    EXPECT_EQ(actions->getType(), GVGameplayActions::TowerMove) << "a refused tap keeps it";
    owner->accepts = true;
    EXPECT_TRUE(actions->performActionAt(70, 0));
    // The refused tap at 40 leaves just its perform entry. The accepted tap at 70 also brings
    // cancelAction and an event, so an owner's cancelAction runs after success as well as after a
    // real cancel.
    EXPECT_EQ(log, (std::vector<std::string>{"tower.perform 4 40", "tower.perform 4 70",
                                             "tower.cancel", "event"}));
    EXPECT_EQ(actions->getType(), GVGameplayActions::None);
    log.clear();
    EXPECT_FALSE(actions->performActionAt(70, 0)) << "nothing pending";
    EXPECT_TRUE(log.empty());
}

TEST_F(PendingAction, ClearTellsNobody) {
    Owner* owner = Owner::make(&log, "unit");
    actions->startAction(GVGameplayActions::Rally, owner, {});
    EXPECT_EQ(log, (std::vector<std::string>{"event"})) << "a rally move keeps the tower menu";
    log.clear();
    actions->clear();
    // Unlike a cancel, clear() drops the action without calling the owner or sending an event.
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(actions->getType(), GVGameplayActions::None);
    EXPECT_EQ(actions->getOwner(), nullptr);
}

TEST_F(PendingAction, OwnerLeavingPlayCancelsItsAction) {
    Owner* owner = Owner::make(&log, "power");
    actions->startAction(GVGameplayActions::Power, owner, {});
    log.clear();
    // An object that does not own the action must leave it pending; the real owner then gets the
    // usual cancel followed by one event.
    actions->cancelIfOwner(Owner::make(&log, "other"));
    EXPECT_TRUE(log.empty());
    actions->cancelIfOwner(owner);
    EXPECT_EQ(log, (std::vector<std::string>{"power.cancel", "event"}));
}

}  // namespace
