/*
 * Tells what kind of payload a quest event carries, judged by its name alone, and puts that kind
 * into words. Fixed names are looked up in a table, then names built from a prefix and a world key
 * are tried, and whatever is left is Unknown.
 */
#include "game/meta/QuestEvents.h"

#include <array>
#include <utility>

namespace {

struct KnownEvent {
    const char* name;
    QuestPayload payload;
};

// Each event as its poster sends it.
constexpr std::array kKnownEvents{
    KnownEvent{"gv_event_unit_death", QuestPayload::Unit},
    KnownEvent{"gv_event_unit_added_to_tower", QuestPayload::Unit},
    KnownEvent{"gv_hero_respawn", QuestPayload::Unit},
    KnownEvent{"vl_win_stage", QuestPayload::Int},
    KnownEvent{"vl_event_win_with_towers", QuestPayload::Int},
    KnownEvent{"vl_event_spare_junk", QuestPayload::Int},
    KnownEvent{"vl_event_spare_oil", QuestPayload::Int},
    KnownEvent{"vl_event_win_stage_perfect", QuestPayload::Int},
    KnownEvent{"win_mission", QuestPayload::Int},
    KnownEvent{"win_all_missions", QuestPayload::Int},
    KnownEvent{"oil_spent", QuestPayload::Int},
    KnownEvent{"vl_event_energy_change", QuestPayload::Int},
    KnownEvent{"vl_event_energy_spent", QuestPayload::Int},
    KnownEvent{"level_up_card", QuestPayload::String},
    KnownEvent{"level_up_card_to_lvl5", QuestPayload::String},
    KnownEvent{"level_up_card_to_lvl10", QuestPayload::String},
    KnownEvent{"level_up_card_to_lvl15", QuestPayload::String},
    KnownEvent{"vl_event_win_stage_not_perfect", QuestPayload::None},
    KnownEvent{"vl_failed_stage", QuestPayload::None},
    KnownEvent{"quest_vernon_stages", QuestPayload::None},
    KnownEvent{"quest_defeat_underground_bosses", QuestPayload::None},
    KnownEvent{"play_card", QuestPayload::None},
    KnownEvent{"play_tactic", QuestPayload::None},
    KnownEvent{"on_build", QuestPayload::None},
    KnownEvent{"sell_tower", QuestPayload::None},
    KnownEvent{"buy_mercenary", QuestPayload::None},
};

// The campaign posts a world's star total as "new_stars_" and the world key.
constexpr const char* kNewStarsPrefix = "new_stars_";

}  // namespace

QuestPayload questEventPayload(const std::string& eventName) {
    for (const KnownEvent& known : kKnownEvents) {
        // Whole names are compared, so "level_up_card" does not also catch
        // "level_up_card_to_lvl5".
        if (eventName == known.name) return known.payload;
    }
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test. The length check asks for a key after the 10 characters of the prefix:
    // "new_stars_swamp" gives Int, the bare "new_stars_" gives Unknown.
    if (eventName.rfind(kNewStarsPrefix, 0) == 0 && eventName.size() > std::char_traits<char>::length(kNewStarsPrefix)) {
        return QuestPayload::Int;
    }
    return QuestPayload::Unknown;
}

const char* questPayloadName(QuestPayload payload) {
    switch (payload) {
        case QuestPayload::None: return "no payload";
        case QuestPayload::Unit: return "a unit";
        case QuestPayload::Int: return "an integer";
        case QuestPayload::String: return "a string";
        // Leaves the switch for the return below, which also serves a value outside the
        // enumeration. With no default case, compilers that check switches can point out a kind
        // added later without a text.
        case QuestPayload::Unknown: break;
    }
    return "an unknown payload";
}
