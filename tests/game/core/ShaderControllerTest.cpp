#include <gtest/gtest.h>

#include <cstring>
#include <optional>

#include "GameplayTestSupport.h"
#include "engine/2d/RenderTexture.h"
#include "engine/2d/Sprite.h"
#include "engine/renderer/backend/ProgramState.h"
#include "game/core/ShaderController.h"

namespace {

using engine::Vec2;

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

}  // namespace
