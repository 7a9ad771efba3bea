#pragma once

#include <functional>
#include <string>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Value.h"

namespace engine {
class Label;
class Node;
class Sprite;
}  // namespace engine

// What the save-slot menu, its cards and the copy-choice dialog share.
namespace save_slot_ui {

// A centred label of `text` with a shadow copy laid over it, fading with its
// parent; null when no label can be made.
engine::Label* shadowLabel(const std::string& text, int size, const engine::Color3B& colour,
                           int outlineWidth, const engine::Size& box);
// The yellow, black-outlined label of titles and world names, its size by
// the language.
engine::Label* outlinedLabel(const std::string& text);

// The title box at `position` of `panel`, holding the localised title of
// `key`; widened when the title needs more room.
engine::Node* addTitleBox(engine::Node* panel, const std::string& key,
                          const engine::Vec2& position);

// The panel's entrance: from opacity 0 and scale 0.883, after `delay`, a
// fade-in with a grow to 1.044 (and `onPeak`), then settling at 1.
void playPanelIn(engine::Node* panel, float delay, const std::function<void()>& onPeak,
                 const std::function<void()>& onDone);
// The panel pops and shrinks away, then `onGone`; the cover fades out
// alongside.
void playPanelOut(engine::Node* panel, engine::Node* cover, const std::function<void()>& onGone);

// A colour entry of an alert pop-up's configuration: {"r", "g", "b"}.
engine::Value colourEntry(int r, int g, int b);
// The entries every slot-styled alert pop-up shares, with its OK button's
// images and outline colour.
engine::ValueMap alertStyle(const std::string& okSprite, const std::string& okHover,
                            const engine::Value& okOutline);
// The 600 by 300 box of the nine-slice alert pop-up and its stretchable
// inset.
void addAlertBox(engine::ValueMap& config);

// The value of a language-dependent setting: `cjkOrArabic` in Korean,
// Japanese, Chinese (either script) and Arabic, `other` otherwise.
float byScript(float cjkOrArabic, float other);

}  // namespace save_slot_ui
