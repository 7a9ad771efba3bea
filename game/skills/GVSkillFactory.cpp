/*
 * Maps keys to creator functions in one shared instance and turns a description into an
 * initialised skill.
 */
#include "game/skills/GVSkillFactory.h"

#include "game/skills/GVSkill.h"

using engine::Value;
using engine::ValueMap;

GVSkillFactory* GVSkillFactory::getInstance() {
    static GVSkillFactory instance;
    return &instance;
}

void GVSkillFactory::registerSkill(const std::string& key, Creator creator) {
    creators_[key] = std::move(creator);
}

void GVSkillFactory::unregisterSkill(const std::string& key) { creators_.erase(key); }

GVSkill* GVSkillFactory::create(GVGameObject* owner, const ValueMap& description) {
    // Works on a copy because the lookups by [] can insert keys and the id may be filled in.
    ValueMap record = description;
    if (record["id"].getType() == Value::Type::NONE) record["id"] = record["key"].asString();
    const auto creator = creators_.find(record["key"].asString());
    if (creator == creators_.end()) return nullptr;
    GVSkill* skill = creator->second();
    if (skill == nullptr) return nullptr;
    if (!skill->init(owner, record)) {
        skill->release();
        return nullptr;
    }
    // Gives up the creator's reference, so a caller that keeps the skill must retain it.
    skill->autorelease();
    return skill;
}
