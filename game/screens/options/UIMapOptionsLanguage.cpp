/*
 * Shows a grid of language buttons and applies the player's choice. init builds the panel, marks
 * the saved language and greys out those the settings disable. A finished touch on another button
 * restyles the old and the new one, saves the language and starts a reload of the current scene.
 * Each button's name is its language index, which is how the touch handler and getButton link the
 * two, while selectedButton_ remembers the marked one between touches.
 */
#include "game/screens/options/UIMapOptionsLanguage.h"

#include <climits>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/base/Director.h"
#include "engine/base/InitAndAutorelease.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/backend/ProgramCache.h"
#include "engine/renderer/backend/ProgramState.h"
#include "engine/ui/Button.h"
#include "engine/ui/Scale9Sprite.h"
#include "game/save/GameSave.h"
#include "game/screens/QMCoverLayer.h"
#include "game/screens/frontend/GVLoadingLayer.h"
#include "game/screens/frontend/MapScene.h"
#include "game/screens/options/VLOptionsGeneral.h"
#include "game/screens/options/VLUIMenuBackground.h"
#include "game/sound/GVGameSoundEngine.h"
#include "game/uikit/GVButton.h"
#include "game/uikit/GVUtils.h"
#include "game/uikit/focus/GVFocusController.h"

using engine::Size;
using engine::Vec2;

namespace {

constexpr const char* kSelectedImage = "asst_settings_common_button_0002.png";
constexpr const char* kUnselectedImage = "asst_settings_common_button_0001.png";
constexpr const char* kFocusImage = "asst_settings_common_button_0003.png";

// The same frame serves the normal, pressed and disabled states, so a button's background changes
// only with the selection. The language name is a separate child, handled by showStyle.
void loadImage(engine::ui::Button* button, const std::string& image) {
    button->loadTextures(image, image, image, engine::ui::Button::TextureSource::SPRITE_FRAME);
}

void drawGrey(engine::Node* node) {
    if (node == nullptr) return;
    auto* grey = new engine::backend::ProgramState(
        engine::backend::ProgramCache::getBuiltinProgram(engine::backend::ProgramType::GRAY_SCALE));
    node->setProgramState(grey);
    // The node keeps its own reference to the state, so the one from new is given up here;
    // otherwise the state would leak.
    grey->release();
}

// The index a button was named with; -1 for a name that is none.
int languageOf(const engine::ui::Button* button) {
    // Checking for digits first keeps std::stoi from throwing on other text. "7" gives 7, while an
    // empty name or "-3" gives -1.
    const std::string& name = button->getName();
    if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) return -1;
    return std::stoi(name);
}

}  // namespace

UIMapOptionsLanguage* UIMapOptionsLanguage::create(VLOptionsGeneral* owner) {
    return engine::initAndAutorelease(new UIMapOptionsLanguage(),
                                      [&](UIMapOptionsLanguage* menu) { return menu->init(owner); });
}

// Frame numbers start at 1 for the selected look and at 17 for the plain one: language 0 uses 0001
// and 0017, language 9 uses 0010 and 0026. The two runs stay apart for indices up to 15; index 16
// selected would share 0017 with language 0.
std::string UIMapOptionsLanguage::nameImage(int language, bool selected) {
    return GVUtils::formatString("settings_lenguages_button_text_00%02d.png",
                                 language + (selected ? 1 : 17));
}

// The presence of the key decides and its value is not read, so an entry "7" set to false still
// disables language 7. Without a dictionary under "languages_disabled" no language is disabled.
bool UIMapOptionsLanguage::isDisabled(const engine::ValueMap& metagame, int language) {
    const auto list = metagame.find("languages_disabled");
    if (list == metagame.end() || list->second.getType() != engine::Value::Type::MAP) return false;
    return list->second.asValueMap().count(GVUtils::intToString(language)) > 0;
}

bool UIMapOptionsLanguage::init(VLOptionsGeneral* owner) {
    if (!GVUIMapMenu::init()) return false;
    if (owner != nullptr) {
        owner_ = owner->getWeakHandle();
        owner->setLanguageMenu(this);
    }
    const Size window = engine::Director::getInstance()->getWinSize();
    const float scale = GVUtils::getWideScreenScale();
    setScale(scale);

    panel_ = VLUIMenuBackground::create(Size(660, 330), GVUtils::getLocalizedString("LANGUAGE_OPTIONS"),
                                        [this] { onClose(); });
    if (panel_ == nullptr) return false;
    // The panel's position is multiplied by this node's scale, so the window's centre is divided
    // by it first. At a width of 1024 and a scale of 0.8, x is 640, and 640 * 0.8 gives 512 again.
    panel_->setPosition(Vec2(window.width / 2 / scale, window.height / 2 / scale));
    addChild(panel_);

    const engine::ValueMap metagame =
        engine::FileUtils::getInstance()->getValueMapFromFile("metagame_settings.plist");
    // Logged once here because isDisabled, which runs for each button, stays silent about a
    // missing list.
    if (metagame.count("languages_disabled") == 0) {
        engine::log("UIMapOptionsLanguage: metagame_settings.plist has no \"languages_disabled\"; "
                    "every language may be chosen");
    }
    const int current = GameSave::getInstance()->getLanguage();
    const float panelHeight = panel_->getContentSize().height;
    for (int i = 0; i < kLanguageCount; ++i) {
        const bool selected = i == current;
        const std::string image = selected ? kSelectedImage : kUnselectedImage;
        GVButton* button = GVUtils::createButtonAt(
            image, image, image,
            [this](engine::Ref* sender, int type) {
                onLanguageTouched(sender, engine::ui::Widget::TouchEventType(type));
            },
            kFocusImage, -1, true, 0, 0);
        if (button == nullptr) {
            engine::log("UIMapOptionsLanguage: the button of language %d cannot be made", i);
            return false;
        }
        button->setAnchorPoint(Vec2(0.5f, 0.5f));
        // languageOf and getButton read this name back, so it must stay the bare index.
        button->setName(GVUtils::intToString(i));
        // Four buttons to a row, 190 apart, with rows 90 apart. i = 5 is column 1 of row 1, so x
        // is 315 and y is the panel height minus 210.
        button->setPosition(Vec2(125 + 190 * (i % 4), panelHeight - 120 - 90 * (i / 4)));
        if (selected) selectedButton_ = button;
        // Has to come before the greying below, which looks up the name image by its tag.
        showStyle(button, i, selected);
        button->setScale(kButtonScale);
        panel_->addChild(button);
        if (isDisabled(metagame, i)) {
            button->setEnabled(false);
            // Background and name are separate nodes, so both are greyed. The disabled renderer is
            // the one shown once setEnabled(false) is in force.
            drawGrey(button->getRendererDisabled());
            drawGrey(button->getChildByTag(kNameImageTag));
        }
    }

    QMCoverLayer* cover = QMCoverLayer::create(this);
    if (cover == nullptr) return false;
    const Size size = getContentSize();
    cover->setPosition(Vec2(size.width / 2 - getPositionX(), size.height / 2 - getPositionY()));
    cover->setAnchorPoint(Vec2(0, 0));
    // Partly transparent, at about half of 255, so the screen underneath stays visible; the order
    // -1 keeps the cover behind the panel.
    cover->setOpacity(130);
    addChild(cover, -1);

    // Focus starts on the current language. The flag records that there is a view for onClose to
    // pop.
    GVFocusController::getInstance()->pushView(this, dynamic_cast<GVButton*>(selectedButton_), true);
    focusPushed_ = true;
    return true;
}

engine::ui::Button* UIMapOptionsLanguage::getButton(int language) const {
    if (panel_ == nullptr || language < 0 || language >= kLanguageCount) return nullptr;
    return dynamic_cast<engine::ui::Button*>(panel_->getChildByName(GVUtils::intToString(language)));
}

void UIMapOptionsLanguage::showStyle(engine::ui::Button* button, int language, bool selected) {
    // Removing the old image first leaves one name per button, however often the style changes.
    button->removeChildByTag(kNameImageTag, true);
    engine::Sprite* name = engine::Sprite::createWithSpriteFrameName(nameImage(language, selected));
    if (name == nullptr) {
        engine::log("UIMapOptionsLanguage: no name image \"%s\"",
                    nameImage(language, selected).c_str());
        // An empty sprite stands in, so the button remains usable and still has a child with the
        // tag.
        name = engine::Sprite::create();
    }
    // The centre comes from the button's present size, so a caller that also changes the
    // background loads it before calling this.
    const Size size = button->getContentSize();
    name->setPosition(Vec2(size.width / 2, size.height / 2));
    name->setTag(kNameImageTag);
    button->addChild(name);
}

void UIMapOptionsLanguage::onLanguageTouched(engine::Ref* sender,
                                             engine::ui::Widget::TouchEventType type) {
    auto* button = dynamic_cast<engine::ui::Button*>(sender);
    // Touching the language already in use does nothing, which spares a save and a scene reload.
    if (button == nullptr || button == selectedButton_) return;
    switch (type) {
        case engine::ui::Widget::TouchEventType::BEGAN:
            GVUtils::playPressScale(button, true, 1);
            return;
        case engine::ui::Widget::TouchEventType::MOVED:
            GVUtils::playReleaseScale(button, true, 1);
            return;
        case engine::ui::Widget::TouchEventType::CANCELED:
            return;
        case engine::ui::Widget::TouchEventType::ENDED:
            break;
    }
    const int language = languageOf(button);
    // Tested before anything is restyled or saved, so a button without an index leaves the old
    // choice intact.
    if (language < 0) return;
    // The old button must be reset while selectedButton_ still points to it; the pointer moves on
    // further down. The null test covers a saved language that matched no button.
    if (selectedButton_ != nullptr) {
        loadImage(selectedButton_, kUnselectedImage);
        showStyle(selectedButton_, languageOf(selectedButton_), false);
    }
    button->runAction(engine::Sequence::create(engine::ScaleTo::create(0.0333f, 1.05f),
                                               engine::ScaleTo::create(0.0333f, 0.98f),
                                               engine::ScaleTo::create(0.0333f, 1.0f)));
    loadImage(button, kSelectedImage);
    showStyle(button, language, true);

    // The options file holds the new language before the scene reload
    // begins, so a reload that never finishes still keeps the choice.
    GameSave* save = GameSave::getInstance();
    save->setLanguage(language);
    save->saveConfig();
    selectedButton_ = button;
    reloadFrontEnd();
}

// Text such as the panel title is fetched when a screen is built, so the scene is loaded again to
// show the new language. The map leads back to the map, and any other scene to the main menu. If
// the reload cannot start, the choice is already saved.
void UIMapOptionsLanguage::reloadFrontEnd() {
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    if (running == nullptr) return;
    const bool onMap = dynamic_cast<MapScene*>(running) != nullptr;
    const int scene = onMap ? kSceneMap : kSceneMainMenu;
    GVLoadingLayer* doors = GVLoadingLayer::create(scene, scene, engine::ValueMap(), true, true);
    if (doors == nullptr) return;
    running->addChild(doors, onMap ? 10 : INT_MAX);
}

void UIMapOptionsLanguage::onClose() {
    const auto owner = owner_.lock();
    if (owner) {
        auto* menu = static_cast<VLOptionsGeneral*>(*owner);
        // A language menu registered later stays registered, since the pointer is cleared only if
        // it is this one.
        if (menu->getLanguageMenu() == this) menu->setLanguageMenu(nullptr);
    }
    if (GVGameSoundEngine* sound = GVGameSoundEngine::getInstanceIfCreated()) {
        sound->playSound("vl_sfx_back-closebutton");
    }
    if (focusPushed_) {
        // Cleared before the pop, so another call cannot pop a view belonging to a different
        // screen.
        focusPushed_ = false;
        GVFocusController::getInstance()->popView(true);
    }
    GameSave::getInstance()->save();
    // Nothing may use this object's members after the removal, which can release its last
    // reference.
    removeFromParentAndCleanup(true);
}
