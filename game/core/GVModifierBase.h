#pragma once

#include <cstddef>
#include <iterator>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Value.h"
#include "game/uikit/GVRetainedList.h"
#include "game/core/GVWeak.h"

class GVGameObject;
class GVModifier;

// A modifier as the game object it works on sees it: what the object asks
// of the modifiers it holds (their fixed step, their end, their effect
// objects, their key and id). `GVModifier` is the only class that derives
// from it, and `asModifier` turns the one into the other.
//
// The step and the reads the targeting filters make for every candidate
// (`getId`, `getKey`) are plain calls: their data lives here.
class GVModifierBase : public engine::Ref {
public:
    // The modifier this base belongs to.
    GVModifier* asModifier() const { return modifier_; }

    // One fixed step of length `delta`: the effects follow a target that is
    // not a tower, and a timed modifier ends (`customRemove`) once its time
    // is out; else it updates.
    void step(float delta);

    std::string getKey() const;
    std::string getId() const;
    GVGameObject* getTarget() const { return target; }
    // The target is being destroyed: the modifier no longer reaches it.
    void detachFromObject() { target = nullptr; }

    virtual void update() = 0;
    virtual void customRemove() = 0;
    virtual void remove() = 0;
    virtual bool allowsSelection() = 0;
    virtual bool isEnding() const = 0;
    virtual void moveEffects() = 0;
    virtual void placeEffects() = 0;
    virtual void hideEffects() = 0;
    virtual void showEffects() = 0;
    // Clears the unit, tower and source when they are `object`. They are
    // handles: the owner calls this only while a handle may still name the
    // object (`GVGameObject::hasLiveHandles`).
    virtual void forgetObject(GVGameObject* object) = 0;

protected:
    explicit GVModifierBase(GVModifier* modifier) : modifier_(modifier) {}

    engine::ValueMap workingData;
    GVGameObject* target = nullptr;  // holds this modifier; cleared on its destruction
    bool stopped = false;
    GVWeak<GVGameObject> tower;  // the target, when it is a tower
    float lastDelta = 0.0f;
    float remaining = 0.0f;
    bool timed = true;

private:
    GVModifier* const modifier_;
};

// An object's modifier list as the folders above the modifiers read it: the
// entries are the `GVModifier`s themselves, with no copy made.
class GVModifierList {
public:
    class iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = GVModifier*;
        using difference_type = std::ptrdiff_t;
        using pointer = GVModifier* const*;
        using reference = GVModifier*;

        explicit iterator(std::vector<GVModifierBase*>::const_iterator at) : at_(at) {}
        GVModifier* operator*() const { return (*at_)->asModifier(); }
        iterator& operator++() {
            ++at_;
            return *this;
        }
        iterator operator++(int) {
            iterator before = *this;
            ++at_;
            return before;
        }
        bool operator==(const iterator& other) const { return at_ == other.at_; }
        bool operator!=(const iterator& other) const { return at_ != other.at_; }

    private:
        std::vector<GVModifierBase*>::const_iterator at_;
    };

    explicit GVModifierList(const std::vector<GVModifierBase*>& list) : list_(&list) {}
    iterator begin() const { return iterator(list_->begin()); }
    iterator end() const { return iterator(list_->end()); }
    size_t size() const { return list_->size(); }
    bool empty() const { return list_->empty(); }
    // A copy that holds its entries, for a walk during which the list may
    // change.
    GVRetainedList<GVModifier> held() const {
        return GVRetainedList<GVModifier>(
            *list_, [](GVModifierBase* modifier) { return modifier->asModifier(); });
    }

private:
    const std::vector<GVModifierBase*>* list_;
};
