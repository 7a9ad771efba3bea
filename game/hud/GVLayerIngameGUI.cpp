/*
 * Draws and steers the interface that lies on the map. Cursors and the tower range circles are
 * built in init, while the menus and the four single circles wait until the stage has been
 * entered, so the circle calls tolerate null pointers before that. Wave flags are added one by one
 * and later addressed by their place in the list. Showing a map cursor switches off the shared
 * GVCursor pointer, and hideCursors switches it back on, so the two calls belong together.
 */
#include "game/hud/GVLayerIngameGUI.h"

#include <array>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/InitAndAutorelease.h"
#include "engine/base/Log.h"
#include "game/core/GVGameObject.h"
#include "game/core/GVStage.h"
#include "game/hud/GVQuickMenu.h"
#include "game/hud/VLTowerMenu.h"
#include "game/level/GVWaveFlag.h"
#include "game/powers/GVPowerCard.h"
#include "game/towers/GVRange.h"
#include "game/uikit/GVUtils.h"
#include "game/uikit/SpriteSheets.h"
#include "game/uikit/focus/GVCursor.h"
#include "game/uikit/focus/GVFocusController.h"

namespace {

constexpr float kCursorScale = 0.85f;
// Circles on the ground are seen at a slant.
constexpr float kCircleSquash = 0.7f;

// Swaps a counted reference. The new object is retained before the old one is released, so it
// survives even if the old one held its last other reference. Setting the same object again
// changes no count, and null just empties the slot.
template <typename T>
void replaceRetained(T*& slot, T* value) {
    if (slot == value) return;
    if (value) value->retain();
    if (slot) slot->release();
    slot = value;
}

// The height is the radius times 0.7 with the fraction cut off: a radius of 125 gives 87.5, so 87
// is passed.
void showCircle(GVRange* circle, int radius, const std::string& name, float x, float y) {
    if (circle == nullptr) return;
    circle->show(radius, static_cast<int>(static_cast<float>(radius) * kCircleSquash), name,
                 engine::Vec2(x, y));
}

void hideCircle(GVRange* circle) {
    if (circle) circle->hide();
}

}  // namespace

GVLayerIngameGUI* GVLayerIngameGUI::create() {
    return engine::initAndAutorelease(new GVLayerIngameGUI(),
                                      [](GVLayerIngameGUI* layer) { return layer->init(); });
}

bool GVLayerIngameGUI::init() {
    if (!engine::Layer::init()) return false;
    // Two circles of each kind set the limit for showTowerRanges, which stops at the size of these
    // lists. A circle that could not be made is left out, so the lists hold no null.
    for (int i = 0; i < 2; ++i) {
        if (GVRange* circle = GVRange::create("range")) towerRanges.push_back(circle);
        if (GVRange* circle = GVRange::create("range_min")) towerMinRanges.push_back(circle);
    }
    // The sheet has to be loaded before the zoom cursor below asks for its frame by name.
    loadSpriteSheet("cursor_zoom_2x.png", "ingame-cursors.plist");
    rallyCursor = makeAnimatedCursor("pointer_set_rally_animations.plist");
    pointCursor = makeAnimatedCursor("pointer_point_animations.plist");
    powerCursor = engine::Sprite::create();
    if (powerCursor) {
        // The negative y puts the anchor outside the picture, 15% of its height beyond the edge,
        // so the picture stands clear of the point it marks.
        powerCursor->setAnchorPoint(engine::Vec2(0.5f, -0.15f));
        addCursor(powerCursor);
    }
    zoomCursor = engine::Sprite::createWithSpriteFrameName("cursor_zoom_2x.png");
    if (zoomCursor) {
        zoomCursor->setAnchorPoint(engine::Vec2(0.35f, 0.4186f));
        addCursor(zoomCursor);
    }
    return true;
}

GVGameObject* GVLayerIngameGUI::makeAnimatedCursor(const std::string& file) {
    GVGameObject* cursor = GVGameObject::create();
    if (cursor == nullptr) return nullptr;
    GVUtils::loadAnimationFile(file);
    cursor->loadAnimationsFromData(file);
    // Without a "run" action the cursor is still added and returned, but stands still. Otherwise
    // the loop starts here, while the cursor is still hidden.
    if (auto* run = static_cast<engine::ActionInterval*>(cursor->createAnimateAction("run"))) {
        cursor->runAction(engine::RepeatForever::create(run));
    }
    addCursor(cursor);
    return cursor;
}

// The cursor must not be null; callers check first. Being a child is what keeps it alive, since
// the cursor fields take no reference of their own and the destructor releases none.
void GVLayerIngameGUI::addCursor(engine::Node* cursor) {
    addChild(cursor);
    cursor->setVisible(false);
    cursor->setScale(kCursorScale);
}

void GVLayerIngameGUI::onEnterTransitionDidFinish() {
    engine::Layer::onEnterTransitionDidFinish();
    // The stage may enter again (a scene pushed over it and popped): what
    // was made the first time stays.
    if (towerMenu != nullptr) return;
    // The menus around a tower draw from one sheet.
    loadSpriteSheet("recycling_button_0002.png", "tower-menu.plist");
    if (GVQuickMenu* menu = GVQuickMenu::create()) {
        setQuickMenu(menu);
        addChild(menu, 1);
    }
    if (VLTowerMenu* menu = VLTowerMenu::create()) {
        setTowerMenu(menu);
        addChild(menu, 1);
    }
    // These circles are not added as children here, so the reference taken by each setter is what
    // this layer holds them by.
    setRangeCircle(GVRange::create("range"));
    setSelectionRange(GVRange::create("range"));
    setSelectionMinRange(GVRange::create("range_min"));
    setRallyRange(GVRange::create("rally"));
}

GVLayerIngameGUI::~GVLayerIngameGUI() {
    // A circle still shown stays with the decals layer, which holds it too
    // (that layer may already be gone: its circles are not touched here).
    for (GVRange* circle : {rangeCircle, selectionRange, selectionMinRange, rallyRange}) {
        if (circle) circle->release();
    }
    // Gives back only the reference taken by the setter; the menus are also children of this
    // layer.
    if (quickMenu) quickMenu->release();
    if (towerMenu) towerMenu->release();
}

void GVLayerIngameGUI::setQuickMenu(GVQuickMenu* menu) { replaceRetained(quickMenu, menu); }
void GVLayerIngameGUI::setTowerMenu(VLTowerMenu* menu) { replaceRetained(towerMenu, menu); }
void GVLayerIngameGUI::setRangeCircle(GVRange* circle) { replaceRetained(rangeCircle, circle); }
void GVLayerIngameGUI::setSelectionRange(GVRange* circle) {
    replaceRetained(selectionRange, circle);
}
void GVLayerIngameGUI::setSelectionMinRange(GVRange* circle) {
    replaceRetained(selectionMinRange, circle);
}
void GVLayerIngameGUI::setRallyRange(GVRange* circle) { replaceRetained(rallyRange, circle); }

// ---- Range circles ----

void GVLayerIngameGUI::hideRangeCircles() {
    // Covers the four single circles only. Those of showTowerRanges stay until hideAllRangeCircles
    // is called.
    for (GVRange* circle : {rangeCircle, rallyRange, selectionRange, selectionMinRange}) {
        hideCircle(circle);
    }
}

void GVLayerIngameGUI::hideRange() {
    hideCircle(selectionRange);
    hideCircle(selectionMinRange);
}

void GVLayerIngameGUI::showRangeCircle(int radius, const std::string& name, int minRadius, float x,
                                       float y) {
    showCircle(selectionRange, radius, name, x, y);
    // With a minimum radius below 1 the inner circle is left as it was, so one shown for an
    // earlier selection goes only through hideRange or hideRangeCircles.
    if (minRadius >= 1) showCircle(selectionMinRange, minRadius, "range_min", x, y);
}

// Only shifts the circles; it neither shows nor hides them.
void GVLayerIngameGUI::moveRange(bool withMin, float x, float y) {
    if (selectionRange) selectionRange->setPosition(x, y);
    if (withMin && selectionMinRange) selectionMinRange->setPosition(x, y);
}

void GVLayerIngameGUI::showRallyRange(int radius, float x, float y) {
    showCircle(rallyRange, radius, "rally", x, y);
}

void GVLayerIngameGUI::showTowerRanges(const std::vector<int>& radii,
                                       const std::vector<int>& minRadii, float x, float y) {
    // Radii are matched to circles by position. Given {200, 250, 300} and two circles, the first
    // two are drawn; given one radius, the second circle keeps its earlier state.
    for (size_t i = 0; i < radii.size() && i < towerRanges.size(); ++i) {
        showCircle(towerRanges[i], radii[i], "range", x, y);
    }
    for (size_t i = 0; i < minRadii.size() && i < towerMinRanges.size(); ++i) {
        showCircle(towerMinRanges[i], minRadii[i], "range_min", x, y);
    }
}

// Hides just the two tower lists, not the selection, rally or single range circle.
void GVLayerIngameGUI::hideAllRangeCircles() {
    for (GVRange* circle : towerRanges) hideCircle(circle);
    for (GVRange* circle : towerMinRanges) hideCircle(circle);
}

// ---- Wave flags ----

void GVLayerIngameGUI::createWaveFlag(const engine::ValueVector& hiddenWaves, float x, float y,
                                      float targetX, float targetY) {
    GVWaveFlag* flag = GVWaveFlag::create();
    if (flag == nullptr) return;
    flag->setup(hiddenWaves, x, y, targetX, targetY);
    // The place in this list is the index used by the other flag calls, so flags must be created
    // in path order.
    waveFlags.push_back(flag);
    addChild(flag);
}

// With three flags, 0 to 2 are valid; 3 or -1 is logged and gives null, which the callers treat as
// nothing to do.
GVWaveFlag* GVLayerIngameGUI::flagAt(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= waveFlags.size()) {
        engine::log("In-game GUI: no wave flag for path %d", index);
        return nullptr;
    }
    return waveFlags[static_cast<size_t>(index)];
}

void GVLayerIngameGUI::setWaveFlagEnemies(int index, const std::map<std::string, int>& enemies) {
    if (GVWaveFlag* flag = flagAt(index)) flag->setEnemies(enemies, index);
}

void GVLayerIngameGUI::showWaveFlag(int index, float duration) {
    if (GVWaveFlag* flag = flagAt(index)) flag->show(duration);
}

void GVLayerIngameGUI::hideWaveFlagsAnimated() {
    for (GVWaveFlag* flag : waveFlags) flag->hideAnimated();
}

void GVLayerIngameGUI::resetWaveFlags() {
    for (GVWaveFlag* flag : waveFlags) flag->reset();
}

void GVLayerIngameGUI::deactivateWaveFlags() {
    for (GVWaveFlag* flag : waveFlags) flag->setActive(false);
}

// ---- Cursors ----

std::array<engine::Node*, 4> GVLayerIngameGUI::cursors() const {
    // Entries may be null if a cursor could not be made, so each loop over them tests first.
    return {rallyCursor, pointCursor, powerCursor, zoomCursor};
}

void GVLayerIngameGUI::setCursorPosition(float x, float y) {
    // Hidden cursors move too, so whichever is shown next already stands at the right place.
    for (engine::Node* cursor : cursors()) {
        if (cursor) cursor->setPosition(x, y);
    }
    // A card aimed with the keys or a pad: its light goes with the cursor.
    if (GVFocusController::getInstance()->getCurrentContext() != "power") return;
    GVStage* scene = GVStage::current();
    // The selected object may be something other than a card, or nothing; the cast then gives null
    // and no light is moved.
    auto* card = scene != nullptr ? dynamic_cast<GVPowerCard*>(scene->getSelectedObject()) : nullptr;
    if (card == nullptr) return;
    // x and y are in this layer's space, which pans with the map, so they go through world space
    // into the stage's space.
    const engine::Vec2 light = scene->asNode()->convertToNodeSpace(convertToWorldSpace(engine::Vec2(x, y)));
    card->moveSpotlight(light.x, light.y);
}

void GVLayerIngameGUI::showPointCursor(const std::string& frameName) {
    if (pointCursor) pointCursor->setVisible(true);
    GVCursor::getInstance()->disable();
    // By now the point cursor is showing and the pointer is off, so an empty name or a missing
    // frame costs only the power's picture.
    if (frameName.empty() || powerCursor == nullptr) return;
    engine::SpriteFrame* frame =
        engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    if (frame == nullptr) {
        engine::log("In-game GUI: no picture \"%s\" for the power cursor", frameName.c_str());
        return;
    }
    powerCursor->setSpriteFrame(frame);
    powerCursor->setVisible(true);
}

// Cursors already showing are not hidden here, so a change from one kind to another needs
// hideCursors in between.
void GVLayerIngameGUI::showRallyCursor() {
    if (rallyCursor) rallyCursor->setVisible(true);
    GVCursor::getInstance()->disable();
}

void GVLayerIngameGUI::showZoomCursor() {
    if (zoomCursor) zoomCursor->setVisible(true);
    GVCursor::getInstance()->disable();
}

void GVLayerIngameGUI::hideCursors() {
    for (engine::Node* cursor : cursors()) {
        if (cursor) cursor->setVisible(false);
    }
    GVCursor::getInstance()->enable();
}

// Also true when just the ordinary on-screen pointer is visible, not only for the map's own
// cursors.
bool GVLayerIngameGUI::isCursorShown() const {
    for (const engine::Node* cursor : cursors()) {
        if (cursor && cursor->isVisible()) return true;
    }
    return GVCursor::getInstance()->isVisible();
}
