/*
 * Checks how a record becomes a skill: the factory looks up the record's key in its table of
 * kinds, and createSkillObject makes the object, runs init and gives back either an autoreleased
 * skill or null. The registry tests cover the table, the choice by key and temporary
 * registrations. The creation tests use a probe class that can refuse its record and reports its
 * destruction through a flag owned by the test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "SkillTestSupport.h"
#include "game/skillcore/GVSkillCreation.h"
#include "game/skillcore/GVSkillFactory.h"

namespace {

using engine::Value;
using engine::ValueMap;
using skill_test::SkillTest;

using RegistryTest = SkillTest;

GVSkill* build(GVGameObject* owner, ValueMap record) {
    return GVSkillFactory::getInstance()->create(owner, record);
}

// The two totals are pinned, so adding or removing a row means updating them. There are fewer
// classes than keys because several keys may share a class.
TEST_F(RegistryTest, KindsTableKnowsEveryKeyOnceAndItsClasses) {
    const auto& table = GVSkillFactory::getTable();
    std::set<std::string> keys, classes;
    for (const auto& row : table) {
        EXPECT_TRUE(keys.insert(row.key).second) << "key listed twice: " << row.key;
        classes.insert(row.className);
    }
    EXPECT_EQ(keys.size(), 242u);
    EXPECT_EQ(classes.size(), 217u);
    // Every built kind is registered; the rest are not.
    GVSkillFactory* factory = GVSkillFactory::getInstance();
    for (const auto& row : table)
        EXPECT_EQ(factory->isRegistered(row.key), row.create != nullptr) << row.key;
    EXPECT_EQ(factory, GVSkillFactory::getInstance());
}

// The lookup needs a string that matches exactly, case included. The id is just a label: it falls
// back to the key when it is absent or null, and an id that happens to be a known key builds
// nothing without a "key" entry.
TEST_F(RegistryTest, KeyAloneChoosesTheKindAndDefaultsTheId) {
    const struct {
        const char* name;
        ValueMap record;
        bool built;
        const char* id;
    } cases[] = {
        {"no id takes the key", {{"key", Value("rally")}}, true, "rally"},
        {"null id takes the key", {{"key", Value("forward")}, {"id", Value()}}, true, "forward"},
        {"own id kept",
         {{"key", Value("dummy")}, {"id", Value("door_marker")}},
         true,
         "door_marker"},
        {"id never chooses", {{"id", Value("dummy")}}, false, ""},
        {"capitalised key", {{"key", Value("Dummy")}}, false, ""},
        {"capitalised Melee", {{"key", Value("Melee")}}, false, ""},
        {"unknown key", {{"key", Value("mele")}}, false, ""},
        {"number key", {{"key", Value(1)}}, false, ""},
        {"empty key", {{"key", Value("")}}, false, ""},
    };
    // Compared again at the end, to show that looking up unknown keys leaves no new entries in the
    // registry.
    const size_t registered = GVSkillFactory::getInstance()->getRegisteredCount();
    for (const auto& c : cases) {
        ValueMap callerRecord = c.record;
        GVSkill* skill = build(owner, callerRecord);
        EXPECT_EQ(skill != nullptr, c.built) << c.name;
        if (skill) {
            EXPECT_EQ(skill->getId(), c.id) << c.name;
        }
        EXPECT_EQ(callerRecord, c.record) << c.name << ": the caller's record is its own";
    }
    // A key the table knows whose class is not built yet (while one is left).
    const auto& table = GVSkillFactory::getTable();
    const auto unbuilt = std::find_if(table.begin(), table.end(),
                                      [](const GVSkillFactory::Row& row) { return row.create == nullptr; });
    // Once each row has a create function the search returns end() and this part is skipped, so
    // the test keeps working as the table fills up.
    if (unbuilt != table.end()) {
        ValueMap record{{"key", Value(unbuilt->key)}};
        EXPECT_EQ(build(owner, record), nullptr) << unbuilt->key;
    }
    EXPECT_EQ(GVSkillFactory::getInstance()->getRegisteredCount(), registered);
}

// Registering replaces what the key built before. Unregistering brings back the table's kind for
// "dummy", while "stand_in_only", which the table does not have, is unknown again.
TEST_F(RegistryTest, TakingOutAStandInGivesTheTableItsKindBack) {
    GVSkillFactory* factory = GVSkillFactory::getInstance();
    for (const char* key : {"dummy", "stand_in_only"}) {
        factory->registerSkill(key, [] { return new gameplay_test::ProbeSkill(); });
        EXPECT_NE(dynamic_cast<gameplay_test::ProbeSkill*>(build(owner, {{"key", Value(key)}})),
                  nullptr)
            << key;
        factory->unregisterSkill(key);
    }
    GVSkill* own = build(owner, {{"key", Value("dummy")}});
    ASSERT_NE(own, nullptr) << "a kind of the table is built again";
    EXPECT_EQ(dynamic_cast<gameplay_test::ProbeSkill*>(own), nullptr);
    EXPECT_FALSE(factory->isRegistered("stand_in_only"));
}

TEST_F(RegistryTest, KeysSharingAClassStayConfiguredByTheirRecords) {
    GVSkill* a = build(owner, {{"key", Value("rally")}, {"cooldown", Value(2)}});
    GVSkill* b = build(owner, {{"key", Value("range_on_unit")}, {"cooldown", Value(5)}});
    // The null checks must come first, because typeid on a dereferenced null pointer throws.
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(typeid(*a), typeid(*b));
    EXPECT_FLOAT_EQ(a->getCooldown(), 2.0f);
    EXPECT_FLOAT_EQ(b->getCooldown(), 5.0f);
    EXPECT_EQ(b->getKey(), "range_on_unit");
}

// --- Creation ---

// A kind whose init refuses or edits its record, and that reports its end.
class CreationProbe : public GVSkill {
public:
    ~CreationProbe() override {
        if (destroyed) *destroyed = true;
    }
    // The mark is written before the base init so that it ends up in the skill's data, where a
    // later test looks for it. An absent "refuse" reads as false, so an ordinary record is
    // accepted.
    bool init(GVGameObject* owner, ValueMap record) override {
        record["seen_by_init"] = true;
        GVSkill::init(owner, record);
        destroyed = nextDestroyed;
        return !record["refuse"].asBool();
    }
    // Handed over through a static because init runs inside createSkillObject, before the test has
    // a pointer to the probe. It must be reset to null before the flag it points to goes out of
    // scope.
    static inline bool* nextDestroyed = nullptr;
    bool* destroyed = nullptr;
};

using CreationTest = SkillTest;

TEST_F(CreationTest, RefusedRecordDestroysTheSkillBeforeReturning) {
    bool destroyed = false;
    CreationProbe::nextDestroyed = &destroyed;
    EXPECT_EQ(createSkillObject<CreationProbe>(owner, {{"refuse", Value(true)}}), nullptr);
    EXPECT_TRUE(destroyed);

    bool kept = false;
    CreationProbe::nextDestroyed = &kept;
    CreationProbe* skill = createSkillObject<CreationProbe>(owner, {});
    CreationProbe::nextDestroyed = nullptr;
    ASSERT_NE(skill, nullptr);
    EXPECT_FALSE(kept);
    EXPECT_EQ(skill->getReferenceCount(), 1u) << "autoreleased: the pool's reference only";
    // The pool destroys the skill after this function has returned, when the local flag is gone.
    // Without this reset the destructor would write through a dangling pointer.
    skill->destroyed = nullptr;
}

// Changes the first skill's nested map and its cooldown, then reads the second, so sharing at
// either depth would show up.
TEST_F(CreationTest, EqualRecordsGiveSkillsThatShareNothing) {
    const ValueMap record{{"key", Value("dummy")},
                          {"cooldown", Value(3)},
                          {"custom", Value(engine::ValueMap{{"a", Value(1)}})}};
    GVSkill* first = build(owner, record);
    GVSkill* second = build(owner, record);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    first->getData()["custom"] = Value(ValueMap{{"a", Value(2)}});
    first->setCooldown(9.0f);
    EXPECT_EQ(second->getData().at("custom").asValueMap().at("a").asInt(), 1);
    EXPECT_FLOAT_EQ(second->getCooldown(), 3.0f);

    // What init writes into its copy stays there.
    ValueMap callerRecord{{"key", Value("probe_creation")}};
    CreationProbe* probe = createSkillObject<CreationProbe>(owner, callerRecord);
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->getData().count("seen_by_init"), 1u);
    EXPECT_EQ(callerRecord.count("seen_by_init"), 0u);
}

}  // namespace
