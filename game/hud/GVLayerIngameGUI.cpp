#include "game/hud/GVLayerIngameGUI.h"

#include "engine/base/InitAndAutorelease.h"
#include "engine/base/Log.h"
#include "game/hud/GVQuickMenu.h"
#include "game/hud/VLTowerMenu.h"
#include "game/level/GVWaveFlag.h"
#include "game/level/StageSheets.h"
#include "game/towers/GVRange.h"

GVLayerIngameGUI* GVLayerIngameGUI::create() {
    return engine::initAndAutorelease(new GVLayerIngameGUI(),
                                      [](GVLayerIngameGUI* layer) { return layer->init(); });
}

bool GVLayerIngameGUI::init() {
    if (!engine::Layer::init()) return false;
    // The menus around a tower draw from one sheet.
    loadStageSheet("recycling_button_0002.png", "tower-menu.plist");
    towerMenu_ = VLTowerMenu::create();
    if (towerMenu_) addChild(towerMenu_, 1);
    quickMenu_ = GVQuickMenu::create();
    if (quickMenu_) addChild(quickMenu_, 1);
    return true;
}

GVLayerIngameGUI::~GVLayerIngameGUI() {
    for (GVWaveFlag* flag : waveFlags_) flag->release();
    // A circle still shown stays with the decals layer, which holds it too
    // (that layer may already be gone: its circles are not touched here).
    for (GVRange* circle : {rangeCircle_, rangeMinCircle_}) {
        if (circle) circle->release();
    }
}

namespace {

GVRange* makeCircle(GVRange*& slot, const char* kind) {
    if (slot == nullptr) {
        slot = GVRange::create(kind);
        if (slot) slot->retain();
    }
    return slot;
}

}  // namespace

GVRange* GVLayerIngameGUI::getRangeCircle() {
    return makeCircle(rangeCircle_, "range");
}

GVRange* GVLayerIngameGUI::getRangeMinCircle() {
    return makeCircle(rangeMinCircle_, "range_min");
}

void GVLayerIngameGUI::showTowerRanges(const std::vector<int>& ranges,
                                       const std::vector<int>& minimumRanges,
                                       const engine::Vec2& centre) {
    const auto showFirst = [&](GVRange* circle, const std::vector<int>& list, const char* kind) {
        if (circle == nullptr) return;
        if (list.empty()) {
            circle->hide();
            return;
        }
        circle->show(list.front(), static_cast<int>(static_cast<float>(list.front()) * 0.7f), kind,
                     centre);
    };
    showFirst(getRangeCircle(), ranges, "range");
    showFirst(getRangeMinCircle(), minimumRanges, "range_min");
}

void GVLayerIngameGUI::hideAllRangeCircles() {
    for (GVRange* circle : {rangeCircle_, rangeMinCircle_}) {
        if (circle) circle->hide();
    }
}

void GVLayerIngameGUI::createWaveFlag(const engine::ValueVector& hiddenWaves, float x, float y,
                                      float targetX, float targetY) {
    GVWaveFlag* flag = GVWaveFlag::create();
    if (flag == nullptr) return;
    flag->setup(hiddenWaves, x, y, targetX, targetY);
    flag->retain();
    waveFlags_.push_back(flag);
    addChild(flag);
}

GVWaveFlag* GVLayerIngameGUI::flagAt(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= waveFlags_.size()) {
        engine::log("In-game GUI: no wave flag for path %d", index);
        return nullptr;
    }
    return waveFlags_[static_cast<size_t>(index)];
}

void GVLayerIngameGUI::setWaveFlagEnemies(int index, const std::map<std::string, int>& enemies) {
    if (GVWaveFlag* flag = flagAt(index)) flag->setEnemies(enemies, index);
}

void GVLayerIngameGUI::showWaveFlag(int index, float duration) {
    if (GVWaveFlag* flag = flagAt(index)) flag->show(duration);
}

void GVLayerIngameGUI::hideWaveFlagsAnimated() {
    for (GVWaveFlag* flag : waveFlags_) flag->hideAnimated();
}

void GVLayerIngameGUI::resetWaveFlags() {
    for (GVWaveFlag* flag : waveFlags_) flag->reset();
}

void GVLayerIngameGUI::deactivateWaveFlags() {
    for (GVWaveFlag* flag : waveFlags_) flag->setActive(false);
}
