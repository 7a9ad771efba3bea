#pragma once

#include <functional>
#include <string>

#include "engine/2d/Sprite.h"
#include "engine/base/Value.h"
#include "game/uikit/focus/GVFocusW.h"

namespace engine {
class EventListenerTouchOneByOne;
class Node;
}  // namespace engine

// The card that shows the summary of one saved game, read from the slot's
// map alone, so that it shows a file on the device or a cloud copy alike:
// progress, save time and a delete button for a valid slot; a title, the
// save time, the delete button and a red badge for a slot of a newer game
// version; a title and the red badge for a damaged one; "new game" for an
// empty or deleted one. Selecting it,
// by touch or by the focus navigation, calls the owner once until the next
// `setSlotData`. It never loads, writes or deletes a slot.
class SaveSlotItem : public engine::Sprite, public GVFocusW {
public:
    // The slots of the copy-choice dialog's two cards.
    static constexpr int kLocalCopy = -1;
    static constexpr int kCloudCopy = -2;

    using SlotCallback = std::function<void(int slot)>;

    // Locked and without content; null when the card's image is missing.
    // Without `onDelete` the card never has a delete button.
    static SaveSlotItem* create(int slot, SlotCallback onSelect, SlotCallback onDelete);
    ~SaveSlotItem() override;

    virtual bool isTouchEnabled() const { return !locked_; }
    virtual void select();

    // Rebuilds the content for the slot's map, and lets the card be
    // selected again. `damaged`: the slot's file is there but holds no
    // readable save, which its (empty) map cannot tell.
    void setSlotData(const engine::ValueMap& slotMap, bool damaged = false);
    // Rises into place after `delay`, then takes touches and focus.
    void animateIn(float delay);
    void setIssueBadgeVisible(bool visible);
    // A line at the foot of the card telling the localised text of
    // `textKey` (what became of the slot's saves); none for an empty key.
    // `setSlotData` clears it.
    void setNote(const std::string& textKey);
    // Back to its own size from the pressed scale, when the owner keeps the
    // card on show after its selection (a question answered No).
    void unpress();
    void removeTouchListener();

    bool isSelectable() const override { return !locked_; }
    bool canTakeFocus() override { return !locked_ && GVFocusW::canTakeFocus(); }
    void click() override { select(); }

    int getSlot() const { return slot_; }
    bool isLocked() const { return locked_; }
    engine::Node* getContent() const { return content_; }

protected:
    SaveSlotItem() = default;
    bool init(int slot, SlotCallback onSelect, SlotCallback onDelete);

private:
    bool hits(const engine::Vec2& worldPoint) const;
    void scaleTo(float scale);
    void addProgress(const engine::ValueMap& slotMap, const engine::Size& size);
    void addSaveTime(const engine::ValueMap& slotMap, const engine::Size& size);
    void addDeleteButton(const engine::Size& size);
    void addIssueBadge(const engine::Size& size, bool visible);
    void addTitle(const std::string& key, const engine::Size& size);

    int slot_ = 0;
    SlotCallback onSelect_;
    SlotCallback onDelete_;
    engine::Node* content_ = nullptr;
    engine::Sprite* focusMarker_ = nullptr;
    bool pressed_ = false;
    bool selected_ = false;
    engine::EventListenerTouchOneByOne* touchListener_ = nullptr;
    bool locked_ = true;
};
