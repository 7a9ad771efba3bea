#pragma once

#include <functional>
#include <string>

namespace engine {
class Node;
class Sprite;
}
namespace engine::ui {
class Widget;
}

class GVMenuObject;
class GVButton;
class GVUIMapMenu;
class MapLayerUI;

// What the map's menus share: their sounds, the running map's HUD and the
// touch feedback of their buttons.
namespace map_menu {

// Plays a sound when the sound engine runs.
void playSound(const std::string& name);
// The HUD of the running map scene; null elsewhere.
MapLayerUI* runningHud();
// A press shrinks the button to 0.95 of its resting scale (`rest`), a
// finger moving off it lets it back, and a release bounces it through 1.05
// and 0.98 back to rest. The caller acts on the release.
void buttonTouchFeedback(engine::ui::Widget* button, int touchType, float rest);
// The back button of a full-screen menu, 38 points from the left edge, level
// with the HUD's currencies bar (`fallbackY` in the menu without a map);
// not yet added. Null when its images are missing.
GVButton* createBackButton(engine::Node* menu, float fallbackY);
// The first steps of a full-screen menu's closing: the focus view goes, the
// close sound plays and the back button, if any, is disabled and slides
// away.
void beginClosing(GVUIMapMenu* menu, GVButton* backButton);
// After the closing animations (0.4 s): `last`, then the menu leaves its
// parent. The menu lives to the end of that frame.
void removeAfterClosing(GVUIMapMenu* menu, std::function<void()> last);
// "vl_menu_closed" with the menu as user data, for the HUD's menu stack.
void dispatchMenuClosed(GVUIMapMenu* menu);
// Whether the sprite-frame cache holds `frame`.
bool hasFrame(const std::string& frame);
// A sprite of the frame; an empty sprite, logged under `owner`'s name, when
// the sheet lacks it, so that a menu without its art still works.
engine::Sprite* spriteOrEmpty(const std::string& frame, const char* owner);
// Draws the node with the engine's grey-scale program.
void greyOut(engine::Node* node);
// The booster clock's ticking hand with its flame behind it, laid on the
// clock's "reloj_gif_map.png" holder; null when the hand's art is missing.
GVMenuObject* addBoosterClockHand(engine::Node* holder);

}  // namespace map_menu
