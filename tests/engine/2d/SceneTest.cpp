/*
 * Checks how a scene manages its cameras: when they join, in which order they render, and what
 * happens to the default camera on removal or a projection change. Each test builds a scene under
 * a Director set up by the fixture, and most of them run it through the main loop. Named cameras
 * and a witness node turn one rendered frame into a list of camera names, which the tests compare
 * with the expected order. The Director is a shared singleton, so the fixture restarts it after
 * each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/2d/Camera.h"
#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "tests/engine/base/DirectorTestSupport.h"

namespace {

using engine::Camera;
using engine::Director;
using engine::Scene;

constexpr float kWidth = 1068.0f;
constexpr float kHeight = 600.0f;

// A camera with a name, so that the scene's render order can be read.
class NamedCamera : public Camera {
public:
    static NamedCamera* create(std::string name, int8_t depth) {
        auto* camera = new NamedCamera(std::move(name));
        camera->initDefault();
        // The depth is set before the camera can be added to a scene, so it already has its final
        // place in the order when it joins.
        camera->setDepth(depth);
        camera->autorelease();
        return camera;
    }
    const std::string& name() const { return name_; }

private:
    explicit NamedCamera(std::string name) : name_(std::move(name)) {}
    std::string name_;
};

// A node that logs which camera is visiting when it is drawn.
class WitnessNode : public engine::Node {
public:
    static WitnessNode* create(std::vector<std::string>* log) {
        auto* node = new WitnessNode(log);
        node->autorelease();
        return node;
    }
    // Replaces the whole visit, so nothing is drawn and each camera that passes over the node
    // leaves one entry. A camera that is not a NamedCamera is logged as "default", and "none"
    // means that no camera was visiting.
    void visit(engine::Renderer*, const engine::Mat4&, uint32_t) override {
        const Camera* camera = Camera::getVisitingCamera();
        const auto* named = dynamic_cast<const NamedCamera*>(camera);
        log_->push_back(named ? named->name() : camera ? "default" : "none");
    }
    using engine::Node::visit;

private:
    explicit WitnessNode(std::vector<std::string>* log) : log_(log) {}
    std::vector<std::string>* log_;
};

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        director = Director::getInstance();
        view = test::CountingView::create(kWidth, kHeight);
        director->setOpenGLView(view);
        director->setProjection(Director::Projection::_3D);
    }
    void TearDown() override {
        // The restart comes first, so that objects it releases into the autorelease pool are also
        // freed by the drain that follows.
        director->restartDirector();
        test::drainAutoreleasePool();
    }

    // Makes `scene` the running scene.
    void show(Scene* scene) {
        // Replacing only queues the scene; one turn of the main loop makes it the running scene.
        // That turn also renders a frame, so nodes already in the scene have been visited when
        // this returns.
        director->replaceScene(scene);
        director->mainLoop(1.0f / 60.0f);
        // A failed ASSERT in a helper returns from the helper only; the calling test carries on.
        ASSERT_EQ(director->getRunningScene(), scene);
    }

    Director* director = nullptr;
    test::CountingView* view = nullptr;
};

TEST_F(SceneTest, ANewSceneHoldsItsDefaultCameraAndCoversTheWindow) {
    Scene* scene = Scene::create();
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(scene->getDefaultCamera(), nullptr);
    // The default camera is an ordinary child, so even a new scene has exactly one child.
    EXPECT_EQ(scene->getChildren(), std::vector<engine::Node*>{scene->getDefaultCamera()});
    EXPECT_TRUE(scene->getCameras().empty()) << "cameras join when the scene runs";
    EXPECT_TRUE(scene->isIgnoreAnchorPointForPosition());
    EXPECT_EQ(scene->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
    EXPECT_TRUE(scene->getContentSize().equals(engine::Size(kWidth, kHeight)));

    scene->setTag(5);
    EXPECT_EQ(scene->getDescription(), "<Scene | tag = 5>");
}

// Depths are -1 for "front", 0 for both the default camera and "late", and 3 for the hidden one.
// The default camera was in the scene before "late" and wins the tie, and the invisible camera
// does not render at all.
TEST_F(SceneTest, CamerasRenderByDepthThenByArrival) {
    std::vector<std::string> log;
    Scene* scene = Scene::create();
    scene->addChild(WitnessNode::create(&log));
    scene->addChild(NamedCamera::create("late", 0));
    scene->addChild(NamedCamera::create("front", -1));
    NamedCamera* hidden = NamedCamera::create("hidden", 3);
    hidden->setVisible(false);
    scene->addChild(hidden);
    show(scene);

    // Drops the entries of the frame that show() rendered, so the log holds exactly one frame.
    log.clear();
    director->mainLoop(1.0f / 60.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"front", "default", "late"}));
    EXPECT_EQ(Camera::getVisitingCamera(), nullptr) << "cleared once the scene is rendered";
}

// A node that adds a camera to its scene the first time a camera draws it.
class CameraAddingNode : public engine::Node {
public:
    static CameraAddingNode* create() {
        auto* node = new CameraAddingNode();
        node->autorelease();
        return node;
    }
    void visit(engine::Renderer*, const engine::Mat4&, uint32_t) override {
        if (added_) return;
        // The node is visited once per camera and per frame. Without this flag each of those
        // visits would add another camera.
        added_ = true;
        getScene()->addChild(NamedCamera::create("added", 5));
    }
    using engine::Node::visit;

private:
    bool added_ = false;
};

TEST_F(SceneTest, ACameraAddedWhileTheSceneRendersJoinsAtTheNextFrame) {
    std::vector<std::string> log;
    Scene* scene = Scene::create();
    scene->addChild(NamedCamera::create("second", 1));
    show(scene);
    // Added after show(), whose own frame would otherwise use up the single addition before the
    // test starts to look.
    scene->addChild(CameraAddingNode::create());
    scene->addChild(WitnessNode::create(&log));

    director->mainLoop(1.0f / 60.0f);
    // The new camera is added during the default camera's pass, yet this frame still renders only
    // the two cameras it began with. With depth 5 it comes last in the next frame.
    EXPECT_EQ(log, (std::vector<std::string>{"default", "second"}));
    log.clear();
    director->mainLoop(1.0f / 60.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"default", "second", "added"}));
}

TEST_F(SceneTest, RemovingAllChildrenKeepsTheDefaultCamera) {
    Scene* scene = Scene::create();
    scene->addChild(engine::Node::create());
    scene->addChild(NamedCamera::create("extra", 1));
    show(scene);
    // The default camera and "extra" have both joined by now, so the later list of one shows that
    // "extra" left.
    ASSERT_EQ(scene->getCameras().size(), 2u);

    scene->removeAllChildren();
    EXPECT_EQ(scene->getChildren(), std::vector<engine::Node*>{scene->getDefaultCamera()});
    EXPECT_EQ(scene->getCameras(), std::vector<Camera*>{scene->getDefaultCamera()})
        << "the default camera left on its exit and came back on its enter";
}

TEST_F(SceneTest, AProjectionChangeResetsTheDefaultCameraOfEveryLiveScene) {
    // Neither scene is ever shown: the reset must reach scenes that merely exist, not just the
    // running one.
    Scene* first = Scene::create();
    Scene* second = Scene::create();
    ASSERT_EQ(first->getDefaultCamera()->getType(), Camera::Type::PERSPECTIVE);

    director->setProjection(Director::Projection::_2D);
    EXPECT_EQ(first->getDefaultCamera()->getType(), Camera::Type::ORTHOGRAPHIC);
    EXPECT_EQ(second->getDefaultCamera()->getType(), Camera::Type::ORTHOGRAPHIC);
    director->setProjection(Director::Projection::_3D);
}

}  // namespace
