#pragma once

#include <string>
#include <vector>

#include "engine/2d/Node.h"

namespace engine {

class Camera;
class EventCustom;
class EventListenerCustom;
class Renderer;

// The root node of one screen. The Director runs one scene at a time; each
// frame the scene draws its whole tree once through every visible camera it
// owns, in camera order. The scene makes a default camera for itself, which
// stays its child for the scene's whole life.
class Scene : public Node {
public:
    // A new autoreleased scene, or null when its `init` fails.
    static Scene* create();

    ~Scene() override;

    // Takes the Director's window size as its content size.
    bool init() override;
    // "<Scene | tag = N>".
    std::string getDescription() const override;
    // Removes every child but the default camera.
    void removeAllChildren() override;

    // The cameras in the running tree, ordered by render order (cameras of
    // equal order keep the order in which they joined).
    const std::vector<Camera*>& getCameras();
    Camera* getDefaultCamera() const { return defaultCamera_; }

    // Draws the tree once per visible camera; `eyeProjection` may be null.
    virtual void render(Renderer* renderer, const Mat4& eyeTransform, const Mat4* eyeProjection);

    // Sets the default camera up again for the Director's new projection.
    void onProjectionChanged(EventCustom* event);

protected:
    Scene();

    // Cameras add and remove themselves as they enter and leave the tree.
    friend class Camera;

    // Not retained: cameras are nodes of the tree and leave before they die.
    std::vector<Camera*> cameras_;
    Camera* defaultCamera_ = nullptr;
    bool cameraOrderDirty_ = true;
    EventListenerCustom* projectionListener_ = nullptr;
};

}  // namespace engine
