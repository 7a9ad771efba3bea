/*
 * Builds the quests from the quest settings, counts the game's custom events towards their targets
 * and pays the rewards. init makes one Quest per value of a template's "vars", and activateQuest
 * gives it two listeners on its event: one runs count, the other announce. ruleFor maps the
 * description to the counting rule, both when init checks the payload kind and when count reads
 * it. Listeners hold the address of their quest, so closeQuest has to take them off the dispatcher
 * before a quest is destroyed. load runs init first and lays the saved state over the fresh
 * quests.
 */
#include "game/meta/QuestSystem.h"

#include <algorithm>
#include <cstdlib>
#include <map>

#include "engine/base/Director.h"
#include "engine/base/EventCustom.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerCustom.h"
#include "engine/base/Log.h"
#include "engine/base/SaturatingCast.h"
#include "engine/base/ValueLookup.h"
#include "engine/platform/FileUtils.h"
#include "game/meta/CardManager.h"
#include "game/meta/GameChallenges.h"
#include "game/meta/GameCurrencies.h"
#include "game/meta/GameWorlds.h"
#include "game/meta/MetaClock.h"
#include "game/meta/QuestEvents.h"
#include "game/save/GameSave.h"
#include "game/save/SavedSections.h"
#include "game/settings/GameSettings.h"
#include "game/uikit/GVUtils.h"

using engine::mapOf;
using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using engine::valueAt;

namespace {

constexpr const char* kQuestFile = "quest_settings.plist";
// No quest asks for more: with the spread (at most the whole target again)
// the drawn target stays far from the limits of an int.
constexpr int kMaxQuestTarget = 100000000;

// A quest's target from its "vars" entry, cut to kMaxQuestTarget.
int readTarget(const Value& entry, const std::string& title) {
    const int target = entry.asInt();
    if (target <= kMaxQuestTarget) return target;
    engine::log("QuestSystem: %s, quest \"%s\", key \"vars\": %d is past the largest target; "
                "%d is used",
                kQuestFile, title.c_str(), target, kMaxQuestTarget);
    return kMaxQuestTarget;
}

// A quest's spread, a fraction of its target from 0 to 1.
float readSpread(const Value& entry, const std::string& title) {
    const float spread = entry.asFloat();
    // NaN fails both comparisons here and the one below, so it ends as 0, which means no spread;
    // 1.5 becomes 1 and -0.2 becomes 0.
    if (spread >= 0.0f && spread <= 1.0f) return spread;
    const float used = spread > 1.0f ? 1.0f : 0.0f;
    engine::log("QuestSystem: %s, quest \"%s\", key \"spread\": %g is not a fraction 0-1; %g is "
                "used",
                kQuestFile, title.c_str(), static_cast<double>(spread), static_cast<double>(used));
    return used;
}

enum class Rule {
    EnemyKill,
    NamedEnemyKill,
    SecondaryKill,
    AmountSum,
    EventCount,
    AmountSumComplete,
    AmountSetComplete,
    AmountSet,
    MatchingName,
    ValueFive,
    DistinctName,
    EventCountComplete,
};

struct RuleInfo {
    Rule rule;
    QuestPayload reads;    // None: the rule reads no payload
    bool completesAtOnce;  // else the next event of the quest completes it
};

// Looks the description up in a table built on the first call. "QUEST_INFO_8" gives
// NamedEnemyKill; a description outside the table counts each event as one and completes at once,
// without reading a payload.
RuleInfo ruleFor(const std::string& description) {
    static const std::map<std::string, RuleInfo> kRules = [] {
        std::map<std::string, RuleInfo> rules;
        auto add = [&rules](std::initializer_list<int> numbers, RuleInfo info) {
            for (int number : numbers) rules.emplace("QUEST_INFO_" + std::to_string(number), info);
        };
        add({1}, {Rule::EnemyKill, QuestPayload::Unit, true});
        add({7, 8, 87}, {Rule::NamedEnemyKill, QuestPayload::Unit, true});
        add({88}, {Rule::SecondaryKill, QuestPayload::Unit, true});
        add({3, 15, 29, 30, 35, 36, 38}, {Rule::AmountSum, QuestPayload::Int, false});
        add({31}, {Rule::EventCount, QuestPayload::None, false});
        add({37}, {Rule::AmountSumComplete, QuestPayload::Int, true});
        add({39}, {Rule::AmountSetComplete, QuestPayload::Int, true});
        add({27}, {Rule::AmountSet, QuestPayload::Int, false});
        add({26, 32, 33, 34, 71, 72, 73, 74, 75, 76}, {Rule::MatchingName, QuestPayload::String, false});
        add({62}, {Rule::ValueFive, QuestPayload::Int, true});
        add({90}, {Rule::DistinctName, QuestPayload::String, true});
        return rules;
    }();
    const auto found = kRules.find(description);
    return found != kRules.end() ? found->second : RuleInfo{Rule::EventCountComplete, QuestPayload::None, true};
}

// Kept in a function so that it can be set before any QuestSystem exists. It is empty until then,
// and calling an empty std::function throws, so count tests it first.
QuestSystem::UnitReader& unitReader() {
    static QuestSystem::UnitReader reader;
    return reader;
}

QuestSystem::StageNotice& stageNotice() {
    static QuestSystem::StageNotice notice;
    return notice;
}

engine::EventDispatcher* dispatcher() { return engine::Director::getInstance()->getEventDispatcher(); }

std::string displayNameOf(const ValueMap& data) {
    return valueAt(mapOf(valueAt(data, "info")), "display_name").asString();
}

bool hasName(const ValueVector& names, const std::string& name) {
    return std::any_of(names.begin(), names.end(), [&name](const Value& v) { return v.asString() == name; });
}

}  // namespace

void QuestSystem::setUnitReader(UnitReader reader) { unitReader() = std::move(reader); }

void QuestSystem::setStageNotice(StageNotice notice) { stageNotice() = std::move(notice); }

QuestSystem* QuestSystem::getInstance() {
    // The instance joins the saved sections before its quests are built. The static is still being
    // initialised while init runs, so nothing init calls may come back to getInstance.
    static QuestSystem* instance = [] {
        auto* system = SavedSections::addSystem("quests", new QuestSystem(), &QuestSystem::init);
        system->init();
        return system;
    }();
    return instance;
}

QuestSystem::QuestSystem() {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    if (files->fullPathForFilename(kQuestFile).empty()) return;
    settings_ = files->getValueMapFromFile(kQuestFile);
}

void QuestSystem::init() {
    // The old quests' listeners capture raw pointers, so they leave the dispatcher before clear
    // frees the quests; otherwise the next event would count into freed memory.
    for (const auto& quest : quests_) closeQuest(*quest);
    quests_.clear();
    if (valueAt(settings_, "quests").getType() != Value::Type::VECTOR) {
        if (!settings_.empty()) engine::log("QuestSystem: the quest settings have no \"quests\" list");
        return;
    }
    const int defaultReward = valueAt(settings_, "default_reward").asInt();
    for (const Value& entry : valueAt(settings_, "quests").asValueVector()) {
        if (entry.getType() != Value::Type::MAP) continue;
        const ValueMap& data = entry.asValueMap();
        Quest model;
        model.title = valueAt(data, "title").asString();
        model.description = valueAt(data, "description").asString();
        model.eventName = valueAt(data, "event").asString();
        const RuleInfo rule = ruleFor(model.description);
        const QuestPayload carried = questEventPayload(model.eventName);
        // This check is what lets count cast the payload. A QUEST_INFO_37 quest reads an int32, so
        // pairing it with an event that carries a string drops the whole template. A rule that
        // reads nothing accepts any event, even an unknown one.
        if (rule.reads != QuestPayload::None && rule.reads != carried) {
            engine::log("QuestSystem: quest \"%s\" (%s) reads %s but \"%s\" carries %s; left out",
                        model.title.c_str(), model.description.c_str(), questPayloadName(rule.reads),
                        model.eventName.c_str(), questPayloadName(carried));
            continue;
        }
        const Value& reward = valueAt(data, "reward_amount");
        // The default applies only when the entry has no value; a reward written as 0 stays 0.
        model.rewardAmount = reward.getType() != Value::Type::NONE ? reward.asInt() : defaultReward;
        const Value& rewardType = valueAt(data, "reward_type");
        model.rewardType = rewardType.getType() != Value::Type::NONE ? rewardType.asString() : "plutonium";
        model.unitName = valueAt(data, "unit_name").asString();
        const Value& icon = valueAt(data, "icon");
        model.icon = icon.getType() != Value::Type::NONE ? icon.asString() : "quest_icon_001";
        model.spread = readSpread(valueAt(data, "spread"), model.title);
        const Value& secondary = valueAt(data, "units_secondary");
        if (secondary.getType() == Value::Type::VECTOR) {
            for (const Value& name : secondary.asValueVector()) model.unitsSecondary.push_back(name.asString());
        }
        const Value& vars = valueAt(data, "vars");
        if (vars.getType() != Value::Type::VECTOR) continue;
        for (const Value& target : vars.asValueVector()) {
            // Each target gets its own copy of the model, so "vars" of 10, 50 and 100 make three
            // quests with one title. The unique_ptr keeps the address that the listeners capture
            // fixed while the vector grows.
            auto quest = std::make_unique<Quest>(model);
            quest->target = readTarget(target, model.title);
            quests_.push_back(std::move(quest));
            activateQuest(*quests_.back());
        }
    }
}

void QuestSystem::activateQuest(Quest& quest) {
    quest.active = true;
    createListenerForQuestEvent(quest);
    for (engine::EventListenerCustom* listener : quest.listeners) {
        dispatcher()->addEventListenerWithFixedPriority(listener, 1);
    }
    if (!quest.displayName.empty()) return;
    const std::string& key = quest.description;
    if (key == "QUEST_INFO_26") {
        quest.displayName = displayNameOf(CardManager::getInstance()->getCardData(quest.unitName));
    } else if (key == "QUEST_INFO_36") {
        quest.target = GameChallenges::getInstance()->getMissionsTotal();
    } else if (key == "QUEST_INFO_39") {
        // The world is what follows the first "s_" in the event name: "stars_w1" is cut at 4 and
        // gives "w1".
        const size_t cut = quest.eventName.find("s_");
        const std::string world = cut == std::string::npos ? std::string() : quest.eventName.substr(cut + 2);
        quest.displayName = valueAt(GameWorlds::getInstance()->getWorldData(world), "name").asString();
        quest.target = GameWorlds::getInstance()->getMaxStars(world);
    }
    if (quest.spread > 0.0f) {
        // Drawn anew at every init, and save does not store the result. A target of 100 with
        // spread 0.2 draws between 80 and 120; 87.6 is cut to 87 and rounded up to 90. A draw
        // below 1 would give 0, which counts as reached before any event, hence the floor of 1.
        const float drawn = GVUtils::randomFloat(quest.target * (1.0f - quest.spread),
                                                 quest.target * (1.0f + quest.spread));
        const int cut = engine::truncateSaturating<int>(std::min(drawn, float(2 * kMaxQuestTarget)));
        quest.target = std::max(1, GVUtils::roundUpToMultiple(cut, 5));
    }
}

void QuestSystem::fillUnitDisplayName(Quest& quest) {
    if (!quest.displayName.empty() || (quest.description != "QUEST_INFO_7" && quest.description != "QUEST_INFO_8")) {
        return;
    }
    const ValueMap& units = GameSettings::getInstance()->unitsSettings;
    quest.displayName = displayNameOf(mapOf(valueAt(units, quest.unitName)));
}

void QuestSystem::createListenerForQuestEvent(Quest& quest) {
    // Dropping the earlier pair first keeps one counter per quest; with two, each event would
    // count twice.
    for (engine::EventListenerCustom* listener : quest.listeners) {
        dispatcher()->removeEventListener(listener);
    }
    quest.listeners.clear();
    Quest* counted = &quest;
    auto* rule = engine::EventListenerCustom::create(
        quest.eventName, [this, counted](engine::EventCustom* event) { count(*counted, event); });
    auto* announcement =
        engine::EventListenerCustom::create(quest.eventName, [counted](engine::EventCustom*) { announce(*counted); });
    for (auto* listener : {rule, announcement}) quest.listeners.push_back(listener);
}

void QuestSystem::count(Quest& quest, engine::EventCustom* event) {
    // Rules that do not complete at once are marked here, one event late and without the notice.
    // With a target of 100 and amounts of 60 and 50, progress stands at 110 after the second
    // event, and the third sets completed and adds nothing.
    if (quest.progress >= quest.target) {
        quest.completed = true;
        return;
    }
    // Reached when a loaded quest was completed but its newly drawn target lies above the saved
    // progress; the progress then stays as saved.
    if (quest.completed) return;
    const RuleInfo rule = ruleFor(quest.description);
    void* data = event->getUserData();
    // The payload is read only as the kind the event is known to carry,
    // checked when the quest was built.
    const int* amount = rule.reads == QuestPayload::Int ? static_cast<const int*>(data) : nullptr;
    const std::string* text = rule.reads == QuestPayload::String ? static_cast<const std::string*>(data) : nullptr;
    bool counted = true;
    switch (rule.rule) {
        case Rule::EnemyKill:
        case Rule::NamedEnemyKill:
        case Rule::SecondaryKill: {
            counted = false;
            if (data == nullptr || !unitReader()) break;
            const UnitFacts unit = unitReader()(data);
            if (unit.army != 0) break;
            if (rule.rule == Rule::EnemyKill) {
                counted = true;
            } else if (rule.rule == Rule::NamedEnemyKill) {
                // A unit name of "orc" also takes "orc_lvl2" and "orc_lvl3"; a further level would
                // need its own comparison.
                counted = unit.name == quest.unitName || unit.name == quest.unitName + "_lvl2" ||
                          unit.name == quest.unitName + "_lvl3";
            } else {
                // The unit must be listed in "units_secondary" and have a killer's name; a unit
                // gone without one is not counted.
                counted = !unit.killerName.empty() &&
                          std::find(quest.unitsSecondary.begin(), quest.unitsSecondary.end(), unit.name) !=
                              quest.unitsSecondary.end();
            }
            if (counted) ++quest.progress;
            break;
        }
        case Rule::AmountSum:
        case Rule::AmountSumComplete:
            if (amount != nullptr) quest.progress += std::abs(*amount);
            break;
        case Rule::AmountSet:
        case Rule::AmountSetComplete:
            // Replaces the progress instead of adding to it, so below the target it can also fall:
            // 8 followed by 5 leaves 5.
            if (amount != nullptr) quest.progress = std::abs(*amount);
            break;
        case Rule::EventCount:
        case Rule::EventCountComplete:
            ++quest.progress;
            break;
        case Rule::MatchingName:
            if (text != nullptr && *text == quest.unitName) ++quest.progress;
            break;
        case Rule::ValueFive:
            counted = amount != nullptr && std::abs(*amount) == 5;
            if (counted) ++quest.progress;
            break;
        case Rule::DistinctName:
            // Each name counts once. The names seen are kept in founds, which save writes, so a
            // reload does not let them count again.
            counted = text != nullptr && !hasName(quest.founds, *text);
            if (counted) {
                quest.founds.emplace_back(*text);
                ++quest.progress;
            }
            break;
    }
    if (!rule.completesAtOnce || !counted || quest.progress < quest.target) return;
    // Reached once per quest, since a completed quest returns early above. The name is filled
    // before the notice because the stage receives the quest to show.
    quest.completed = true;
    fillUnitDisplayName(quest);
    if (stageNotice()) stageNotice()(quest);
}

void QuestSystem::announce(Quest& quest) {
    // Again at every event of its name while the quest listens, claimed or not.
    if (quest.progress < quest.target) return;
    dispatcher()->dispatchCustomEvent("quest_completed", &quest);
}

void QuestSystem::closeQuest(Quest& quest) {
    quest.active = false;
    for (engine::EventListenerCustom* listener : quest.listeners) dispatcher()->removeEventListener(listener);
}

// The pointers stay valid until the next init or load, which frees these quests. Although const,
// the call may fill display names in the quests themselves.
std::vector<Quest*> QuestSystem::getQuests() const {
    std::vector<Quest*> quests;
    for (const auto& quest : quests_) {
        fillUnitDisplayName(*quest);
        quests.push_back(quest.get());
    }
    return quests;
}

void QuestSystem::claimQuest(Quest* quest) {
    // A second tap, or a screen built before the claim, must not pay twice.
    if (quest == nullptr || quest->claimed) return;
    // Any other reward type pays nothing, yet the quest is still closed and marked claimed.
    if (quest->rewardType == "coins") {
        GameCurrencies::getInstance()->addCoins(quest->rewardAmount);
    } else if (quest->rewardType == "plutonium") {
        GameCurrencies::getInstance()->addPlutonium(quest->rewardAmount, "");
    }
    closeQuest(*quest);
    // The claim is recorded before the save so that the saved state holds it; saved earlier, a
    // restart would offer the reward a second time.
    quest->claimed = true;
    quest->claimedTime = MetaClock::now();
    GameSave::getInstance()->setSavePending(true);
    GameSave::getInstance()->save();
    dispatcher()->dispatchCustomEvent("ui_refresh_alerts");
}

bool QuestSystem::hasClaimableQuest() const {
    return std::any_of(quests_.begin(), quests_.end(), [](const auto& quest) {
        // The progress test finds quests whose rule has not marked them yet: 110 of 100 can be
        // claimed before the next event sets completed.
        return quest->active && !quest->claimed && (quest->completed || quest->progress >= quest->target);
    });
}

// Targets are not written; init makes them again. A claimed quest is written as completed even if
// its rule had not marked it.
ValueMap QuestSystem::save() const {
    ValueVector quests;
    for (const auto& quest : quests_) {
        quests.emplace_back(ValueMap{{"title", Value(quest->title)},
                                     {"progress", Value(quest->progress)},
                                     {"claimed_time_stamp", Value(GVUtils::formatDateTime(quest->claimedTime))},
                                     {"claimed", Value(quest->claimed)},
                                     {"completed", Value(quest->completed || quest->claimed)},
                                     {"founds", Value(quest->founds)}});
    }
    return {{"quests", Value(quests)}, {"quests_version", Value(kQuestsVersion)}};
}

void QuestSystem::load(const ValueMap& section) {
    // Starts from fresh quests, so a section without a list leaves them as built, and a quest
    // without a record keeps its defaults.
    init();
    const Value& saved = valueAt(section, "quests");
    if (saved.getType() != Value::Type::VECTOR) return;
    // Quests of one template share a title: the n-th of a title takes the
    // n-th saved record of that title (all taking the first would hand one
    // quest's progress and claim to its siblings, losing theirs).
    std::map<std::string, std::vector<const ValueMap*>> recordsByTitle;
    for (const Value& record : saved.asValueVector()) {
        if (record.getType() != Value::Type::MAP) continue;
        const ValueMap& map = record.asValueMap();
        if (map.find("title") == map.end()) continue;
        recordsByTitle[valueAt(map, "title").asString()].push_back(&map);
    }
    std::map<std::string, size_t> seen;
    for (const auto& quest : quests_) {
        // Counts the quest even when no record is found. With three quests of a title and two
        // records, positions 0 and 1 take theirs and 2 starts fresh. Matching within a title is by
        // position alone, so inserting a value early in "vars" moves saved progress to other
        // targets.
        const size_t position = seen[quest->title]++;
        const auto records = recordsByTitle.find(quest->title);
        if (records == recordsByTitle.end() || position >= records->second.size()) continue;
        const ValueMap& record = *records->second[position];
        // A missing key must keep the value the quest was built with: claimedTime, for example,
        // stays -1 rather than whatever an absent entry converts to.
        auto present = [&record](const char* key) {
            const auto found = record.find(key);
            return found != record.end() && found->second.getType() != Value::Type::NONE;
        };
        if (present("progress")) quest->progress = valueAt(record, "progress").asInt();
        if (present("claimed_time_stamp")) {
            quest->claimedTime = GVUtils::parseDateTime(valueAt(record, "claimed_time_stamp").asString());
        }
        if (present("claimed")) quest->claimed = valueAt(record, "claimed").asBool();
        if (present("completed")) quest->completed = valueAt(record, "completed").asBool();
        if (present("founds") && valueAt(record, "founds").getType() == Value::Type::VECTOR) {
            quest->founds = valueAt(record, "founds").asValueVector();
        }
        // A claimed quest stays active: the active flag is not saved.
    }
}
