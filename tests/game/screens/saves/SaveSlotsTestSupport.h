#pragma once

#include <set>
#include <string>
#include <vector>

#include "engine/2d/SpriteFrameCache.h"
#include "engine/text/Label.h"
#include "game/meta/GameCampaign.h"
#include "game/save/GameSave.h"
#include "game/screens/frontend/GVLoadingLayer.h"
#include "game/screens/frontend/MainMenu.h"
#include "game/screens/saves/SaveSlotItem.h"
#include "game/screens/saves/SaveSlotsMenu.h"
#include "game/services/SaveSlotsCloudSync.h"
#include "game/services/ServicesController.h"
#include "tests/game/screens/ScreensTestSupport.h"
#include "tests/game/services/FakeCloudSave.h"

namespace test {

using engine::Value;
using engine::ValueMap;

// A slot map of the given state: "valid", "newer" (a newer game version),
// "damaged", "tombstone" or "empty".
inline ValueMap slotMap(const std::string& state, const std::string& rev = "r",
                        double epoch = 100) {
    if (state == "empty") return {};
    if (state == "tombstone") return {{"deleted", Value(true)}, {"last_save_epoch", Value(epoch)}};
    ValueMap map{{"campaign", Value(ValueMap{{"levels", Value(engine::ValueVector{})}})},
                 {"save_version", Value(state == "newer" ? 2 : 1)},
                 {"rev_id", Value(rev)},
                 {"install_id", Value("install-1")},
                 {"last_save_epoch", Value(epoch)}};
    if (state == "damaged") map.erase("install_id");
    return map;
}

// The title screen on the bundle's save-slot art, over a cloud whose copies
// and answers the test gives.
class SaveSlotsTest : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(
            "GV4/Sprites/HD/save-slots.plist");
        GameSave::getInstance()->resetForTesting();
        GameCampaign::getInstance();
        GameSave::getInstance()->loadConfig(true);
        ServicesController::destroyInstance();
        KRequestManager::shared()->removeAllRequests();
        cloud = new FakeCloudSave();
        ServicesController::getInstance()->addService(cloud);
    }
    void TearDown() override {
        GameSave::getInstance()->resetForTesting();
        ServicesController::destroyInstance();
        KRequestManager::shared()->removeAllRequests();
        ScreensTest::TearDown();
    }

    // A fresh title screen, its first sync answered. The one before goes,
    // with its sync.
    MainMenu* titleScreen() {
        dropLoadingLayers();
        menu = MainMenu::create(true, false);
        director->replaceScene(menu);
        frame();
        cloud->finish("cacheSlots");
        run(0.6f);
        return menu;
    }
    // Start, then the panel and the cards' entrance.
    SaveSlotsMenu* openSlots() {
        menu->onStartButton(nullptr, engine::ui::Widget::TouchEventType::ENDED);
        SaveSlotsMenu* slots = menu->getSaveSlotsMenu();
        if (slots != nullptr) keep(slots);
        run(1.1f);
        return slots;
    }
    // The scene change a case started goes no further: the next case runs
    // a scene of its own.
    void dropLoadingLayers() {
        engine::Scene* current = director->getRunningScene();
        if (current == nullptr) return;
        std::vector<engine::Node*> layers;
        for (engine::Node* child : current->getChildren()) {
            if (dynamic_cast<GVLoadingLayer*>(child) != nullptr) layers.push_back(child);
        }
        for (engine::Node* layer : layers) layer->removeFromParentAndCleanup(true);
    }
    // The slot holds the map and nothing before it: no earlier save is
    // kept as its previous copy.
    void writeSlot(int slot, const ValueMap& map) {
        const std::string path = engine::FileUtils::getInstance()->getWritablePath() + "slot_" +
                                 std::to_string(slot) + ".plist";
        std::remove(path.c_str());
        std::remove((path.substr(0, path.size() - 6) + ".prev.plist").c_str());
        if (!map.empty()) GameSave::getInstance()->writeSlot(slot, map);
    }
    GVLoadingLayer* loadingLayer() const {
        return dynamic_cast<GVLoadingLayer*>(menu->getChildByName("GVLoadingLayer"));
    }
    int loadingLayers() const {
        int count = 0;
        for (engine::Node* child : menu->getChildren())
            count += dynamic_cast<GVLoadingLayer*>(child) ? 1 : 0;
        return count;
    }
    void tapNode(engine::Node* node) {
        const engine::Size size = node->getContentSize();
        const engine::Vec2 centre =
            node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
        touch(centre.x, centre.y);
    }
    // Every text a node shows, its own and its children's.
    static std::set<std::string> texts(engine::Node* node) {
        std::set<std::string> found;
        if (node == nullptr) return found;
        if (auto* label = dynamic_cast<engine::Label*>(node)) found.insert(label->getString());
        for (engine::Node* child : node->getChildren()) {
            for (const std::string& text : texts(child)) found.insert(text);
        }
        return found;
    }

    FakeCloudSave* cloud = nullptr;
    MainMenu* menu = nullptr;
};

}  // namespace test
