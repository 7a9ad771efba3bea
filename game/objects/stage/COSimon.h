#pragma once

#include <string>
#include <vector>

#include "game/core/GVWeak.h"
#include "game/objects/GVCOTouch.h"
#include "game/uikit/GVRetainedList.h"

namespace engine {
class Sprite;
}

class COSimonObjects;

// A memory game of four pads: the pads light up in a random order and the
// player repeats it. Each round repeated right makes the order one longer; a
// wrong touch starts again from "sequence_start_level" with a new order.
// Completing an order of "achievement_level" pads dispatches
// "achievement_event". A touch on any pad starts each demonstration.
class COSimonController : public GVCommonObject {
public:
    static COSimonController* create(engine::ValueMap record, const engine::Vec2& position,
                                     GVTarget* target, GVGameObject* source);
    ~COSimonController() override;

    bool init(engine::ValueMap record, engine::Vec2 position, GVTarget* target,
              GVGameObject* source) override;
    virtual bool isShowingSequence() const { return showingSequence; }
    virtual void setShowingSequence(bool value) { showingSequence = value; }
    virtual bool isPlayerTurn() const { return playerTurn; }
    virtual void setPlayerTurn(bool value) { playerTurn = value; }

    void generateSequence();
    void extendSequence();
    void showSequence();
    void onSequenceShown();
    void checkTouch(COSimonObjects* pad);
    void onFail();
    void onRoundWon();

    const std::vector<int>& getSequence() const { return sequence; }
    int getSequenceLength() const { return sequenceLength; }
    int getSequenceProgress() const { return sequenceProgress; }
    const std::vector<COSimonObjects*>& getPads() const { return simonObjects.items(); }

protected:
    COSimonController() = default;
    friend class GVCommonObject;

private:
    // A pad index that differs from the last one of the order.
    int drawNext() const;
    int startLevel() const;
    void playNamedSound(const char* key) const;

    GVRetainedList<COSimonObjects> simonObjects;
    std::vector<int> sequence;
    int sequenceLength = 0;
    int sequenceProgress = 0;
    bool showingSequence = false;
    bool playerTurn = false;
};

// One pad of the memory game: it lights, flashes red after a wrong touch and
// blinks after a won round; its touches go to the controller.
class COSimonObjects : public GVCOTouch {
public:
    static COSimonObjects* create(engine::ValueMap record, const engine::Vec2& position,
                                  GVTarget* target, GVGameObject* source);

    bool init(engine::ValueMap record, engine::Vec2 position, GVTarget* target,
              GVGameObject* source) override;
    void onTouch() override;
    virtual int getIndex() const { return index; }
    virtual void setIndex(int value) { index = value; }
    virtual COSimonController* getController() const;
    virtual void setController(COSimonController* value);

    void playSequenceStep();
    void playTouchSound() const;
    void flashLight();
    void flashFail();
    void flashWin();

    engine::Sprite* getLight() const { return light; }
    engine::Sprite* getFail() const { return fail; }

protected:
    COSimonObjects() = default;
    friend class GVCommonObject;

private:
    int index = 0;
    GVWeak<GVGameObject> controller;  // it holds the pad
    engine::Sprite* light = nullptr;           // a child
    engine::Sprite* fail = nullptr;            // a child
    std::string touchSound;
};
