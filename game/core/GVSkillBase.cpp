/*
 * Passes skill creation to the installed maker and reads a skill's key and id from its record,
 * caching only the key.
 */
#include "game/core/GVSkillBase.h"

#include "engine/base/Log.h"

namespace {

GVSkillBase::Maker gMaker = nullptr;

// Looks up with find, so a missing key is not inserted into the record.
const engine::Value& recordValue(const engine::ValueMap& record, const char* key) {
    const auto found = record.find(key);
    return found == record.end() ? engine::emptyValue : found->second;
}

}  // namespace

void GVSkillBase::installMaker(Maker maker) { gMaker = maker; }

GVSkillBase* GVSkillBase::make(GVGameObject* owner, const engine::ValueMap& record) {
    if (gMaker == nullptr) {
        engine::log("GVSkillBase: no skill maker is installed; the skill is not made");
        return nullptr;
    }
    return gMaker(owner, record);
}

const std::string& GVSkillBase::getKey() const {
    // The versions start out different (UINT32_MAX and 0), so the first call reads the record.
    if (keyVersion_ != recordVersion_) {
        key_ = recordValue(data, "key").asString();
        keyVersion_ = recordVersion_;
    }
    return key_;
}

std::string GVSkillBase::getId() const { return recordValue(data, "id").asString(); }
