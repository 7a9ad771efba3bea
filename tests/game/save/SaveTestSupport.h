#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <thread>
#include <string>

#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "engine/platform/FileUtils.h"
#include "game/hud/GVNotificationController.h"
#include "game/meta/CardManager.h"
#include "game/meta/DailyGiftSystem.h"
#include "game/meta/GameBoosters.h"
#include "game/meta/GameCampaign.h"
#include "game/meta/GameChallenges.h"
#include "game/meta/GameCurrencies.h"
#include "game/meta/GameDifficulty.h"
#include "game/meta/GameShopDeals.h"
#include "game/meta/GameWorlds.h"
#include "game/meta/QuestSystem.h"
#include "game/save/GameSave.h"
#include "game/save/SavedSections.h"
#include "game/services/AlertController.h"
#include "game/services/CloudSaveJson.h"
#include "game/services/ServiceCloudSave.h"
#include "game/services/ServiceRequest.h"
#include "game/services/ServicesController.h"
#include "game/services/platform/KCloudKit.h"
#include "game/services/platform/KRequest.h"
#include "game/settings/GameSettings.h"
#include "system/cloudkit/Database.h"
#include "system/foundation/OperationQueue.h"
#include "system/foundation/AtomicFile.h"
#include "system/foundation/Bundle.h"
#include "tests/support/TempDir.h"

namespace test {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

inline std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// A campaign record as the campaign saves it.
inline ValueMap level(const char* world, int index, int stars) {
    return {{"level_world", Value(world)}, {"level_index", Value(index)}, {"stars", Value(stars)},
            {"prevStars", Value(0)}};
}

// A valid slot dictionary with the given campaign levels.
inline ValueMap slotWith(ValueVector levels, const std::string& rev = "r1", double epoch = 100.0,
                         const std::string& install = "install-1") {
    return {{"campaign", Value(ValueMap{{"levels", Value(levels)}})},
            {"save_version", Value(1)},
            {"rev_id", Value(rev)},
            {"install_id", Value(install)},
            {"last_save_epoch", Value(epoch)}};
}

// A fresh save game over a temporary writable directory, with the game
// systems emptied and three worlds listed.
class SaveTest : public ::testing::Test {
public:
    // The slot sections of the meta-game systems, each as the save game
    // reaches it.
    static std::vector<const SavedSections::Entry*> sections() {
        GameCampaign::getInstance();
        GameWorlds::getInstance();
        GameChallenges::getInstance();
        QuestSystem::getInstance();
        DailyGiftSystem::getInstance();
        GameShopDeals::getInstance();
        GameDifficulty::getInstance();
        GameBoosters::getInstance();
        std::vector<const SavedSections::Entry*> found;
        for (const char* key : {"campaign", "worlds", "missions", "quests", "daily_gifts_new", "shop",
                                "difficulty", "boosters"}) {
            for (const SavedSections::Entry& entry : SavedSections::all()) {
                if (entry.key == key) found.push_back(&entry);
            }
        }
        return found;
    }

protected:
    void SetUp() override {
        // The settings tables are read once, at their first use, from the
        // bundle of that moment: the game reads them at start-up, and a first
        // use under this case's empty bundle would leave every table empty
        // for the rest of the program.
        GameSettings::getInstance();
        worldsBefore = GameWorlds::getInstance()->getWorldsConfig();
        worldsSectionBefore = GameWorlds::getInstance()->save();
        fnd::Bundle::setMainBundlePath(bundle.str());
        engine::FileUtils::destroyInstance();
        engine::FileUtils::getInstance()->setWritablePath(writable.str());
        ServicesController::destroyInstance();
        KCloudKit::shared()->resetForTesting();
        KRequestManager::shared()->removeAllRequests();
        AlertController::getInstance()->clearPendingAlert();
        save = GameSave::getInstance();
        save->resetForTesting();
        restoreSlotReader();
        for (const SavedSections::Entry* s : sections()) s->load({});
        CardManager::getInstance()->setSettings({});
        // A launched game before this case leaves its gift table, whose draw
        // a slot's load repeats.
        DailyGiftSystem::getInstance()->setSettings({});
        // So does a booster table: a slot's load gives each of its types
        // every saved field, present or not.
        GameBoosters::getInstance()->setSettings({});
        GameCurrencies::getInstance()->setSettings({});
        GameCurrencies::getInstance()->load({});
        GVNotificationController::getInstance()->resetShownRecord();
        GameWorlds::getInstance()->setWorldsConfig({Value(ValueMap{{"key", Value("forest")}}),
                                                  Value(ValueMap{{"key", Value("desert")}}),
                                                  Value(ValueMap{{"key", Value("ice")}})});
    }

    void TearDown() override {
        fnd::resetFileSystemCalls();
        pump();
        // A notice a case left would show on the next program's title screen.
        AlertController::getInstance()->clearPendingAlert();
        ServicesController::destroyInstance();
        KCloudKit::shared()->resetForTesting();
        engine::FileUtils::destroyInstance();
        fnd::Bundle::setMainBundlePath("");
        // The worlds listed here, and a world of theirs selected by a reset
        // or a load, would outlive the case: a later launch replaces the
        // list with the bundle's but keeps the selection, and its map then
        // finds no record of "forest".
        GameWorlds::getInstance()->setWorldsConfig(worldsBefore);
        GameWorlds::getInstance()->load(worldsSectionBefore);
    }

    // Tests that play a second device swap the reader; this puts the save
    // game's own back.
    static void restoreSlotReader() {
        ServiceCloudSave::setSlotReader([](int slot) { return GameSave::getInstance()->readSlot(slot); });
    }

    std::string slotPath(int slot = 1) const { return writable.str() + "slot_" + std::to_string(slot) + ".plist"; }

    // The cloud service over a database in the writable directory, once its
    // account check has answered.
    ServiceCloudSave* startCloud() {
        ServicesController::getInstance()->createServices();
        database().waitUntilIdle();
        return cloudService();
    }
    static ServiceCloudSave* cloudService() {
        return dynamic_cast<ServiceCloudSave*>(ServicesController::getInstance()->getService(ServiceCloudSave::kType));
    }
    static ck::Database& database() { return *KCloudKit::shared()->privateDatabase(); }
    static std::string cloudDirectory() { return database().directory(); }

    // Another device, signed in to the same account, writes the slot's record
    // over whatever it holds.
    void otherDeviceWrites(int slot, const ValueMap& map) { otherDeviceWrites(slot, valueMapToJson(map)); }
    // The same with the record's text as it is, readable or not.
    void otherDeviceWrites(int slot, const std::string& data) {
        ck::Database tablet(cloudDirectory());
        ck::Record record;
        record.recordName = "slot_" + std::to_string(slot);
        record.recordType = "slot";
        record.fields["data"] = data;
        tablet.saveRecord(record, ck::Database::SavePolicy::AllKeys, nullptr);
        tablet.waitUntilIdle();
        // The change notice this device may get comes now, not in the middle
        // of what the test does next. A watcher that has not looked by the
        // limit says so here, not as a missing backup or alert further on.
        if (KCloudKit::shared()->privateDatabase()) {
            EXPECT_TRUE(database().waitUntilWatched()) << "this device's watcher did not look at the write in time";
        }
        fnd::OperationQueue::mainQueue()->runPendingOperations();
    }

    // What the cloud record of the slot holds, read as another device would.
    ValueMap cloudCopy(int slot) { return jsonToValueMap(cloudText(slot)); }
    // Its text as the record holds it; empty when there is no record.
    std::string cloudText(int slot) {
        ck::Database tablet(cloudDirectory());
        std::string text;
        tablet.fetchRecord("slot_" + std::to_string(slot), [&](std::optional<ck::Record> record, ck::Error) {
            const std::string* data = record ? record->stringField("data") : nullptr;
            if (data) text = *data;
        });
        tablet.waitUntilIdle();
        return text;
    }

    // Lets the cloud finish and runs what it handed to the main thread (the
    // services' polls included), until nothing more comes.
    void pump() {
        for (int i = 0; i < 5; ++i) {
            if (KCloudKit::shared()->privateDatabase()) database().waitUntilIdle();
            fnd::OperationQueue::mainQueue()->runPendingOperations();
            ServicesController::getInstance()->update(ServicesController::kPollInterval);
            engine::Director::getInstance()->getScheduler()->update(0.0f);
        }
    }

    TempDir bundle;
    TempDir writable;
    GameSave* save = nullptr;
    // The worlds list and section before the case, put back at its end.
    ValueVector worldsBefore;
    ValueMap worldsSectionBefore;
};

}  // namespace test
