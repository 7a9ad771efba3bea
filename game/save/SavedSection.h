#pragma once

#include "engine/base/Value.h"

// The part of a game system that lives in a save slot: one section that the
// save game collects with `save`, hands back with `load` and clears for a
// new game with `reset`.
class SavedSection {
public:
    virtual ~SavedSection() = default;

    engine::ValueMap save() const { return section_; }
    void load(const engine::ValueMap& section) { section_ = section; }
    void reset() { section_ = newGameSection(); }

    // The section as the system holds it now.
    const engine::ValueMap& getSection() const { return section_; }
    engine::ValueMap& getSection() { return section_; }

protected:
    SavedSection() = default;
    // What a new game starts from.
    virtual engine::ValueMap newGameSection() const { return {}; }

private:
    engine::ValueMap section_;
};
