// Judging two copies of a slot, and the summaries of the slot cards.
#include <algorithm>
#include <functional>
#include <utility>

#include "engine/base/SaturatingCast.h"
#include "engine/base/ValueLookup.h"
#include "game/save/GameSave.h"
#include "game/save/SaveClock.h"

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

namespace {

// A key that is absent and a key holding a NONE value both come back as null, so the readers below
// treat them alike. The pointer leads into the map itself and is good only while that map lives
// and keeps the entry.
const Value* find(const ValueMap& map, const char* key) {
    auto it = map.find(key);
    return it == map.end() || it->second.getType() == engine::Value::Type::NONE ? nullptr : &it->second;
}

// Answers a shared empty map when the key is absent or holds another type. That lets calls be
// nested, as in mapAt(mapAt(slot, "cards"), "cards"), without a null check at each step. The
// result is a reference into the slot, so the slot must outlive it.
const ValueMap& mapAt(const ValueMap& map, const char* key) {
    static const ValueMap empty;
    const Value* v = find(map, key);
    return v && v->getType() == Value::Type::MAP ? v->asValueMap() : empty;
}

const ValueVector& vectorAt(const ValueMap& map, const char* key) {
    static const ValueVector empty;
    const Value* v = find(map, key);
    return v && v->getType() == Value::Type::VECTOR ? v->asValueVector() : empty;
}

using engine::mapOf;

// Unlike mapAt and vectorAt this does not check the stored type; the conversion is left to Value.
// An absent number reads as 0 and so compares equal to a stored 0.
int intAt(const ValueMap& map, const char* key) {
    const Value* v = find(map, key);
    return v ? v->asInt() : 0;
}

double doubleAt(const ValueMap& map, const char* key) {
    const Value* v = find(map, key);
    return v ? v->asDouble() : 0.0;
}

std::string stringAt(const ValueMap& map, const char* key) {
    const Value* v = find(map, key);
    return v ? v->asString() : std::string();
}

const ValueVector& levels(const ValueMap& slot) {
    return vectorAt(mapAt(slot, "campaign"), "levels");
}

// Returned by reference so that the setter can assign to it and worldsList can call it. Until a
// source is set the function is empty, and calling an empty std::function throws, hence the test
// before the call.
std::function<const ValueVector&()>& worldListSource() {
    static std::function<const ValueVector&()> source;
    return source;
}

const ValueVector& worldsList() {
    static const ValueVector none;
    return worldListSource() ? worldListSource()() : none;
}

std::function<int(const std::string&)>& worldNumberSource() {
    static std::function<int(const std::string&)> source;
    return source;
}

// The 1-based position of the level's world in the list; 0 when it is not
// listed.
int worldNumberOf(const ValueMap& level) {
    // Without a source each level counts as unlisted. Both slots then have highest world 0, and
    // compareProgress goes straight on to the stars.
    return worldNumberSource() ? worldNumberSource()(stringAt(level, "level_world")) : 0;
}

// 3 when the local number is higher, 4 when the cloud's is, 0 when equal.
int ahead(int local, int cloud) {
    return local > cloud ? GameSave::ProgressLocalAhead : local < cloud ? GameSave::ProgressCloudAhead : 0;
}

// Walks the worlds of the list, not the keys of the slots, so missions stored under a world that
// is not listed have no say. Without a world list the answer is false.
bool missionsDiffer(const ValueMap& local, const ValueMap& cloud) {
    const ValueMap& localMissions = mapAt(local, "missions");
    const ValueMap& cloudMissions = mapAt(cloud, "missions");
    for (const auto& world : worldsList()) {
        const std::string key = stringAt(mapOf(world), "key");
        const ValueVector& a = vectorAt(localMissions, key.c_str());
        const ValueVector& b = vectorAt(cloudMissions, key.c_str());
        // Equal sizes are what make b[i] valid in the loop below. Missions are paired by position,
        // so the same missions in another order count as a difference.
        if (a.size() != b.size()) return true;
        for (size_t i = 0; i < a.size(); ++i) {
            if (intAt(mapOf(a[i]), "id") != intAt(mapOf(b[i]), "id") ||
                intAt(mapOf(a[i]), "score") != intAt(mapOf(b[i]), "score")) {
                return true;
            }
        }
    }
    return false;
}

bool cardsDiffer(const ValueMap& local, const ValueMap& cloud) {
    const ValueMap& a = mapAt(mapAt(local, "cards"), "cards");
    const ValueMap& b = mapAt(mapAt(cloud, "cards"), "cards");
    if (a.size() != b.size()) return true;
    for (const auto& [key, card] : a) {
        // A card that the cloud lacks reads as the empty map, with xp 0 and level 0: a local card
        // at level 2 differs from it.
        const ValueMap& other = mapAt(b, key.c_str());
        if (intAt(mapOf(card), "xp") != intAt(other, "xp")) return true;
        if (intAt(mapOf(card), "level") != intAt(other, "level")) return true;
    }
    return false;
}

bool questsDiffer(const ValueMap& local, const ValueMap& cloud) {
    const ValueVector& a = vectorAt(mapAt(local, "quests"), "quests");
    const ValueVector& b = vectorAt(mapAt(cloud, "quests"), "quests");
    if (a.size() != b.size()) return true;
    for (size_t i = 0; i < a.size(); ++i) {
        const ValueMap& x = mapOf(a[i]);
        const ValueMap& y = mapOf(b[i]);
        if (stringAt(x, "title") != stringAt(y, "title") || intAt(x, "progress") != intAt(y, "progress")) {
            return true;
        }
        const Value* cx = find(x, "claimed");
        const Value* cy = find(y, "claimed");
        // A missing flag counts as not claimed, so a quest without "claimed" equals one where it
        // is false.
        if ((cx && cx->asBool()) != (cy && cy->asBool())) return true;
    }
    return false;
}

bool boostersDiffer(const ValueMap& local, const ValueMap& cloud) {
    const ValueMap& a = mapAt(mapAt(local, "boosters"), "boosters");
    const ValueMap& b = mapAt(mapAt(cloud, "boosters"), "boosters");
    if (a.size() != b.size()) return true;
    for (const auto& [key, booster] : a) {
        // Boosters are paired by key, and one that the cloud lacks counts as quantity 0.
        if (intAt(mapOf(booster), "qty") != intAt(mapAt(b, key.c_str()), "qty")) return true;
    }
    return false;
}

}  // namespace

// The source must return a reference to a vector that outlives the call, because worldsList passes
// it on and the loops walk it directly. Setting a new source replaces the earlier one.
void GameSave::setWorldListSource(std::function<const ValueVector&()> source) {
    worldListSource() = std::move(source);
}

void GameSave::setWorldNumberSource(std::function<int(const std::string&)> source) {
    worldNumberSource() = std::move(source);
}

// Starts from 0, the number of an unlisted world, so a slot without levels answers 0. Levels in
// worlds 1, 3 and 2 give 3.
int GameSave::getMaxWorldNumber(const ValueMap& dict) {
    int highest = 0;
    for (const auto& level : levels(dict)) highest = std::max(highest, worldNumberOf(mapOf(level)));
    return highest;
}

// Indices 0, 4 and 2 in the world give 4. The start value of -1 keeps a world with no levels below
// one where only index 0 is present.
int GameSave::getMaxLevelIndexInWorld(const ValueMap& dict, int worldNumber) {
    int highest = -1;  // no level of the world
    for (const auto& level : levels(dict)) {
        if (worldNumberOf(mapOf(level)) == worldNumber) highest = std::max(highest, intAt(mapOf(level), "level_index"));
    }
    return highest;
}

// Criteria run from the weightiest down, and the first that differs decides: highest world,
// highest level index world by world, then stars. A local slot in world 3 is ahead of a cloud slot
// in world 2, however many stars the cloud has.
GameSave::ProgressCompareResult GameSave::compareProgress(const ValueMap& local, const ValueMap& cloud) {
    if (readSlotMeta(local) != Valid || readSlotMeta(cloud) != Valid) return ProgressInvalid;
    const int localWorld = getMaxWorldNumber(local);
    // An equal result is 0, which is false, so control falls through to the next criterion. The
    // other two results are already ProgressCompareResult values, which is why the cast is enough.
    if (int r = ahead(localWorld, getMaxWorldNumber(cloud))) return static_cast<ProgressCompareResult>(r);
    // Both slots have the same highest world by now, so counting down from the local one covers
    // the cloud too. With levels up to 5 against 5 in world 3 and 7 against 6 in world 2, the
    // local slot is ahead.
    for (int world = localWorld; world >= 1; --world) {
        if (int r = ahead(getMaxLevelIndexInWorld(local, world), getMaxLevelIndexInWorld(cloud, world))) {
            return static_cast<ProgressCompareResult>(r);
        }
    }
    if (int r = ahead(countStars(local), countStars(cloud))) return static_cast<ProgressCompareResult>(r);
    // These have no order of better or worse, so a difference is reported without naming a side.
    // compareSlots then settles it by install and save time.
    if (missionsDiffer(local, cloud) || cardsDiffer(local, cloud) || questsDiffer(local, cloud) ||
        intAt(mapAt(local, "currencies"), "plutonium") != intAt(mapAt(cloud, "currencies"), "plutonium") ||
        boostersDiffer(local, cloud)) {
        return ProgressOtherDiffers;
    }
    return ProgressEqual;
}

// Sorts first by the status of the two copies, and weighs progress only when both are Valid. Save
// times serve to break what is left open.
GameSave::SlotCompareResult GameSave::compareSlots(const ValueMap& local, const ValueMap& cloud) {
    const SlotStatus a = readSlotMeta(local);
    const SlotStatus b = readSlotMeta(cloud);
    // A copy without a save time reads as 0, older than a copy with a positive time.
    const double eL = doubleAt(local, "last_save_epoch");
    const double eC = doubleAt(cloud, "last_save_epoch");
    switch (a) {
        case Valid:
            switch (b) {
                case Valid: {
                    // Equal rev_id strings end the comparison before any progress is read.
                    if (stringAt(local, "rev_id") == stringAt(cloud, "rev_id")) return CompareSame;
                    switch (compareProgress(local, cloud)) {
                        case ProgressEqual:
                            return CompareSame;
                        case ProgressLocalAhead:
                            return CompareKeepLocal;
                        case ProgressOtherDiffers:
                            // The local copy wins unasked only if the same install wrote both and
                            // it is at least as recent. Times 100 and 100 keep the local one,
                            // while 100 against 120 asks the player, as does a different install.
                            return stringAt(local, "install_id") == stringAt(cloud, "install_id") && eL >= eC
                                       ? CompareKeepLocal
                                       : CompareAskPlayer;
                        case ProgressCloudAhead:
                            // The cloud is further on, but a local copy saved later may hold play
                            // the player wants, so that case is a question. With equal times the
                            // cloud is taken.
                            return eL > eC ? CompareAskPlayer : CompareTakeCloud;
                        default:
                            return CompareUndecided;
                    }
                }
                case Deleted:
                    // The deletion counts only if it is later than the local save; on equal times
                    // the local copy stays.
                    return eC > eL ? CompareCloudDeleted : CompareKeepLocal;
                case NewerVersion:
                    return CompareAskPlayer;
                default:
                    return CompareKeepLocal;
            }
        case NewerVersion:
            // This version cannot play the local copy, so a cloud copy it can
            // play is the one to take. Taking it never replaces the local
            // file: `adoptCloudCopy` refuses a slot of a newer version.
            if (b == Valid) return CompareTakeCloud;
            // Neither copy can be played here, so the later one wins, and a tie keeps the local
            // file.
            if (b == NewerVersion) return eC > eL ? CompareTakeCloud : CompareKeepLocal;
            return CompareKeepLocal;
        default:
            // Reached when the local copy is neither Valid nor of a newer version, which includes
            // Deleted. If the cloud has no such copy either, there is nothing to choose from.
            return b == Valid || b == NewerVersion ? CompareTakeCloud : CompareUndecided;
    }
}

// A mission counts as completed once its score is above 0. As in missionsDiffer, only the worlds
// of the list are visited, so the result is 0 before a world list source is set.
int GameSave::countCompletedMissions(const ValueMap& dict) {
    const ValueMap& missions = mapAt(dict, "missions");
    int count = 0;
    for (const auto& world : worldsList()) {
        const std::string key = stringAt(mapOf(world), "key");
        for (const auto& mission : vectorAt(missions, key.c_str())) {
            if (intAt(mapOf(mission), "score") > 0) ++count;
        }
    }
    return count;
}

// Sums over all levels, including those of unlisted worlds; a level without "stars" adds 0.
int GameSave::countStars(const ValueMap& dict) {
    int stars = 0;
    for (const auto& level : levels(dict)) stars += intAt(mapOf(level), "stars");
    return stars;
}

int GameSave::getHighestWorld(const ValueMap& dict) {
    return getMaxWorldNumber(dict);
}

std::string GameSave::formatSaveTime(const ValueMap& dict) {
    const Value* epoch = find(dict, "last_save_epoch");
    if (epoch == nullptr) return "?";
    // The saved time may carry a fraction of a second, which the format has no place for. A plain
    // cast of a double outside the range of long long would be undefined, hence the engine's
    // conversion.
    return SaveClock::formatDateTime(engine::truncateSaturating<long long>(epoch->asDouble()), "%Y-%m-%d_%H:%M:%S");
}
