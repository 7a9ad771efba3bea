#pragma once

#include <functional>
#include <map>

#include "engine/2d/Layer.h"
#include "engine/base/Value.h"

namespace engine {
class Scene;
}

// Codes of the screens a loading layer moves between.
enum gvSceneType { kSceneNone = 0, kSceneMainMenu = 1, kSceneMap = 2, kSceneGameplay = 3 };

// The curtain between two screens: added over the screen being left, it
// makes the destination screen from the parameters and switches to it on
// the next frame. Created with no destination (code 0) it only opens over
// the screen it was added to.
//
// The screens register how they are made (`registerScene`); a code that
// nobody registered is logged and the player stays where they are.
class GVLoadingLayer : public engine::Layer {
public:
    using SceneFactory = std::function<engine::Scene*(const engine::ValueMap& params)>;

    static GVLoadingLayer* create(int fromScene, int toScene, const engine::ValueMap& params,
                                  bool closeDoors, bool openDoors);
    static void registerScene(int code, SceneFactory factory);
    static void unregisterScene(int code);

    void onEnter() override;

    int getFromScene() const { return fromScene_; }
    int getToScene() const { return toScene_; }
    const engine::ValueMap& getParams() const { return params_; }
    bool closesDoors() const { return closeDoors_; }
    bool opensDoors() const { return openDoors_; }

protected:
    GVLoadingLayer() = default;

private:
    static std::map<int, SceneFactory>& factories();
    void switchScene();

    int fromScene_ = 0;
    int toScene_ = 0;
    engine::ValueMap params_;
    bool closeDoors_ = false;
    bool openDoors_ = false;
    bool switched_ = false;
};
