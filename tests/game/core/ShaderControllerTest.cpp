#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <optional>
#include <vector>

#include "GameplayTestSupport.h"
#include "RendererTestSupport.h"
#include "SceneGraphTestSupport.h"
#include "engine/2d/RenderTexture.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/backend/ProgramState.h"
#include "game/core/ShaderController.h"
#include "game/uikit/GVExoSkeletonDataCache.h"
#include "game/uikit/GVNodeAnimatedByLayers.h"
#include "game/uikit/GVSkeletonFiles.h"

namespace {

using engine::Value;
using engine::ValueMap;
using engine::Vec2;
using render_test::Pixel;

// A float uniform of a pass as its fragment program will read it.
float fragmentFloat(engine::RenderTexture* pass, const char* name) {
    engine::backend::ProgramState* state = pass->getSprite()->getProgramState();
    const engine::backend::UniformLocation at = state->getUniformLocation(name);
    char* buffer = nullptr;
    size_t size = 0;
    state->getFragmentUniformBuffer(&buffer, size);
    float value = -1.0f;
    if (buffer != nullptr && at.location[1] >= 0 &&
        static_cast<size_t>(at.location[1]) + sizeof(float) <= size) {
        std::memcpy(&value, buffer + at.location[1], sizeof(float));
    }
    return value;
}

// An owner with an object attached to it, both plain sprites with a size.
class ShaderControllerTest : public gameplay_test::GameplayTest {
protected:
    void SetUp() override {
        GameplayTest::SetUp();
        paths.emplace(std::initializer_list<const char*>{"", "shaders/"});
        owner = GVGameObject::createWithData({}, Vec2(100, 100));
        owner->setContentSize(engine::Size(40, 30));
        linked = GVGameObject::createWithData({}, Vec2(120, 100));
        linked->setContentSize(engine::Size(20, 20));
        scene->addChild(owner);
        scene->addChild(linked);
        owner->addAttachedUnit(linked);
    }
    void TearDown() override {
        owner->clearAttachedUnits();
        GameplayTest::TearDown();
    }
    std::optional<gameplay_test::BundleSearchPaths> paths;
    GVGameObject* owner = nullptr;
    GVGameObject* linked = nullptr;
};

TEST_F(ShaderControllerTest, LinkedObjectsMirrorThePassesTheirUniformsAndTheirRemoval) {
    ShaderController* controller = owner->getShaderController();
    engine::RenderTexture* pass = controller->createShaderTexture("freeze.frag", 0);
    ASSERT_NE(pass, nullptr);
    ASSERT_TRUE(linked->hasShaderController());
    engine::RenderTexture* mirror = controller->getLinkedPass(linked, pass);
    ASSERT_NE(mirror, nullptr);
    EXPECT_EQ(linked->getShaderController()->getPassCount(), 1u);

    controller->setShaderUniform("freezeMixAmount", 0.4f, pass);
    EXPECT_FLOAT_EQ(fragmentFloat(pass, "freezeMixAmount"), 0.4f);
    EXPECT_FLOAT_EQ(fragmentFloat(mirror, "freezeMixAmount"), 0.4f);

    // A second pass keeps both chains; removing it leaves the first.
    engine::RenderTexture* second = controller->createShaderTexture("freeze.frag", 5);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(linked->getShaderController()->getPassCount(), 2u);
    controller->removeShaderTexture(second, 5, true);
    second->release();
    EXPECT_EQ(linked->getShaderController()->getPassCount(), 1u);
    EXPECT_TRUE(owner->hasShaderController());

    // The last pass takes the linked object's pass, and both controllers,
    // with it; the owner shows its own image again.
    owner->setOpacity(0);
    controller->removeShaderTexture(pass, 0, false);
    EXPECT_FALSE(owner->hasShaderController());
    EXPECT_FALSE(linked->hasShaderController());
    EXPECT_EQ(owner->getOpacity(), 255);
}

TEST_F(ShaderControllerTest, AShaderScaleWidensThePasses) {
    struct Case {
        const char* name;
        engine::ValueMap data;
        Vec2 size;
    };
    const Case cases[] = {
        {"the body's own size", {}, Vec2(40, 30)},
        {"twice as wide", {{"shader_scale", engine::Value(engine::ValueMap{{"x", engine::Value(2)}, {"y", engine::Value(1)}})}},
         Vec2(80, 30)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GVGameObject* object = GVGameObject::createWithData(c.data, Vec2(100, 100));
        object->setContentSize(engine::Size(40, 30));
        scene->addChild(object);
        engine::RenderTexture* pass = object->getShaderController()->createShaderTexture("freeze.frag", 0);
        ASSERT_NE(pass, nullptr);
        EXPECT_EQ(pass->getSprite()->getContentSize().width, c.size.x);
        EXPECT_EQ(pass->getSprite()->getContentSize().height, c.size.y);
        object->getShaderController()->removeShaderTexture(pass, 0, false);
        object->removeFromParent();
    }
}

// The Director's window while a test draws passes: render textures take
// their projection from it.
class DrawingWindow {
public:
    explicit DrawingWindow(float size) {
        engine::Director* director = engine::Director::getInstance();
        saved_ = director->getOpenGLView();
        if (saved_ != nullptr) saved_->retain();
        test::useWindow(engine::Size(size, size), engine::Director::Projection::_2D);
    }
    ~DrawingWindow() {
        engine::Director::getInstance()->setOpenGLView(saved_);
        if (saved_ != nullptr) saved_->release();
    }
    DrawingWindow(const DrawingWindow&) = delete;
    DrawingWindow& operator=(const DrawingWindow&) = delete;

private:
    engine::GLView* saved_ = nullptr;
};

// A pass stands in for its owner's body: what it shows lies where the body
// was drawn, for a layered body (whose first part alone is drawn, the pass
// lifted by a third of its height less one) and for a skeleton (drawn
// around its origin).
TEST_F(ShaderControllerTest, APassShowsTheBodyWhereTheBodyStood) {
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("GV4/Sprites/HD/end-stage.plist");
    // A skeleton keeps the texture coordinates of the art scale it was
    // loaded at; one cached by a test at another scale would draw another
    // part of the sheet. This one is loaded at this test's scale, and goes
    // with it.
    GVExoSkeletonDataCache::getInstance()->remove("defeat");
    loadSkeletonFiles({"defeat"});
    render_test::Bytes solid(30 * 60 * 4, 0);
    for (size_t i = 0; i < solid.size(); i += 4) {
        solid[i] = 255;
        solid[i + 3] = 255;
    }
    engine::Texture2D* part = render_test::makeTexture(30, 60, solid);

    const auto layered = [part]() {
        GVGameObject* object = GVGameObject::create();
        // Anchored near its feet, as a walking body is.
        object->setAnchorPoint(Vec2(0.5f, 0.2f));
        object->initAnimations(ValueMap{
            {"has_layers", Value(true)},
            {"layers_init", Value(1)},
            {"layers_end", Value(1)},
            {"items", Value(engine::ValueVector{Value(ValueMap{{"name", Value("absent_walk")},
                                                               {"key", Value("walk")}})})}});
        engine::Sprite* first = object->getLayeredBody()->getLayerSprites().front();
        first->setTexture(part);
        first->setTextureRect(engine::Rect(0, 0, 30, 60));
        return object;
    };
    const auto skeleton = []() {
        GVGameObject* object = GVGameObject::create();
        object->initExoSkeleton("defeat");
        object->showAnimationFrame("loop", 0);
        return object;
    };
    struct Case {
        const char* name;
        std::function<GVGameObject*()> make;
        GVGameObject::AnimationKind kind;
        Vec2 passPosition;
        // Points the body covers, from the owner's position.
        std::vector<Vec2> points;
    };
    const Case cases[] = {
        // The part spans x -15..15, y -12..48 around the owner's point.
        {"a layered body", layered, GVGameObject::KindLayered, Vec2(0, 19),
         {Vec2(-12, 20), Vec2(12, 20), Vec2(0, 40), Vec2(0, 2)}},
        // The picture is 140 x 120 around the skeleton's origin.
        {"a skeleton", skeleton, GVGameObject::KindExoSkeleton, Vec2(0, 0),
         {Vec2(-35, 0), Vec2(35, 0), Vec2(0, 30), Vec2(0, -30)}},
    };
    constexpr int kCanvas = 160;
    const DrawingWindow window(kCanvas);
    render_test::Canvas canvas(kCanvas, kCanvas, render_test::Canvas::Projection::DIRECTOR);
    const Vec2 at(80, 60);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GVGameObject* owner = c.make();
        ASSERT_EQ(owner->getAnimationKind(), c.kind);
        owner->setPosition(at);
        const render_test::Bytes plain = canvas.frame(owner);
        engine::RenderTexture* pass = owner->getShaderController()->createShaderTexture("freeze.frag", 0);
        ASSERT_NE(pass, nullptr);
        const render_test::Bytes shaded = canvas.frame(owner);
        EXPECT_EQ(pass->getPosition(), c.passPosition);
        for (const Vec2& point : c.points) {
            SCOPED_TRACE(testing::Message() << "point " << point.x << ", " << point.y);
            const int x = int(at.x + point.x);
            const int y = int(at.y + point.y);
            const Pixel body = canvas.at(plain, x, y);
            EXPECT_FALSE(render_test::near(body, Pixel{0, 0, 0, 255})) << "the body covers the point";
            EXPECT_TRUE(render_test::near(canvas.at(shaded, x, y), body));
        }
        owner->getShaderController()->removeShaderTexture(pass, 0, false);
    }
    render_test::waitForGpu();
    render_test::renderer()->setRenderTarget(engine::RenderTargetFlag::COLOR, nullptr, nullptr, nullptr);
    part->release();
    GVExoSkeletonDataCache::getInstance()->remove("defeat");
}

}  // namespace
