/*
 * Checks the camera's projection maths and its bookkeeping with scenes. Points are sent through
 * projectGL and back through unprojectGL, in orthographic and perspective views, and screen points
 * are tested against a rectangle in space. Other tests follow a scene's camera list as cameras
 * join, change depth, leave or are freed. Default cameras take their projection from the
 * Director's window settings, so tests that depend on them call useWindow before createDefault.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/2d/Camera.h"
#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/base/Vec4.h"
#include "tests/engine/2d/SceneGraphTestSupport.h"

namespace {

using engine::Camera;
using engine::Director;
using engine::Mat4;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

constexpr float kWidth = 1068.0f;
constexpr float kHeight = 600.0f;

// Returns the point after division by w, so everything visible lies between -1 and 1 on each axis.
// The division matters in the perspective view, where w changes with depth.
Vec4 clipOf(const Camera* camera, const Vec3& point) {
    Vec4 clip;
    camera->getViewProjectionMatrix().transformVector(Vec4(point.x, point.y, point.z, 1.0f), &clip);
    return Vec4(clip.x / clip.w, clip.y / clip.w, clip.z / clip.w, 1.0f);
}

class CameraTest : public ::testing::Test {
protected:
    void TearDown() override {
        // Window size and projection are shared through the Director, so they go back to their
        // defaults for the next test.
        test::useWindow(engine::Size(kWidth, kHeight), Director::Projection::DEFAULT);
        test::drainAutoreleasePool();
    }
};

TEST_F(CameraTest, Default2DCameraSpansTheWindow) {
    test::useWindow(engine::Size(kWidth, kHeight), Director::Projection::_2D);
    Camera* camera = Camera::createDefault();

    Mat4 expected;
    Mat4::createOrthographicOffCenter(0, kWidth, 0, kHeight, -1024, 1024, &expected);
    for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(camera->getProjectionMatrix().m[i], expected.m[i]);
    EXPECT_EQ(camera->getType(), Camera::Type::ORTHOGRAPHIC);

    // The corners of the window must land on the corners of the -1 to 1 range.
    const Vec4 bottomLeft = clipOf(camera, Vec3(0, 0, 0));
    EXPECT_NEAR(bottomLeft.x, -1.0f, 1e-6f);
    EXPECT_NEAR(bottomLeft.y, -1.0f, 1e-6f);
    const Vec4 topRight = clipOf(camera, Vec3(kWidth, kHeight, 0));
    EXPECT_NEAR(topRight.x, 1.0f, 1e-6f);
    EXPECT_NEAR(topRight.y, 1.0f, 1e-6f);

    // The middle of the window, 1068 / 2 and 600 / 2, must project onto itself.
    const Vec2 centre = camera->projectGL(Vec3(534, 300, 0));
    EXPECT_NEAR(centre.x, 534.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 300.0f, 1e-3f);
    EXPECT_EQ(camera->getRenderOrder(), 32512);
}

// Window point with the depth unprojection expects for the projected point.
Vec3 windowPointOf(const Camera* camera, const Vec3& world) {
    const Vec2 window = camera->projectGL(world);
    // Depth comes out of clipOf between -1 and 1, while unprojectGL expects 0 to 1; a depth of 0
    // becomes 0.5.
    return Vec3(window.x, window.y, (clipOf(camera, world).z + 1.0f) * 0.5f);
}

TEST_F(CameraTest, UnprojectingAProjectedPointGivesItBack) {
    // Includes points in front of and behind the z = 0 plane, so that depth has to survive the
    // round trip as well.
    const Vec3 points[] = {{534, 300, 0}, {0, 0, 0}, {100, 500, 40}, {1000, 20, -80}};
    for (auto kind : {Director::Projection::_2D, Director::Projection::_3D}) {
        test::useWindow(engine::Size(kWidth, kHeight), kind);
        Camera* camera = Camera::createDefault();
        for (const Vec3& p : points) {
            const Vec3 back = camera->unprojectGL(windowPointOf(camera, p));
            EXPECT_NEAR(back.x, p.x, 0.05f) << static_cast<int>(kind);
            EXPECT_NEAR(back.y, p.y, 0.05f) << static_cast<int>(kind);
            EXPECT_NEAR(back.z, p.z, 0.05f) << static_cast<int>(kind);
        }
    }
}

TEST_F(CameraTest, Default3DCameraSeesThePlaneLikeThe2DOne) {
    test::useWindow(engine::Size(kWidth, kHeight), Director::Projection::_3D);
    Camera* camera = Camera::createDefault();
    EXPECT_EQ(camera->getType(), Camera::Type::PERSPECTIVE);
    // The distance is about 519.6. From there half the window height, 300, spans 30 degrees, so a
    // 60 degree view exactly covers the window at z = 0. That is why points on this plane project
    // to their own coordinates below.
    EXPECT_NEAR(camera->getPositionZ(), 600.0f / 1.1547005f, 1e-3f);
    for (const Vec2& p : {Vec2(534, 300), Vec2(0, 0), Vec2(kWidth, kHeight), Vec2(10, 590)}) {
        const Vec2 window = camera->projectGL(Vec3(p.x, p.y, 0));
        EXPECT_NEAR(window.x, p.x, 0.01f);
        EXPECT_NEAR(window.y, p.y, 0.01f);
    }
    // A point in front of the plane lies nearer the camera.
    EXPECT_GT(camera->getDepthInView(Mat4::IDENTITY), 0.0f);
    Mat4 nearer;
    Mat4::createTranslation(0, 0, 100, &nearer);
    EXPECT_LT(camera->getDepthInView(nearer), camera->getDepthInView(Mat4::IDENTITY));
}

TEST_F(CameraTest, AdditionalProjectionTakesEffectAtOnce) {
    test::useWindow(engine::Size(kWidth, kHeight), Director::Projection::_2D);
    Camera* camera = Camera::createDefault();
    // Without this read nothing would be cached yet, and a setter that forgot to mark the matrix
    // as outdated would still pass.
    camera->getViewProjectionMatrix();  // cached before the change

    Mat4 halve;
    // Only the x scale differs from identity, so the right edge of the window moves from 1 to 0.5.
    halve.m[0] = 0.5f;
    camera->setAdditionalProjection(halve);
    EXPECT_NEAR(clipOf(camera, Vec3(kWidth, 0, 0)).x, 0.5f, 1e-6f);
}

TEST_F(CameraTest, ScenesOrderTheirCamerasByDepthThenArrival) {
    test::useWindow(engine::Size(kWidth, kHeight), Director::Projection::_2D);
    engine::Scene* scene = engine::Scene::create();
    Camera* late = Camera::createDefault();
    late->setDepth(1);
    Camera* front = Camera::createDefault();
    front->setDepth(-1);
    Camera* later = Camera::createDefault();
    later->setDepth(1);
    scene->addChild(late);
    scene->addChild(front);
    scene->addChild(later);
    // Entering puts the child cameras on the scene's list; leaving, at the end of the test,
    // empties it again.
    scene->onEnter();

    // Depth -1 comes first, then the default camera, then the two of depth 1 in the order they
    // were added.
    EXPECT_EQ(scene->getCameras(),
              (std::vector<Camera*>{front, scene->getDefaultCamera(), late, later}));

    later->setDepth(-2);  // a depth change reorders
    EXPECT_EQ(scene->getCameras().front(), later);

    // Setting the same scene twice must not list the camera twice, so the count stays at 4.
    front->setScene(scene);  // already listed
    EXPECT_EQ(scene->getCameras().size(), 4u);

    scene->removeChild(front, true);  // leaving the tree leaves the list
    EXPECT_EQ(scene->getCameras().size(), 3u);
    scene->onExit();
    EXPECT_TRUE(scene->getCameras().empty());
}

TEST_F(CameraTest, DefaultCameraNeedsARunningScene) {
    if (Director::getInstance()->getRunningScene() != nullptr) {
        GTEST_SKIP() << "another test left a scene running";
    }
    EXPECT_EQ(Camera::getDefaultCamera(), nullptr);
}

TEST_F(CameraTest, LookAtTurnsTheCameraTowardsTheTarget) {
    test::useWindow(engine::Size(kWidth, kHeight), Director::Projection::_3D);
    Camera* camera = Camera::createDefault();
    camera->setPosition3D(Vec3(0, 0, 0));
    camera->lookAt(Vec3(100, 0, 0), Vec3(0, 1, 0));
    // The camera looks down its negative Z axis.
    Vec3 forward;
    // The fourth component is 0, so the vector is transformed as a direction and the camera's
    // position has no effect on it.
    camera->getNodeToWorldTransform().transformVector(0, 0, -1, 0, &forward);
    EXPECT_NEAR(forward.x, 1.0f, 1e-5f);
    EXPECT_NEAR(forward.y, 0.0f, 1e-5f);
    EXPECT_NEAR(forward.z, 0.0f, 1e-5f);
}

TEST_F(CameraTest, ScreenPointHitsTheRectangleUnderIt) {
    test::useWindow(engine::Size(kWidth, kHeight), Director::Projection::_3D);
    Camera* camera = Camera::createDefault();
    Mat4 worldToLocal;
    Mat4::createTranslation(-500, -250, 0, &worldToLocal);  // a node at (500, 250)
    const engine::Rect rect(0, 0, 100, 100);
    Vec3 hit;
    // The hit is reported in the node's own space: 534 - 500 = 34 and 300 - 250 = 50.
    EXPECT_TRUE(engine::isScreenPointInRect(Vec2(534, 300), camera, worldToLocal, rect, &hit));
    EXPECT_NEAR(hit.x, 34.0f, 0.05f);
    EXPECT_NEAR(hit.y, 50.0f, 0.05f);
    EXPECT_NEAR(hit.z, 0.0f, 0.05f);
    // x = 400 is 100 to the left of the node's origin, so it misses. The hit pointer may be null
    // when the caller needs only the answer.
    EXPECT_FALSE(engine::isScreenPointInRect(Vec2(400, 300), camera, worldToLocal, rect, nullptr));
}

}  // namespace

// A camera put on a scene's list by hand, not as a child, may be freed first,
// or the scene may: neither must leave the other pointing at it.
TEST_F(CameraTest, ACameraAndItsSceneMayBeFreedInEitherOrder) {
    test::useWindow(engine::Size(kWidth, kHeight), Director::Projection::_2D);
    engine::Scene* scene = engine::Scene::create();
    scene->retain();
    Camera* camera = Camera::createDefault();
    camera->retain();
    camera->setScene(scene);
    // Drops the pool's references, leaving only the ones retained here, so the next release really
    // frees the camera.
    test::drainAutoreleasePool();
    camera->release();
    EXPECT_TRUE(scene->getCameras().empty());

    Camera* outliving = Camera::createDefault();
    outliving->retain();
    outliving->setScene(scene);
    // Frees the scene first this time, while the camera still has the reference retained above.
    scene->release();
    test::drainAutoreleasePool();
    // A depth change reorders the scene's list, so this call would reach freed memory if the
    // camera still pointed at its scene.
    outliving->setDepth(3);
    outliving->release();
}
