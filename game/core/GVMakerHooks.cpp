// The calls through which the game objects make what the libraries above
// them own: common objects (decorations) and carried units. Those libraries
// install their makers when their files are linked.

#include "engine/base/Log.h"
#include "game/core/GVCarriedUnitMaker.h"
#include "game/core/GVCommonObjectMaker.h"

namespace {

// Plain pointers, set by the installers' static initialisers: constant
// initialisation leaves them null before any of those runs.
GVCommonObjectMake commonObjectMake = nullptr;
GVCarriedUnitMake carriedUnitMake = nullptr;
GVCarriedUnitHang carriedUnitHang = nullptr;

}  // namespace

void installCommonObjectMaker(GVCommonObjectMake make) { commonObjectMake = make; }

GVGameObject* makeCommonObject(const engine::ValueMap& record, const engine::Vec2& position,
                               GVTarget* target, GVGameObject* source) {
    if (commonObjectMake == nullptr) {
        engine::log("makeCommonObject: no common-object factory in this program; nothing made");
        return nullptr;
    }
    return commonObjectMake(record, position, target, source);
}

void installCarriedUnitMakers(GVCarriedUnitMake make, GVCarriedUnitHang hang) {
    carriedUnitMake = make;
    carriedUnitHang = hang;
}

GVGameObject* makeCarriedUnit(const std::string& type, int army, const engine::Vec2& position) {
    if (carriedUnitMake == nullptr) {
        engine::log("makeCarriedUnit: no unit factory in this program; no \"%s\" made", type.c_str());
        return nullptr;
    }
    return carriedUnitMake(type, army, position);
}

void hangCarriedUnit(GVGameObject* unit, const std::string& attachPoint) {
    if (carriedUnitHang != nullptr) carriedUnitHang(unit, attachPoint);
}
