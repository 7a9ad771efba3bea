#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Value.h"

class GVGameObject;
class GVSkill;

// Builds skills from their record. The registry maps each type key (the
// record's "key", matched exactly) to the creator of one skill class; several
// keys may share a class. A key that no row names builds nothing; a known key
// whose class is not in this build yet says so once per call and builds
// nothing either. One instance, made on first use and never destroyed.
class GVSkillFactory {
public:
    // Builds one skill of a class from the caller's record.
    using Creator = GVSkill* (*)(GVGameObject* owner, engine::ValueMap& record);
    // One row of the kinds table: type key, class name, and its creator
    // (null while the class is not built).
    struct Row {
        const char* key;
        const char* className;
        Creator create;
    };
    // Makes a new, not yet initialised skill (one reference, the caller's):
    // how tests register kinds of their own.
    using Maker = std::function<GVSkill*()>;

    static GVSkillFactory* getInstance();
    // Makes the factory the maker game objects build their skills with
    // (GVSkillBase::make); the stage installs it at start-up.
    static void install();

    // The skill of the record's "key", initialised for `owner` and
    // autoreleased; null for an unknown or unavailable key or a refused
    // record. A record without "id" (or with a null one) takes the text of
    // its "key" as id; only "key" chooses the class.
    GVSkill* create(GVGameObject* owner, const engine::ValueMap& record);

    // Every kind the game knows, in registration order, built or not. The
    // table lives above every folder of skills (game/gameplay/GVSkillKinds).
    static const std::vector<Row>& getTable();
    bool isRegistered(const std::string& key) const { return registry_.count(key) != 0; }
    size_t getRegisteredCount() const { return registry_.size(); }

    // Registers a kind under `key`, replacing any creator it had.
    void registerSkill(const std::string& key, Maker make);
    // Drops what `registerSkill` put under `key`: a kind of the game's own
    // table gets its built-in creator back, any other key is forgotten.
    void unregisterSkill(const std::string& key);

private:
    using Entry = std::function<GVSkill*(GVGameObject*, engine::ValueMap&)>;

    GVSkillFactory();

    std::map<std::string, Entry> registry_;
    // Known keys whose class is not built yet, with that class's name.
    std::map<std::string, std::string> unavailable_;
};
