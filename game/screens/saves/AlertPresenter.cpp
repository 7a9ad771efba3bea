#include "game/screens/saves/AlertPresenter.h"

#include "engine/base/Director.h"
#include "engine/text/Label.h"
#include "game/screens/frontend/GVLoadingLayer.h"
#include "game/screens/frontend/GVScene.h"
#include "game/screens/popups/UIAlertPopup.h"
#include "game/screens/saves/ReconciliationDialog.h"
#include "game/screens/saves/SaveSlotWidgets.h"
#include "game/uikit/GVUtils.h"

using engine::Value;
using engine::ValueMap;

namespace alert_presenter {

namespace {

constexpr int kLoadingLayerZ = 10;

// Marks the alert on show on its scene; it leaves the scene when answered.
constexpr int kShownTag = 0x5107a1e7;

// Back to the title screen, from which the slot's file is loaded again.
void restartFrom(int sceneCode) {
    GVUtils::resetLocalization();
    GVLoadingLayer* loading =
        GVLoadingLayer::create(sceneCode, kSceneMainMenu, ValueMap(), true, true);
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    if (loading != nullptr && running != nullptr) running->addChild(loading, kLoadingLayerZ);
}

std::string stringAt(const ValueMap& map, const char* key) {
    auto it = map.find(key);
    return it == map.end() ? std::string() : it->second.asString();
}

ValueMap mapAt(const ValueMap& map, const char* key) {
    auto it = map.find(key);
    return it == map.end() || it->second.getType() != Value::Type::MAP ? ValueMap()
                                                                       : it->second.asValueMap();
}

}  // namespace

std::string withDetail(std::string text, const std::string& detail) {
    const auto at = text.find("%s");
    if (at == std::string::npos) return text + "\n" + detail;
    return text.replace(at, 2, detail);
}

void install() {
    AlertController::getInstance()->setPresenter(present);
}

UIAlertPopup* createAlertPopup(const ValueMap& alert, std::function<void()> first,
                               std::function<void()> second) {
    auto forced = alert.find("force_confirm");
    ValueMap config =
        save_slot_ui::alertStyle("slot_alert_button1.png", "slot_alert_button1_hover.png",
                                 save_slot_ui::colourEntry(253, 230, 95));
    save_slot_ui::addAlertBox(config);
    config["button_ok_text_width"] = Value(120);
    config["button_ok_text_height"] = Value(50);
    config["text_height"] = Value(120);
    config["text_width"] = Value(440);
    config["text_position_y"] = Value(136);
    config["text_key"] = Value(stringAt(alert, "text_key"));
    config["button_ok_text_key"] = Value("BUTTON_CONFIRM");
    config["force_confirm"] = Value(forced != alert.end() && forced->second.asBool());
    UIAlertPopup* popup = UIAlertPopup::create(config, std::move(first), std::move(second));
    const std::string detail = stringAt(alert, "text_detail");
    if (popup != nullptr && !detail.empty() && popup->getTextLabel() != nullptr) {
        popup->getTextLabel()->setString(withDetail(GVUtils::getLocalizedString(config["text_key"].asString()), detail));
    }
    return popup;
}

AlertController::Presented present(const ValueMap& alert) {
    auto* scene = dynamic_cast<GVScene*>(engine::Director::getInstance()->getRunningScene());
    const std::string type = stringAt(alert, "type");
    // One at a time: answering the lower of two alerts would resume the scene under the other.
    if (scene == nullptr || scene->getChildByTag(kShownTag) != nullptr ||
        !(type == "notice" ? scene->canShowNotice() : scene->canShowAlert())) {
        return AlertController::Presented::Wait;
    }
    const int code = scene->getSceneCode();
    // The answer comes from the alert, a child of the scene: the scene is
    // still there.
    auto resume = [scene] { scene->resumeAfterAlert(); };
    engine::Node* shownNode = nullptr;
    if (type == "reconciliation") {
        scene->pauseForAlert();
        auto slot = alert.find("slot_index");
        shownNode = ReconciliationDialog::create(
            slot == alert.end() ? 0 : slot->second.asInt(), mapAt(alert, "local_data"),
            mapAt(alert, "remote_data"), [resume, code](bool keptLocal) {
                resume();
                if (!keptLocal) restartFrom(code);
            });
    } else if (type == "restart") {
        scene->pauseForAlert();
        auto restart = [resume, code] {
            resume();
            restartFrom(code);
        };
        shownNode = createAlertPopup(alert, restart, restart);
    } else if (type == "notice") {
        // Nothing to choose: either button only closes it. A scene that
        // shows it over a menu of its own (a stage's end) is not paused.
        const bool pauses = scene->canShowAlert();
        if (pauses) scene->pauseForAlert();
        auto close = [resume, pauses] {
            if (pauses) resume();
        };
        shownNode = createAlertPopup(alert, close, close);
        if (shownNode == nullptr && !pauses) return AlertController::Presented::Done;
    }
    if (shownNode == nullptr) {
        // An unknown alert is dropped; one that could not be built too.
        if (type == "reconciliation" || type == "restart" || type == "notice")
            scene->resumeAfterAlert();
        return AlertController::Presented::Done;
    }
    shownNode->setTag(kShownTag);
    scene->addChild(shownNode, kAlertZ);
    return AlertController::Presented::Done;
}

}  // namespace alert_presenter
