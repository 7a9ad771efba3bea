/*
 * Remembers which enemies and tips were announced and lists the enemies of each world. The record
 * travels through the slot section registered by the first getInstance, and load rewrites entries
 * in the old form as it takes them in. The world lists come from the settings file instead: they
 * are read at construction and again on request while still empty, so they are not part of the
 * save. Seen enemies are answered from the record, a world's full roster from those lists.
 */
#include "game/meta/NotificationRecord.h"

#include <map>

#include "engine/base/ValueLookup.h"
#include "engine/platform/FileUtils.h"
#include "game/save/GameSave.h"
#include "game/save/SavedSections.h"

namespace {

// Which world each enemy of the shipped campaign belongs to: old saves
// recorded only true for an announced enemy.
const std::map<std::string, std::string>& enemyWorlds() {
    static const std::map<std::string, std::string> worlds = {
        {"smoke_dispenser_rider", "wasteland"}, {"wasteland_rat", "wasteland"},
        {"junkie", "wasteland"},                {"motorcycle", "wasteland"},
        {"motorcycle_rider", "wasteland"},      {"bandit_shield", "wasteland"},
        {"glider", "wasteland"},                {"smoke_dispenser", "wasteland"},
        {"roller_dozer", "wasteland"},          {"trash_goliath", "wasteland"},
        {"junk_carrier", "wasteland"},          {"copter_bomber", "wasteland"},
        {"swamp_rat", "swamp"},                 {"swamp_junkie", "swamp"},
        {"swamp_bloodsucker", "swamp"},         {"swamp_manpig", "swamp"},
        {"swamp_gator_rider", "swamp"},         {"swamp_bloating_frog", "swamp"},
        {"swamp_abomination", "swamp"},         {"swamp_failed_experiment", "swamp"},
        {"swamp_critter", "swamp"},             {"order_footman", "swamp"},
        {"order_scientist", "swamp"},           {"junk_dog", "overgrown"},
        {"junk_dog_small", "overgrown"},        {"rubble_thing", "overgrown"},
        {"scrap_recycler", "overgrown"},        {"scrap_recycler_stage2", "overgrown"},
        {"flying_centinel", "overgrown"},       {"urban_stomper", "overgrown"},
        {"mad_esper", "overgrown"},             {"mek_patrol", "overgrown"},
        {"order_elite", "overgrown"},
    };
    return worlds;
}

}  // namespace

NotificationRecord* NotificationRecord::getInstance() {
    static NotificationRecord* instance = [] {
        auto* record = new NotificationRecord();
        SavedSections::Entry section;
        section.key = "notifications";
        section.save = [record] { return record->record_; };
        section.load = [record](const engine::ValueMap& saved) { record->load(saved); };
        section.reset = [record] { record->reset(); };
        SavedSections::add(std::move(section));
        return record;
    }();
    return instance;
}

NotificationRecord::NotificationRecord() { readEnemiesByWorld(); }

// Const although it fills the list, which is mutable, so that the const getter can call it. When
// the file is not found the list stays as it was.
void NotificationRecord::readEnemiesByWorld() const {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    if (files->fullPathForFilename("metagame_settings.plist").empty()) return;
    const engine::ValueMap metagame = files->getValueMapFromFile("metagame_settings.plist");
    enemiesByWorld_ = engine::vectorOf(engine::valueAt(metagame, "enemies_by_world"));
}

const engine::ValueVector& NotificationRecord::getEnemiesByWorld() const {
    // An empty list is read again: the record may be made before the
    // bundle's settings can be found.
    if (enemiesByWorld_.empty()) readEnemiesByWorld();
    return enemiesByWorld_;
}

void NotificationRecord::load(const engine::ValueMap& record) {
    // Copied first, so the conversion below edits the record kept here and not the caller's map.
    record_ = record;
    const auto enemies = record_.find("enemies");
    if (enemies == record_.end() || enemies->second.getType() != engine::Value::Type::MAP) return;
    bool oldFormat = false;
    for (auto& [key, value] : enemies->second.asValueMap()) {
        // Entries already holding a world name are strings and pass through untouched, so loading
        // a record in the new form changes nothing and asks for no save.
        if (value.getType() != engine::Value::Type::BOOLEAN) continue;
        oldFormat = true;
        const auto world = enemyWorlds().find(key);
        // Written in place through the reference: "swamp_rat" with true becomes "swamp_rat" with
        // "swamp". An enemy outside the table keeps its boolean.
        if (world != enemyWorlds().end()) value = engine::Value(world->second);
    }
    if (oldFormat) GameSave::getInstance()->setSavePending(true);
}

std::vector<std::string> NotificationRecord::getSeenEnemies(const std::string& world) const {
    std::vector<std::string> seen;
    for (const auto& [key, value] : engine::mapOf(engine::valueAt(record_, "enemies"))) {
        // The type is tested before the text, so an entry still holding a boolean belongs to no
        // world and is left out.
        if (value.getType() == engine::Value::Type::STRING && value.asString() == world) {
            seen.push_back(key);
        }
    }
    return seen;
}

// The pointer leads into enemiesByWorld_, so it is good only until that list is replaced; the
// callers here use it at once. Null stands both for an unlisted world and for one whose "enemies"
// is not a list, and both callers turn it into an empty answer.
const engine::ValueVector* NotificationRecord::enemiesListOfWorld(const std::string& world) const {
    for (const engine::Value& entry : getEnemiesByWorld()) {
        if (entry.getType() != engine::Value::Type::MAP) continue;
        const engine::ValueMap& map = entry.asValueMap();
        if (engine::valueAt(map, "key").asString() != world) continue;
        const engine::Value& enemies = engine::valueAt(map, "enemies");
        // The first entry with the key decides: a later entry for the same world is not consulted,
        // even when this one has no usable list.
        return enemies.getType() == engine::Value::Type::VECTOR ? &enemies.asValueVector() : nullptr;
    }
    return nullptr;
}

int NotificationRecord::getWorldEnemyCount(const std::string& world) const {
    const engine::ValueVector* list = enemiesListOfWorld(world);
    return list != nullptr ? static_cast<int>(list->size()) : 0;
}

std::vector<std::string> NotificationRecord::getWorldEnemies(const std::string& world) const {
    std::vector<std::string> result;
    if (const engine::ValueVector* list = enemiesListOfWorld(world)) {
        for (const engine::Value& key : *list) result.push_back(key.asString());
    }
    return result;
}
