/*
 * Draws the node tree once for each visible camera and keeps the camera list this needs. The
 * constructor adds a default camera as a child and listens for projection changes, which set that
 * camera up again; the destructor ends the subscription. getCameras() sorts the list when it is
 * marked dirty, and render() goes through a retained copy of the result.
 */
#include "engine/2d/Scene.h"

#include <algorithm>
#include <cstdio>

#include "engine/2d/Camera.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerCustom.h"
#include "engine/renderer/Renderer.h"

namespace engine {

Scene* Scene::create() {
    auto* scene = new Scene();
    if (scene->init()) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}

Scene::Scene() {
    defaultCamera_ = Camera::createDefault();
    cameraOrderDirty_ = true;
    if (eventDispatcher_) {
        projectionListener_ = eventDispatcher_->addCustomEventListener(
            Director::EVENT_PROJECTION_CHANGED,
            [this](EventCustom* event) { onProjectionChanged(event); });
    }
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    if (defaultCamera_) {
        addChild(defaultCamera_, defaultCamera_->getLocalZOrder(), defaultCamera_->getName());
    }
    // The destructor releases this reference after removing the listener, so the pointer stays
    // valid until then.
    safeRetain(projectionListener_);
    Camera::setVisitingCamera(nullptr);
}

Scene::~Scene() {
    // Cameras outliving the scene (or freed with its children below, after
    // the list is gone) must not reach back into it.
    const std::vector<Camera*> cameras = cameras_;
    for (Camera* camera : cameras) camera->setScene(nullptr);
    if (projectionListener_) {
        if (eventDispatcher_) eventDispatcher_->removeEventListener(projectionListener_);
        projectionListener_->release();
        projectionListener_ = nullptr;
    }
}

bool Scene::init() {
    if (director_) setContentSize(director_->getWinSize());
    return true;
}

std::string Scene::getDescription() const {
    char text[64];
    std::snprintf(text, sizeof(text), "<Scene | tag = %d>", tag_);
    return text;
}

void Scene::removeAllChildren() {
    Camera* camera = defaultCamera_;
    // Node's removal takes the default camera out as well, so it is held over the call and added
    // again with its order and name.
    safeRetain(camera);
    Node::removeAllChildren();
    if (camera) {
        addChild(camera, camera->getLocalZOrder(), camera->getName());
        camera->release();
    }
}

const std::vector<Camera*>& Scene::getCameras() {
    if (cameraOrderDirty_) {
        // A stable sort: render orders 1, 0, 1 become 0, 1, 1 with the two equal cameras still in
        // joining order.
        std::stable_sort(cameras_.begin(), cameras_.end(), [](const Camera* a, const Camera* b) {
            return a->getRenderOrder() < b->getRenderOrder();
        });
        cameraOrderDirty_ = false;
    }
    return cameras_;
}

void Scene::render(Renderer* renderer, const Mat4& eyeTransform, const Mat4* eyeProjection) {
    constexpr auto kProjection = Director::MatrixStackType::MATRIX_STACK_PROJECTION;
    Director* director = director_;
    if (director == nullptr) return;
    const Mat4& transform = getNodeToParentTransform();

    // A copy holding each camera: a node drawn by one camera may add cameras
    // to the scene or take them out of it, which would move or free the list
    // being walked.
    const std::vector<Camera*> cameras = getCameras();
    for (Camera* camera : cameras) camera->retain();
    for (Camera* camera : cameras) {
        if (!camera->isVisible()) continue;
        Camera::setVisitingCamera(camera);
        if (eyeProjection) {
            // The inverse cancels the camera's own projection when the two are multiplied, which
            // leaves the eye's projection.
            camera->setAdditionalProjection(*eyeProjection *
                                            camera->getProjectionMatrix().getInversed());
        }
        camera->setAdditionalTransform(eyeTransform.getInversed());

        director->pushMatrix(kProjection);
        director->loadMatrix(kProjection, camera->getViewProjectionMatrix());
        camera->apply();
        camera->clearBackground();
        visit(renderer, transform, 0);
        // Rendered inside the loop, because the queued commands belong to this camera's matrices
        // and the next camera replaces them.
        if (renderer) renderer->render();
        director->popMatrix(kProjection);
    }
    // Without a visiting camera Sprite::draw() skips its bounds test, so none may be left set
    // after the loop.
    Camera::setVisitingCamera(nullptr);
    for (Camera* camera : cameras) camera->release();
}

void Scene::onProjectionChanged(EventCustom*) {
    if (defaultCamera_) defaultCamera_->initDefault();
}

}  // namespace engine
