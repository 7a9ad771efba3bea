/*
 * Builds the title screen's notices, each a half-dark layer over the whole window with one centred
 * text. Entering the screen hands control to the restore client. Alerts and the processing cover
 * are kept by pointer, so that a later call can replace or remove them.
 */
#include "game/app/MainMenu.h"

#include "engine/2d/LayerColor.h"
#include "engine/base/Director.h"
#include "engine/text/Label.h"
#include "game/app/RestoreContent.h"
#include "game/uikit/GVUtils.h"

namespace {

// Alerts lie above the cover, so they stay readable while both are up.
constexpr int kCoverZOrder = 100;
constexpr int kAlertZOrder = 110;

}  // namespace

MainMenu* MainMenu::create(int /*mode*/, int /*option*/) {
    auto* menu = new MainMenu();
    if (!menu->init()) {
        delete menu;
        return nullptr;
    }
    menu->autorelease();
    return menu;
}

engine::Node* MainMenu::addNotice(const std::string& textKey, int zOrder) {
    const engine::Size size = engine::Director::getInstance()->getWinSize();
    auto* layer = engine::LayerColor::create(engine::Color4B(0, 0, 0, 160), size.width, size.height);
    auto* label = engine::Label::create();
    label->setString(GVUtils::getLocalizedString(textKey));
    label->setPosition(engine::Vec2(size.width / 2, size.height / 2));
    layer->addChild(label);
    addChild(layer, zOrder);
    return layer;
}

void MainMenu::addRestoreAlert(const std::string& textKey) {
    if (alert_ != nullptr) alert_->removeFromParent();
    restoreAlert_ = textKey;
    alert_ = addNotice(textKey, kAlertZOrder);
    // The outcome replaces the cover of the request it answers.
    if (processingCover_ != nullptr) {
        // The pointer is cleared with the layer, so that the next request can raise a cover again.
        processingCover_->removeFromParent();
        processingCover_ = nullptr;
    }
}

void MainMenu::showProcessingCover() {
    if (processingCover_ != nullptr) return;
    processingCover_ = addNotice("PROCESSING", kCoverZOrder);
}

void MainMenu::showRestoreConfirmation(const std::string& textKey) {
    restoreConfirmation_ = textKey;
    addNotice(textKey, kAlertZOrder);
}

void MainMenu::onEnter() {
    // The base class enters first, as the client may add an alert during the call below.
    GVScene::onEnter();
    RestoreContent::getInstance()->onMainMenuShown();
}
