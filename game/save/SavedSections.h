#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Value.h"
#include "game/save/SavedSection.h"

// The game systems whose state lives in a save slot, one section each under
// its key. A system adds itself when it is made, in its getInstance; the save
// game collects, restores and clears the sections of the systems added, so
// start-up makes them all before a slot is read. Main thread only.
namespace SavedSections {

struct Entry {
    std::string key;
    std::function<engine::ValueMap()> save;
    std::function<void(const engine::ValueMap& section)> load;
    std::function<void()> reset;
};

void add(Entry entry);

// Adds a system that keeps its section as a SavedSection; answers the system.
template <class System>
System* add(const std::string& key, System* system) {
    SavedSection* section = system;
    add(Entry{key, [section] { return section->save(); },
              [section](const engine::ValueMap& saved) { section->load(saved); },
              [section] { section->reset(); }});
    return system;
}

// Adds a system that builds its section itself (`save`, `load`) and starts
// a new game through `reset`; answers the system.
template <class System>
System* addSystem(const std::string& key, System* system, void (System::*reset)()) {
    add(Entry{key, [system] { return system->save(); },
              [system](const engine::ValueMap& saved) { system->load(saved); },
              [system, reset] { (system->*reset)(); }});
    return system;
}

// In the order they were added.
const std::vector<Entry>& all();

}  // namespace SavedSections
