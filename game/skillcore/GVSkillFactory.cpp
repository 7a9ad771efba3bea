/*
 * Turns a skill record into a skill by looking its "key" up in a registry of creators.
 * Construction fills the registry from the static table and installs the hook through which
 * `GVSkillBase` reaches this factory; creators registered later replace the table's under the same
 * key. Keys whose row has no creator are kept apart, only to log why creation gave null.
 */
#include "game/skillcore/GVSkillFactory.h"

#include "engine/base/Log.h"
#include "game/skillcore/GVSkill.h"
#include "game/skillcore/GVSkillRecordReads.h"

using engine::Value;
using engine::ValueMap;

GVSkillFactory* GVSkillFactory::getInstance() {
    static GVSkillFactory* instance = new GVSkillFactory();  // lives as long as the process
    return instance;
}

namespace {

GVSkillBase* makeForObject(GVGameObject* owner, const ValueMap& record) {
    return GVSkillFactory::getInstance()->create(owner, record);
}

}  // namespace

void GVSkillFactory::install() { GVSkillBase::installMaker(&makeForObject); }

GVSkillFactory::GVSkillFactory() {
    // Whatever made the factory (a scene, a test registering its kinds)
    // means objects are about to make skills.
    install();
    for (const Row& row : getTable()) {
        if (row.create != nullptr) {
            registry_[row.key] = row.create;
        } else {
            unavailable_[row.key] = row.className;
        }
    }
}

// `make` must hand over an object holding one reference: a refused `init` releases it, and success
// passes it to the autorelease pool.
void GVSkillFactory::registerSkill(const std::string& key, Maker make) {
    registry_[key] = [make = std::move(make)](GVGameObject* owner, ValueMap& record) -> GVSkill* {
        GVSkill* skill = make();
        if (skill == nullptr) return nullptr;
        if (!skill->init(owner, record)) {
            skill->release();
            return nullptr;
        }
        skill->autorelease();
        return skill;
    };
}

void GVSkillFactory::unregisterSkill(const std::string& key) {
    registry_.erase(key);
    // Brings back the table's creator if a registered one had replaced it; other keys stay
    // unregistered.
    for (const Row& row : getTable()) {
        if (row.key == key && row.create != nullptr) registry_[row.key] = row.create;
    }
}

GVSkill* GVSkillFactory::create(GVGameObject* owner, const ValueMap& record) {
    ValueMap amended = record;
    if (!skill_record::has(amended, "id"))
        amended["id"] = skill_record::get(amended, "key").asString();
    const std::string key = skill_record::get(amended, "key").asString();
    // The registry is asked first, so registering a creator is enough to make an unavailable key
    // work.
    const auto row = registry_.find(key);
    if (row == registry_.end()) {
        const auto missing = unavailable_.find(key);
        if (missing != unavailable_.end()) {
            engine::log("GVSkillFactory: skill \"%s\" (%s) is not available in this build",
                        key.c_str(), missing->second.c_str());
        }
        return nullptr;
    }
    return row->second(owner, amended);
}
