#pragma once

#include <cstdint>

#include "engine/2d/Node.h"
#include "engine/2d/Plane.h"
#include "engine/base/Mat4.h"
#include "engine/base/Vec3.h"

namespace engine {

class Scene;

// A rectangle of the render target in pixels.
struct Viewport {
    int32_t x = 0;
    int32_t y = 0;
    uint32_t width = 0;
    uint32_t height = 0;
};

// A node that supplies the projection and view through which a scene is
// rendered. A camera belongs to the scene at the root of its tree while it is
// in the running scene; the scene renders with each of its cameras in turn.
class Camera : public Node {
public:
    enum class Type : int {
        PERSPECTIVE = 1,
        ORTHOGRAPHIC = 2,
    };

    // The camera flags nodes match with their camera mask.
    enum class CameraFlag : int {
        DEFAULT = 1,
        USER1 = 1 << 1,
        USER2 = 1 << 2,
        USER3 = 1 << 3,
        USER4 = 1 << 4,
        USER5 = 1 << 5,
        USER6 = 1 << 6,
        USER7 = 1 << 7,
        USER8 = 1 << 8,
    };

    // A camera matching the Director's projection, of depth 0.
    static Camera* createDefault();
    // The running scene's default camera, or null without a running scene.
    static Camera* getDefaultCamera();
    static const Viewport& getDefaultViewport() { return defaultViewport_; }
    static void setDefaultViewport(const Viewport& viewport) { defaultViewport_ = viewport; }
    // The camera the scene is being rendered or touched through, or null.
    static const Camera* getVisitingCamera() { return visitingCamera_; }
    static void setVisitingCamera(const Camera* camera) { visitingCamera_ = camera; }

    ~Camera() override;

    // Sets the camera up for the Director's window size and projection kind.
    bool initDefault();

    Type getType() const { return type_; }
    CameraFlag getCameraFlag() const { return cameraFlag_; }
    void setCameraFlag(CameraFlag flag) { cameraFlag_ = flag; }
    float getFOV() const { return fieldOfView_; }
    float getNearPlane() const { return nearPlane_; }
    float getFarPlane() const { return farPlane_; }

    const Mat4& getProjectionMatrix() const { return projection_; }
    const Mat4& getViewMatrix() const;
    const Mat4& getViewProjectionMatrix() const;
    // projection = matrix x projection (for example an eye's projection).
    void setAdditionalProjection(const Mat4& matrix);

    // World point to window point (origin bottom left, y up).
    Vec2 projectGL(const Vec3& worldPoint) const;
    // Window point with a depth in [0, 1] to world point.
    Vec3 unprojectGL(const Vec3& windowPoint) const;
    void unproject(const Size& viewportSize, const Vec3* source, Vec3* destination) const;
    // The distance in front of the camera of the point `transform` moves the
    // origin to.
    float getDepthInView(const Mat4& transform) const;

    // Cameras of a scene render by ascending depth, then in the order they
    // joined the scene.
    int8_t getDepth() const { return depth_; }
    void setDepth(int8_t depth);
    int getRenderOrder() const;

    // Joins `scene`'s camera list (once), leaving the list of the scene it
    // belonged to.
    void setScene(Scene* scene);

    // Draws the background; no camera of this system has one to draw.
    void clearBackground() {}
    // Takes the transform change of this frame and sets the default viewport.
    void apply();
    bool isViewProjectionUpdated() const { return viewProjectionUpdated_; }

    void onEnter() override;
    void onExit() override;
    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
    using Node::visit;

    // Turns the camera to face `target` with `up` as its upward direction.
    virtual void lookAt(const Vec3& target, const Vec3& up);

protected:
    Camera();

    Scene* scene_ = nullptr;
    Mat4 projection_;
    mutable Mat4 view_;
    mutable Mat4 viewInverse_;
    mutable Mat4 viewProjection_;
    Vec3 up_;
    Type type_ = static_cast<Type>(0);
    float fieldOfView_ = 0.0f;
    float zoom_[2] = {0.0f, 0.0f};
    float aspectRatio_ = 0.0f;
    float nearPlane_ = 0.0f;
    float farPlane_ = 0.0f;
    mutable bool viewProjectionDirty_ = true;
    bool viewProjectionUpdated_ = false;
    CameraFlag cameraFlag_ = CameraFlag::DEFAULT;
    // Kept current with the view and projection for frustum tests; nothing
    // tests against the planes yet.
    Plane frustumPlanes_[6];
    bool frustumClipZ_ = true;
    mutable bool frustumDirty_ = true;
    int8_t depth_ = -1;

    static Viewport defaultViewport_;
    static const Camera* visitingCamera_;
};

}  // namespace engine
