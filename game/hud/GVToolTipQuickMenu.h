#pragma once

#include <array>
#include <string>

#include "engine/2d/Sprite.h"
#include "engine/base/Value.h"

namespace engine {
class Label;
}

// The bottom line of the ring's tooltip: up to three icon-and-value pairs
// in a row (what an item buys: damage, range, ...), described by the
// tooltip record's "bottom_text" -> "items" and filled from the values the
// ring's owner hands over.
class GVToolTipQuickMenu : public engine::Sprite {
public:
    static constexpr size_t kPairs = 3;

    static GVToolTipQuickMenu* create();
    bool init() override;

    // Fills and shows the bottom line, or hides it when the record has no
    // bottom items.
    virtual void setData(const engine::ValueMap& record, const engine::ValueVector& values);

    engine::Label* getLabel(size_t index) const { return labels_.at(index); }
    engine::Sprite* getIcon(size_t index) const { return icons_.at(index); }
    const std::string& getIconFrame(size_t index) const { return iconFrames_.at(index); }

protected:
    GVToolTipQuickMenu() = default;

private:
    static engine::Label* createStyledLabel(const engine::ValueMap& style);

    std::array<engine::Label*, kPairs> labels_{};   // children
    std::array<engine::Sprite*, kPairs> icons_{};   // children
    std::array<std::string, kPairs> iconFrames_{};
};
