/*
 * Derives the view from the camera's place in the node tree and caches it along with its product
 * with the projection. getViewProjectionMatrix is the centre: it compares the current node
 * transform with the one last used, so moving or turning the node needs no explicit notice, and
 * projectGL and unproject go through it. Membership of a scene is kept on both sides, by scene_
 * here and by the scene's camera list, and setScene updates the two together.
 */
#include "engine/2d/Camera.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/base/Quaternion.h"
#include "engine/base/Vec4.h"
#include "engine/renderer/Renderer.h"

namespace engine {

Viewport Camera::defaultViewport_;
const Camera* Camera::visitingCamera_ = nullptr;

Camera* Camera::createDefault() {
    Camera* camera = new (std::nothrow) Camera();
    if (!camera) return nullptr;
    camera->initDefault();
    camera->autorelease();
    camera->setDepth(0);
    return camera;
}

Camera* Camera::getDefaultCamera() {
    Scene* scene = Director::getInstance()->getRunningScene();
    return scene ? scene->getDefaultCamera() : nullptr;
}

Camera::Camera() = default;

Camera::~Camera() {
    // A camera freed while on a scene's list would be drawn through after it
    // is gone.
    setScene(nullptr);
}

bool Camera::initDefault() {
    const Size& size = director_->getWinSize();
    switch (director_->getProjection()) {
        case Director::Projection::_3D: {
            const float zEye = director_->getZEye();
            fieldOfView_ = 60.0f;
            aspectRatio_ = size.width / size.height;
            nearPlane_ = 10.0f;
            farPlane_ = zEye + size.height / 2.0f;
            Mat4::createPerspective(fieldOfView_, aspectRatio_, nearPlane_, farPlane_,
                                    &projection_);
            type_ = Type::PERSPECTIVE;
            // Marks the product stale for the new projection, which a comparison of node
            // transforms alone would not notice.
            viewProjectionDirty_ = frustumDirty_ = true;
            setPosition3D(Vec3(size.width / 2.0f, size.height / 2.0f, zEye));
            // lookAt reads the position, so this follows setPosition3D. Eye and target share x and
            // y, which makes the camera look straight along negative z at the centre of the
            // window.
            lookAt(Vec3(size.width / 2.0f, size.height / 2.0f, 0.0f), Vec3(0.0f, 1.0f, 0.0f));
            break;
        }
        case Director::Projection::_2D: {
            zoom_[0] = size.width;
            zoom_[1] = size.height;
            nearPlane_ = -1024.0f;
            farPlane_ = 1024.0f;
            Mat4::createOrthographicOffCenter(0.0f, zoom_[0], 0.0f, zoom_[1], nearPlane_, farPlane_,
                                              &projection_);
            type_ = Type::ORTHOGRAPHIC;
            viewProjectionDirty_ = frustumDirty_ = true;
            setPosition3D(Vec3(0.0f, 0.0f, 0.0f));
            setRotation3D(Vec3(0.0f, 0.0f, 0.0f));
            break;
        }
        // Another projection kind leaves the camera as it was, and the method still returns true.
        default:
            break;
    }
    return true;
}

const Mat4& Camera::getViewMatrix() const {
    // Called for its side effect of refreshing view_.
    getViewProjectionMatrix();
    return view_;
}

const Mat4& Camera::getViewProjectionMatrix() const {
    const Mat4 viewInverse = getNodeToWorldTransform();
    // The node's world transform is the inverse of the view, so the matrix is inverted again only
    // when some byte of that transform has changed.
    if (std::memcmp(viewInverse.m, viewInverse_.m, sizeof(viewInverse.m)) != 0) {
        viewProjectionDirty_ = frustumDirty_ = true;
        viewInverse_ = viewInverse;
        view_ = viewInverse.getInversed();
    }
    if (viewProjectionDirty_) {
        viewProjectionDirty_ = false;
        Mat4::multiply(projection_, view_, &viewProjection_);
    }
    return viewProjection_;
}

void Camera::setAdditionalProjection(const Mat4& matrix) {
    // Multiplies onto the current projection, so repeated calls accumulate.
    projection_ = matrix * projection_;
    // The view may not have moved; the product must be rebuilt all the same.
    viewProjectionDirty_ = frustumDirty_ = true;
    getViewProjectionMatrix();
}

Vec2 Camera::projectGL(const Vec3& worldPoint) const {
    const Size& size = director_->getWinSize();
    Vec4 clip;
    getViewProjectionMatrix().transformVector(Vec4(worldPoint.x, worldPoint.y, worldPoint.z, 1.0f),
                                              &clip);
    // After the division by w, visible points run from -1 to 1 across the window; in an 800 x 600
    // window, (0, 0) becomes (400, 300).
    const float ndcX = clip.x / clip.w;
    const float ndcY = clip.y / clip.w;
    return Vec2(size.width * (ndcX + 1.0f) * 0.5f, size.height * (ndcY + 1.0f) * 0.5f);
}

Vec3 Camera::unprojectGL(const Vec3& windowPoint) const {
    Vec3 world;
    unproject(director_->getWinSize(), &windowPoint, &world);
    return world;
}

void Camera::unproject(const Size& viewportSize, const Vec3* source, Vec3* destination) const {
    // Reverses the window mapping of projectGL and also stretches depth from [0, 1] to [-1, 1]: in
    // an 800 x 600 window, (400, 300, 0.5) becomes (0, 0, 0) before the inverse matrix is applied.
    Vec4 v(2.0f * source->x / viewportSize.width - 1.0f,
           2.0f * source->y / viewportSize.height - 1.0f, 2.0f * source->z - 1.0f, 1.0f);
    getViewProjectionMatrix().getInversed().transformVector(&v);
    // With w at 0 the coordinates are returned undivided.
    if (v.w != 0.0f) {
        v.x /= v.w;
        v.y /= v.w;
        v.z /= v.w;
    }
    *destination = Vec3(v.x, v.y, v.z);
}

float Camera::getDepthInView(const Mat4& transform) const {
    const Mat4 view = getNodeToWorldTransform().getInversed();
    // The third row of the view applied to the translation gives the view-space z, negated because
    // the camera looks along negative z. An unturned camera at z = 100 has view.m[14] = -100, so
    // the world origin lies at depth 100.
    return -(view.m[2] * transform.m[12] + view.m[6] * transform.m[13] +
             view.m[10] * transform.m[14] + view.m[14]);
}

void Camera::setDepth(int8_t depth) {
    if (depth_ == depth) return;
    depth_ = depth;
    if (scene_) scene_->cameraOrderDirty_ = true;
}

int Camera::getRenderOrder() const {
    // Rises with depth: -1 gives 32511, 0 gives 32512.
    return 127 * 256 + depth_;
}

void Camera::setScene(Scene* scene) {
    if (scene_ == scene) return;
    if (scene_) {
        auto& cameras = scene_->cameras_;
        auto it = std::find(cameras.begin(), cameras.end(), this);
        // Erasing keeps the remaining cameras in their order, so the old scene is not marked for a
        // new sort.
        if (it != cameras.end()) cameras.erase(it);
        scene_ = nullptr;
    }
    if (scene) {
        scene_ = scene;
        auto& cameras = scene->cameras_;
        if (std::find(cameras.begin(), cameras.end(), this) == cameras.end()) {
            cameras.push_back(this);
            scene->cameraOrderDirty_ = true;
        }
    }
}

void Camera::apply() {
    viewProjectionUpdated_ = transformUpdated_;
    director_->getRenderer()->setViewPort(defaultViewport_.x, defaultViewport_.y,
                                          defaultViewport_.width, defaultViewport_.height);
}

void Camera::onEnter() {
    if (!scene_) {
        if (Scene* scene = Node::getScene()) setScene(scene);
    }
    Node::onEnter();
}

void Camera::onExit() {
    // Clears scene_ as well, so a later onEnter looks up the scene again and joins its list.
    setScene(nullptr);
    Node::onExit();
}

void Camera::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    viewProjectionUpdated_ = transformUpdated_;
    Node::visit(renderer, parentTransform, parentFlags);
}

void Camera::lookAt(const Vec3& target, const Vec3& up) {
    // Builds a right-handed basis whose z axis points from the target back to the camera. The
    // target must differ from the camera's position, and `up` must not be parallel to the line
    // between them, or a cross product becomes zero and leaves no usable axis.
    const Vec3 upAxis = up.getNormalized();
    const Vec3 zAxis = (getPosition3D() - target).getNormalized();
    Vec3 xAxis;
    Vec3::cross(upAxis, zAxis, &xAxis);
    xAxis.normalize();
    Vec3 yAxis;
    Vec3::cross(zAxis, xAxis, &yAxis);
    yAxis.normalize();

    Mat4 rotation;
    // Storage is column-major, so each axis fills one column.
    rotation.m[0] = xAxis.x;
    rotation.m[1] = xAxis.y;
    rotation.m[2] = xAxis.z;
    rotation.m[3] = 0.0f;
    rotation.m[4] = yAxis.x;
    rotation.m[5] = yAxis.y;
    rotation.m[6] = yAxis.z;
    rotation.m[7] = 0.0f;
    rotation.m[8] = zAxis.x;
    rotation.m[9] = zAxis.y;
    rotation.m[10] = zAxis.z;
    rotation.m[11] = 0.0f;

    Quaternion quat;
    Quaternion::createFromRotationMatrix(rotation, &quat);
    quat.normalize();
    setRotationQuat(quat);
}

}  // namespace engine
