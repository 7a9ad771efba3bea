#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Value.h"
#include "game/uikit/GVRetainedList.h"

namespace engine {
class EventCustom;
class EventListenerCustom;
}  // namespace engine

// The listeners a quest has made. They count for the quest they were made
// for, so a copy of a quest (a model read once for several targets) starts
// with none.
struct QuestListeners : GVRetainedList<engine::EventListenerCustom> {
    QuestListeners() = default;
    QuestListeners(const QuestListeners&) : GVRetainedList() {}
    QuestListeners& operator=(const QuestListeners&) = delete;
};

// One long-running task of the player: counts one custom event of the game
// with the rule its description selects, completes at its target and pays
// its reward when claimed.
struct Quest {
    // First: the listeners of "quest_completed" below the meta-game read the
    // record they are handed as starting with the title.
    std::string title;
    std::string description;
    std::string displayName;
    std::string rewardType;
    int32_t rewardAmount = 0;
    int32_t progress = 0;
    int32_t target = 0;
    std::string eventName;
    bool active = false;
    int64_t claimedTime = -1;
    bool claimed = false;
    bool completed = false;
    float spread = 0.0f;
    std::string icon;
    std::string unitName;
    std::vector<std::string> unitsSecondary;
    engine::ValueVector founds;
    QuestListeners listeners;
};

// The player's quests, built from "quest_settings.plist" at start and at
// every new game; slot section "quests". Main thread only.
class QuestSystem {
public:
    // What the quests read of a unit an event is about.
    struct UnitFacts {
        std::string name;
        int army = 0;  // 0 the enemies, 1 the player's army
        std::string killerName;
    };
    // Reads the unit a unit event carries; set by the stage, which owns
    // the units.
    using UnitReader = std::function<UnitFacts(void* unit)>;
    static void setUnitReader(UnitReader reader);
    // Shows a quest that completed while a stage runs; set by the stage,
    // which does nothing when it is not the running scene.
    using StageNotice = std::function<void(const Quest& quest)>;
    static void setStageNotice(StageNotice notice);

    // Made and built on first use.
    static QuestSystem* getInstance();

    // Takes the quest settings ("quests", "default_reward"); `init` builds
    // the quests from them.
    void setSettings(const engine::ValueMap& settings) { settings_ = settings; }
    const engine::ValueMap& getSettings() const { return settings_; }

    // Every quest anew, active and listening; also the new-game reset.
    // A template whose rule reads a payload its event does not carry makes
    // no quest (one log line).
    void init();
    // In list order: templates in order, each one's "vars" in order.
    // Completes the unit display names the first time.
    std::vector<Quest*> getQuests() const;
    // Pays the reward, closes the quest, saves at once and posts
    // "ui_refresh_alerts". The caller decides whether it may be claimed; a
    // quest already claimed is left as it is and pays nothing.
    void claimQuest(Quest* quest);
    // Some quest is active, not claimed, and completed or at its target.
    bool hasClaimableQuest() const;

    engine::ValueMap save() const;
    // Builds the quests anew, then takes each one's state from its saved
    // record: the n-th quest of a title from the n-th saved record of that
    // title. Claimed quests stay closed.
    void load(const engine::ValueMap& section);

    static constexpr int kQuestsVersion = 7;

private:
    QuestSystem();
    void activateQuest(Quest& quest);
    void createListenerForQuestEvent(Quest& quest);
    // The unit display name of the unit kill quests is read when the quest
    // is first handed out, not when it is built: the quests are built at
    // start-up, before the bundle's search paths are set, and the game
    // settings, read once, must not be read before them.
    static void fillUnitDisplayName(Quest& quest);
    static void closeQuest(Quest& quest);
    void count(Quest& quest, engine::EventCustom* event);
    static void announce(Quest& quest);

    engine::ValueMap settings_;
    // Owned one by one: a quest's listeners point at it, so it must not move.
    std::vector<std::unique_ptr<Quest>> quests_;
};
