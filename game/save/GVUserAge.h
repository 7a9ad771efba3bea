#pragma once

#include <cstdint>

#include "engine/base/Value.h"

// The player's stated birth month and year; they travel with the save slot
// in the section "user_age_consent".
class GVUserAge {
public:
    static GVUserAge* getInstance();

    engine::ValueMap save() const;
    // Takes each of "user_month" and "user_year" that is present.
    void load(const engine::ValueMap& section);

    int32_t getUserMonth() const { return userMonth_; }
    int32_t getUserYear() const { return userYear_; }
    void setUserMonth(int32_t month) { userMonth_ = month; }
    void setUserYear(int32_t year) { userYear_ = year; }

private:
    GVUserAge() = default;
    int32_t userMonth_ = -1;
    int32_t userYear_ = -1;
};

// The age gate's companion; it holds nothing that matters yet.
class GVUserAgeGate {
public:
    static GVUserAgeGate* getInstance();
    // Hands the pointer back unchanged.
    void* check(void* pointer) const { return pointer; }

private:
    GVUserAgeGate() = default;
};
