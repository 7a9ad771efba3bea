#pragma once

#include <string>

#include "engine/2d/Layer.h"
#include "engine/base/Value.h"

class GVGameObject;
class QMCoverLayer;

namespace engine {
class ActionInterval;
}

// Codes of the screens a scene change moves between.
enum gvSceneType { kSceneNone = 0, kSceneMainMenu = 1, kSceneMap = 2, kSceneGameplay = 3 };

// The gate doors between two screens. In its closing form, added over the
// screen being left, it closes the doors over a black cover and then
// replaces the running scene with a loading scene that loads the
// destination. In its opening form, added by a freshly built screen, it
// opens the doors to reveal it and stays behind, transparent, its cover
// letting touches through.
class GVLoadingLayer : public engine::Layer {
public:
    static constexpr const char* kDoorsSkeleton = "loadingScreen";

    // The gate doors, a bare game object with the "loadingScreen" skeleton,
    // centred on the window at the wide-screen scale; null when no object
    // can be made. Shared with the loading scene, which stands them closed.
    static GVGameObject* createDoors();
    // The doors playing `name` ("in", "hold" or "out") once; an action that
    // lasts no time when their skeleton lacks it, so that a change of
    // screen still runs its steps without the art.
    static engine::ActionInterval* doorsAnimation(GVGameObject* doors, const std::string& name);

    // Null when init fails. Every caller passes `startNow` true; with false
    // the layer is built and nothing runs.
    static GVLoadingLayer* create(int from, int to, const engine::ValueMap& params, bool closing,
                                  bool startNow);

    virtual bool init(int from, int to, const engine::ValueMap& params, bool closing,
                      bool startNow);

    int getFromScene() const { return from_; }
    int getToScene() const { return to_; }
    const engine::ValueMap& getParams() const { return params_; }
    bool isClosing() const { return closing_; }
    GVGameObject* getDoors() const { return doors_; }
    QMCoverLayer* getCover() const { return cover_; }

protected:
    GVLoadingLayer() = default;

private:
    void closeDoors();
    void openDoors();
    void replaceWithLoadingScene();

    engine::ValueMap params_;
    int from_ = kSceneNone;
    int to_ = kSceneNone;
    GVGameObject* doors_ = nullptr;        // a child until the doors have opened
    QMCoverLayer* cover_ = nullptr;        // a child
    bool closing_ = false;
};
