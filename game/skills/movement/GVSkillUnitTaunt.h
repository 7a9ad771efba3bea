#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Vec2.h"
#include "game/skillcore/GVSkillUnitAnimation.h"

namespace engine {
class EventCustom;
}
class GVOwnerEventListeners;
class GVUITooltip;

// A unit taunts the player: at the action moment of its cast a speech
// bubble shows the next of its lines, pointing at the unit, and hides when
// the cast ends (after "taunt_remove_delay" when set). The lines come from
// "text" until the first wave is launched, then from "text_battle".
class GVSkillUnitTaunt : public GVSkillUnitAnimation {
public:
    // A bubble that would leave the right edge of the screen ends this far
    // inside it.
    static constexpr float kScreenMargin = 20.0f;

    static GVSkillUnitTaunt* create(GVGameObject* owner, engine::ValueMap record);
    ~GVSkillUnitTaunt() override;

    bool init(GVGameObject* owner, engine::ValueMap record) override;
    void finish() override;
    void execAction() override;
    void cancelActiveCustom() override;

    virtual int getLineIndex() const { return lineIndex; }
    virtual void setLineIndex(int value) { lineIndex = value; }
    virtual int getLineCount() const { return lineCount; }
    virtual void setLineCount(int value) { lineCount = value; }
    virtual std::vector<std::string> getLines() const { return lines; }
    virtual void setLines(const std::vector<std::string>& value) { lines = value; }

    // Localises a list of keys into the lines; the next line is line 0.
    void loadLines(const engine::Value& keys);
    engine::Vec2 bubblePosition() const;
    void keepInsideScreen();
    // How far a box whose right edge is at `right` moves left to stay
    // inside a screen `screenWidth` wide (0 when it is inside).
    static float rightOverflowShift(float right, float screenWidth);

    GVUITooltip* getBubble() const { return bubble; }

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    GVSkillUnitTaunt();

    void onNextWave(engine::EventCustom* event);
    // Moves to the next line; false when there is no line to show.
    bool advanceLine();

    GVUITooltip* bubble = nullptr;  // retained; a child of the top layer
    engine::ValueMap mainTextStyle;
    engine::Size bubbleSize;
    engine::Vec2 arrowOffset;
    bool checkBounds = true;
    int lineIndex = -1;
    int lineCount = 0;
    std::vector<std::string> lines;

private:
    std::unique_ptr<GVOwnerEventListeners> listeners_;
};
