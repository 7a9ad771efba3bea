/*
 * Prepares and shows a skill tooltip in three steps: a record with its texts and style, a point
 * beside the tower, and the tooltip itself. The caller keeps the pointer that `showAt` returns and
 * passes it back to reuse the same tooltip.
 */
#include "game/towers/TowerSkillTooltip.h"

#include "engine/2d/Node.h"
#include "engine/base/ValueLookup.h"
#include "game/core/GVStage.h"
#include "game/settings/GameSettings.h"
#include "game/uikit/GVUITooltip.h"
#include "game/uikit/GVUtils.h"

using engine::Value;
using engine::ValueMap;
using engine::valueAt;

namespace tower_skill_tooltip {

namespace {

ValueMap withText(const Value& style, const std::string& text) {
    // Works on a copy, so the shared settings template keeps its own text.
    ValueMap copy = engine::mapOf(style);
    copy["text"] = text;
    return copy;
}

// The interface layer that pans with the map.
engine::Node* ingameGui() {
    GVStage* scene = GVStage::current();
    return scene ? scene->getIngameGuiNode() : nullptr;
}

}  // namespace

ValueMap buildTooltipData(const std::string& id) {
    const ValueMap& templ = engine::mapOf(
        valueAt(GameSettings::getInstance()->tooltipSettings, "tooltip_tower_skills"));
    const Value& main = valueAt(templ, "main_text");
    ValueMap record{{"title_text", Value(withText(valueAt(templ, "title_text"), id))},
                    {"main_text", Value(withText(main, id + "_DESC"))},
                    {"title_top", Value(true)},
                    {"close_on_outside_touch", Value(false)},
                    {"border_width_left", Value(0)}};
    // The size is optional in the template; the key is left out of the record when there is none.
    if (engine::isPresent(engine::mapOf(main), "size"))
        record["main_text_size"] = valueAt(engine::mapOf(main), "size");
    return record;
}

engine::Vec2 getTooltipPoint(const engine::Vec2& towerInMap, const engine::Node* mapLayer) {
    engine::Node* gui = ingameGui();
    // Without both layers no conversion is possible, so the point comes back unchanged, still in
    // map coordinates.
    if (gui == nullptr || mapLayer == nullptr) return towerInMap;
    const float x = mapLayer->convertToWorldSpace(towerInMap).x;
    const float middle = gui->getBoundingBox().getMidX();
    // With the middle at 500, a tower at 300 gets its tooltip on the right and one at 700 on the
    // left; exactly 500 counts as left of the middle. The offset is added in map coordinates, so
    // it scales with the map.
    const float side = x <= middle ? 200.0f : -200.0f;
    return gui->convertToNodeSpace(
        mapLayer->convertToWorldSpace(towerInMap + engine::Vec2(side, 20.0f)));
}

GVUITooltip* showAt(GVUITooltip* tooltip, const ValueMap& record, const engine::Vec2& point) {
    // A reused tooltip only moves: `record` is not read here, so it keeps the content it was made
    // with.
    if (tooltip != nullptr) {
        tooltip->setPosition(point);
        tooltip->show(true);
        return tooltip;
    }
    engine::Node* gui = ingameGui();
    if (gui == nullptr) return nullptr;
    tooltip = GVUITooltip::create("tower_skills_tooltip", engine::Size(230.0f, 0.0f), record, 1,
                                  nullptr, true, point, 16.0f, 30.0f, engine::Vec2(0.5f, 0.5f),
                                  2.0f, engine::Vec2::ZERO, 4.0f);
    if (tooltip != nullptr) gui->addChild(tooltip, 1);
    return tooltip;
}

}  // namespace tower_skill_tooltip
