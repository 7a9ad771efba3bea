#pragma once

#include <string>
#include <vector>

#include "engine/base/Value.h"
#include "engine/base/Vec2.h"
#include "game/core/GVGameObject.h"
#include "game/uikit/GVRetainedList.h"
#include "game/core/GVWeak.h"

class GVQuickMenuItem;
class GVToolTipQuickMenu;
class GVUITooltip;

// A ring of up to six round buttons around a stage object, its owner,
// offering actions on it. The ring knows no action itself: it hands each
// ("action_type", "action_key") to the owner, which also prices the items
// and completes their tooltips.
class GVQuickMenu : public GVGameObject {
public:
    static constexpr size_t kItems = 6;

    static GVQuickMenu* create();
    ~GVQuickMenu() override;
    bool init() override;

    // Opens the ring around `owner` at the map point (x, y); the record's
    // "items" configure the ring's items in order, the rest are hidden.
    void show(GVGameObject* owner, const engine::ValueMap& data, float x, float y);
    void hide();
    bool isOpened() const { return opened_; }
    // The owner's tooltip for an item: the record and the values of its
    // bottom line.
    void showTooltip(const engine::ValueMap& record, const engine::ValueVector& values);

    // For the items.
    void performAction(const std::string& actionType, const std::string& actionKey,
                       bool closeOnAction, int price);
    void requestTooltip(const std::string& actionType, const std::string& actionKey,
                        engine::ValueMap& record);
    void showGhost(const engine::ValueMap& itemRecord);
    void disarmAll();
    void dimOthers(GVQuickMenuItem* item);

    void lateUpdate(float dt) override;
    void cleanup() override;
    void forgetObject(GVGameObject* object) override;

    // How far the camera must move so that a point `p` (world space) stays
    // `margin` inside an area of `size`.
    static engine::Vec2 screenCorrection(const engine::Vec2& p, const engine::Size& size,
                                         float margin);
    // The ring's scale on a screen of that diagonal.
    static float baseScaleForDiagonal(float inches);

    GVGameObject* getOwner() const { return owner_.get(); }
    float getBaseScale() const { return baseScale_; }
    void setBaseScale(float scale) { baseScale_ = scale; }
    bool hidesRangesOnClose() const { return hideRangesOnClose_; }
    const std::vector<GVQuickMenuItem*>& getItems() const { return items_.items(); }
    GVGameObject* getGhost() const { return ghost_; }
    GVUITooltip* getTooltip() const { return tooltip_; }

protected:
    GVQuickMenu() = default;

private:
    void keepOnScreen();
    engine::Vec2 getTooltipPosition(float offset, float minimum) const;

    GVWeak<GVGameObject> owner_;
    bool hideRangesOnClose_ = false;
    GVRetainedList<GVQuickMenuItem> items_;
    GVGameObject* ghost_ = nullptr;            // lives in the entities layer
    GVUITooltip* tooltip_ = nullptr;           // retained; lives in the in-stage GUI layer
    GVToolTipQuickMenu* bottomLine_ = nullptr;  // retained; the tooltip's extra node
    float baseScale_ = 1.0f;
    bool opened_ = false;
};
