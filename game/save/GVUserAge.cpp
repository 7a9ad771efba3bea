/*
 * Holds the birth month and year in memory and exchanges them with GameSave as a small map. A key
 * absent from a loaded map leaves the value already held, and both instances live until exit.
 */
#include "game/save/GVUserAge.h"

GVUserAge* GVUserAge::getInstance() {
    static GVUserAge* instance = new GVUserAge();
    return instance;
}

engine::ValueMap GVUserAge::save() const {
    return {{"user_month", engine::Value(userMonth_)}, {"user_year", engine::Value(userYear_)}};
}

void GVUserAge::load(const engine::ValueMap& section) {
    if (auto it = section.find("user_month"); it != section.end()) userMonth_ = it->second.asInt();
    if (auto it = section.find("user_year"); it != section.end()) userYear_ = it->second.asInt();
}

GVUserAgeGate* GVUserAgeGate::getInstance() {
    static GVUserAgeGate* instance = new GVUserAgeGate();
    return instance;
}
