/*
 * Gives map menus their common pieces: sounds, button feedback, a back button, art with fallbacks
 * and a staged closing. The closing is split so that a menu can put its own animations between the
 * steps: beginClosing starts it, removeAfterClosing waits and detaches the menu, and
 * dispatchMenuClosed tells the listeners. Nothing is stored here; the sound engine, the map scene
 * and its HUD are looked up at each call, and their absence is tolerated.
 */
#include "game/screens/MapMenuHelpers.h"

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/Log.h"
#include "engine/renderer/backend/ProgramCache.h"
#include "engine/renderer/backend/ProgramState.h"
#include "engine/ui/Widget.h"
#include "game/screens/GVMenuObject.h"
#include "game/screens/frontend/MapScene.h"
#include "game/screens/map/GVUIMapMenu.h"
#include "game/screens/map/MapLayerUI.h"
#include "game/sound/GVGameSoundEngine.h"
#include "game/uikit/GVButton.h"
#include "game/uikit/GVUtils.h"
#include "game/uikit/focus/GVFocusController.h"

namespace map_menu {

void playSound(const std::string& name) {
    if (GVGameSoundEngine* sound = GVGameSoundEngine::getInstanceIfCreated()) sound->playSound(name);
}

MapLayerUI* runningHud() {
    MapScene* scene = GVUtils::getMapScene();
    return scene != nullptr ? scene->getMapLayerUI() : nullptr;
}

void buttonTouchFeedback(engine::ui::Widget* button, int touchType, float rest) {
    using TouchType = engine::ui::Widget::TouchEventType;
    if (button == nullptr) return;
    switch (TouchType(touchType)) {
        case TouchType::BEGAN:
            button->stopAllActions();
            button->runAction(engine::ScaleTo::create(0.025f, rest - 0.05f));
            break;
        case TouchType::MOVED:
            // Moves arrive repeatedly during a drag; stopping the previous action first keeps
            // scale actions from piling up and competing.
            button->stopAllActions();
            button->runAction(engine::ScaleTo::create(0.05f, button->isHighlighted() ? rest - 0.05f : rest));
            break;
        case TouchType::ENDED:
            button->runAction(engine::Sequence::create(engine::ScaleTo::create(0.0333f, rest + 0.05f),
                                                       engine::ScaleTo::create(0.0333f, rest - 0.02f),
                                                       engine::ScaleTo::create(0.0333f, rest), nullptr));
            break;
        default:
            break;
    }
}

GVButton* createBackButton(engine::Node* menu, float fallbackY) {
    GVButton* button = GVButton::create("menues_back_button.png", "menues_back_button.png", "menues_back_button.png",
                                        "menues_back_button_hover.png", -1,
                                        engine::ui::Button::TextureSource::SPRITE_FRAME, true);
    if (button == nullptr) return nullptr;
    float y = fallbackY;
    // The bar's position is in world space and the button will be a child of the menu, so it is
    // converted with the menu's transform as it stands at this call.
    if (MapLayerUI* hud = runningHud()) y = menu->convertToNodeSpace(hud->getCurrenciesBarWorldPosition()).y + 1;
    // Only the x of the anchored position is used, so the 0 passed as its y has no effect on the
    // button.
    button->setPosition(
        engine::Vec2(GVUtils::getAnchoredPosition(GVUtils::kAnchorLeft | GVUtils::kAnchorTop, 38, 0).x, y));
    return button;
}

void beginClosing(GVUIMapMenu* menu, GVButton* backButton) {
    GVFocusController::getInstance()->popView(true);
    playSound("vl_sfx_back-closebutton");
    // The focus view and the sound are handled even for a menu without a back button; only the
    // steps below need one.
    if (backButton == nullptr) return;
    backButton->setEnabled(false);
    menu->slideOutToTop(backButton);
}

void removeAfterClosing(GVUIMapMenu* menu, std::function<void()> last) {
    // The wait runs on the menu itself, so stopping the menu's actions in the meantime also
    // cancels `last` and the removal.
    menu->runAction(engine::Sequence::create(engine::DelayTime::create(0.4f),
                                             engine::CallFunc::create([menu, last = std::move(last)] {
                                                 // `last` may itself take the menu out of its parent;
                                                 // this reference keeps the pointer valid for the
                                                 // removal below.
                                                 menu->retain();
                                                 if (last) last();
                                                 // With clean-up: the action manager keeps every
                                                 // node whose actions are only paused, leaking it.
                                                 menu->removeFromParentAndCleanup(true);
                                                 // The release that balances the retain is deferred:
                                                 // this callback and its sequence, which belong to
                                                 // the menu, are still running, and an immediate
                                                 // release could destroy them under way.
                                                 menu->autorelease();
                                             }),
                                             nullptr));
}

void dispatchMenuClosed(GVUIMapMenu* menu) {
    menu->getEventDispatcher()->dispatchCustomEvent("vl_menu_closed", menu);
}

bool hasFrame(const std::string& frame) {
    return !frame.empty() && engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame) != nullptr;
}

engine::Sprite* spriteOrEmpty(const std::string& frame, const char* owner) {
    if (hasFrame(frame)) return engine::Sprite::createWithSpriteFrameName(frame);
    engine::log("%s: no image \"%s\"", owner, frame.c_str());
    return engine::Sprite::create();
}

void greyOut(engine::Node* node) {
    if (node == nullptr) return;
    auto* grey = new engine::backend::ProgramState(
        engine::backend::ProgramCache::getBuiltinProgram(engine::backend::ProgramType::GRAY_SCALE));
    node->setProgramState(grey);
    // `new` left this function holding a reference, which it gives up once the state is on the
    // node.
    grey->release();
}

GVMenuObject* addBoosterClockHand(engine::Node* holder) {
    GVMenuObject* hand = GVMenuObject::createWithSkeleton("daily_gift_reloj");
    if (hand == nullptr || holder == nullptr) return nullptr;
    hand->setPosition(21, 19);
    hand->setScale(0.59f);
    hand->playAnimation("run", true);
    holder->addChild(hand);
    // The flame is a child of the hand, so it follows the hand's position and 0.59 scale, and
    // order -1 draws it behind. Without the flame the hand is still returned.
    if (GVMenuObject* fire = GVMenuObject::createWithSkeleton("daily_gift_relojfire")) {
        fire->playAnimation("run", true);
        hand->addChild(fire, -1);
    }
    return hand;
}

}  // namespace map_menu
