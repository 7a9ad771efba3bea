/*
 * Holds the rules of single path stretches and answers node queries for a whole level by asking
 * its stretches in order. A record fixes the range, path and flags, and createDecos() later
 * attaches the stage nodes that light up. Units come in through tryAddUnit() and leave through
 * removeUnit(); both work on the one weak unit list, whose change between empty and filled
 * switches the decorations. The two node queries read only the fixed fields, so they do not depend
 * on which units are inside.
 */
#include "game/level/GVPathSegment.h"

#include "engine/2d/Node.h"
#include "engine/base/Log.h"
#include "engine/base/ValueLookup.h"
#include "game/core/GVGameObject.h"
#include "game/core/GVModifierCalls.h"
#include "game/level/GVPathSegmentDecoration.h"

namespace {

using engine::valueAt;

using engine::isPresent;

// Tells an absent key from a stored false: a record that leaves out "is_ilegal" gives an illegal
// stretch, and only an explicit false makes it legal.
bool boolOr(const engine::ValueMap& map, const char* key, bool fallback) {
    return isPresent(map, key) ? valueAt(map, key).asBool() : fallback;
}

}  // namespace

GVPathSegment::GVPathSegment(const engine::ValueMap& record, int mirrorLastNode)
    : data_(record) {
    const int start = valueAt(record, "start").asInt();
    const int end = valueAt(record, "end").asInt();
    if (mirrorLastNode >= 0) {
        // Mirroring swaps the two ends so that start_ stays the smaller one: with last node 50, a
        // record of 10 to 20 becomes 30 to 40. Taking start from start would turn the range round
        // and contains() would match nothing.
        start_ = mirrorLastNode - end;
        end_ = mirrorLastNode - start;
    } else {
        start_ = start;
        end_ = end;
    }
    path_ = valueAt(record, "path").asInt();
    modifier_ = valueAt(record, "modifier");
    illegal_ = boolOr(record, "is_ilegal", true);
    freesTowerGrid_ = boolOr(record, "not_block_tower_grid", true);
    towerGridOffset_ = valueAt(record, "not_block_tower_grid_nodes_offset").asInt();
}

// Builds a new retained list from the other's items, so each copy gives back only its own
// references. The unit list is copied as it stands; no modifier is applied again and no decoration
// is switched.
GVPathSegment::GVPathSegment(const GVPathSegment& other)
    : units_(other.units_),
      decorations_(other.decorations_.items()),
      start_(other.start_),
      end_(other.end_),
      path_(other.path_),
      modifier_(other.modifier_),
      illegal_(other.illegal_),
      freesTowerGrid_(other.freesTowerGrid_),
      towerGridOffset_(other.towerGridOffset_),
      data_(other.data_) {}

GVPathSegment& GVPathSegment::operator=(const GVPathSegment& other) {
    if (this == &other) return *this;
    // The copy is held before the old decorations are given back.
    decorations_ = GVRetainedList<engine::Node>(other.decorations_.items());
    units_ = other.units_;
    start_ = other.start_;
    end_ = other.end_;
    path_ = other.path_;
    modifier_ = other.modifier_;
    illegal_ = other.illegal_;
    freesTowerGrid_ = other.freesTowerGrid_;
    towerGridOffset_ = other.towerGridOffset_;
    data_ = other.data_;
    return *this;
}

GVPathSegment::~GVPathSegment() = default;

// The place is tested before the list, and a unit already listed is refused, so a unit offered
// again at every node of the stretch gets the modifier once.
bool GVPathSegment::tryAddUnit(GVGameObject* unit, int path, int node) {
    if (unit == nullptr || !contains(path, node)) return false;
    for (const GVWeak<GVGameObject>& listed : units_) {
        if (listed.is(unit)) return false;
    }
    addUnit(unit);
    return true;
}

void GVPathSegment::addUnit(GVGameObject* unit) {
    // Without a modifier nothing is listed, so such a stretch never switches its decorations.
    if (!isPresent(modifier_)) return;
    applyModifierDescriptions(unit, modifier_, 1, 0, kModifierNoArmy, nullptr);
    units_.emplace_back(unit);
    // Compares with exactly 1 so that later units do not activate the decorations again. This
    // method makes no duplicate check of its own; tryAddUnit() does.
    if (units_.size() == 1) switchDecorations(true);
}

// Takes the unit off the list together with every handle whose object is gone. A null unit
// therefore means a pure clean-up, which is how update() uses it.
void GVPathSegment::removeUnit(GVGameObject* unit) {
    // Ends the modifiers that carry the descriptions' ids.
    if (unit != nullptr && isPresent(modifier_)) unit->removeModifiersById(modifier_);
    const size_t before = units_.size();
    std::erase_if(units_, [unit](const GVWeak<GVGameObject>& listed) {
        return listed.is(unit) || listed.get() == nullptr;
    });
    // The count from before the erase keeps a call on an empty list from deactivating again. With
    // one live and one dead handle listed, removing the live unit drops both and switches off
    // once.
    if (before > 0 && units_.empty()) switchDecorations(false);
}

void GVPathSegment::switchDecorations(bool on) {
    for (engine::Node* node : decorations_) {
        auto* deco = dynamic_cast<GVPathSegmentDecoration*>(node);
        if (deco == nullptr) continue;
        if (on) {
            deco->activate();
        } else {
            deco->deactivate();
        }
    }
}

bool GVPathSegment::isIllegalAt(int path, int node) const {
    return illegal_ && path == path_ && start_ <= node && node <= end_;
}

// The offset trims both ends: nodes 10 to 20 with an offset of 2 free the grid from 12 to 18. An
// offset of 6 asks for 16 to 14, which no node meets.
bool GVPathSegment::freesTowerGridAt(int path, int node) const {
    return freesTowerGrid_ && path == path_ && start_ + towerGridOffset_ <= node &&
           node <= end_ - towerGridOffset_;
}

void GVPathSegment::createDecos(const std::vector<engine::Node*>& layers) {
    const engine::Value& decos = valueAt(data_, "decos");
    if (decos.getType() != engine::Value::Type::VECTOR) return;
    for (const engine::Value& entry : decos.asValueVector()) {
        const std::string name = entry.asString();
        engine::Node* found = nullptr;
        for (engine::Node* layer : layers) {
            if (layer == nullptr) continue;
            found = layer->getChildByName(name);
            // The search ends at the first node of that name, whatever its class; the class is
            // tested afterwards.
            if (found != nullptr) break;
        }
        if (found == nullptr) continue;
        if (dynamic_cast<GVPathSegmentDecoration*>(found) == nullptr) {
            engine::log("Path segment decoration \"%s\" is not a decoration; skipped",
                        name.c_str());
            continue;
        }
        decorations_.push_back(found);
    }
}

void GVPathSegmentController::addSegment(const engine::ValueMap& record, int mirrorLastNode) {
    // Growing the vector can copy the segments to new storage, so references and pointers taken
    // from getSegments() do not outlast this call.
    segments_.emplace_back(record, mirrorLastNode);
}

bool GVPathSegmentController::isIllegalNode(int path, int node) const {
    for (const GVPathSegment& segment : segments_) {
        if (segment.isIllegalAt(path, node)) return true;
    }
    return false;
}

bool GVPathSegmentController::isTowerGridFree(int path, int node) const {
    for (const GVPathSegment& segment : segments_) {
        if (segment.freesTowerGridAt(path, node)) return true;
    }
    return false;
}

void GVPathSegmentController::createDecos(const std::vector<engine::Node*>& layers) {
    for (GVPathSegment& segment : segments_) segment.createDecos(layers);
}
