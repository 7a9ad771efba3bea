/*
 * Exercises the registry through which classes are created by name. A TypeInfo built from a name
 * and a creator registers itself in the one shared ObjectFactory, and the tests then look the name
 * up with findType. That registry outlives a single test, so the fixture destroys it before its
 * tests and puts the entry made before main back afterwards.
 */
#include <gtest/gtest.h>

#include "engine/base/ObjectFactory.h"
#include "engine/base/Ref.h"

namespace {

using engine::ObjectFactory;

class Widget : public engine::Ref {};
class Gadget : public engine::Ref {};

engine::Ref* createWidget() {
    return new Widget();
}
engine::Ref* createGadget() {
    return new Gadget();
}

// Registered before main, the way widget classes register themselves.
const ObjectFactory::TypeInfo staticRegistration("StaticWidget", &createWidget);

TEST(ObjectFactoryTest, StaticRegistrationHappensBeforeMain) {
    // Runs first: the later tests destroy the registry.
    const ObjectFactory::TypeInfo* info = ObjectFactory::getInstance()->findType("StaticWidget");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->creator, &createWidget);
    EXPECT_FALSE(info->creatorFunction);
}

class ObjectFactoryRegistryTest : public ::testing::Test {
protected:
    void SetUp() override { ObjectFactory::destroyInstance(); }
    // A fresh registry for the tests after, holding what registered before
    // main as a new process's would.
    void TearDown() override {
        ObjectFactory::destroyInstance();
        // The constructor of staticRegistration ran once, before main, and will not run again, so
        // its record has to be handed over explicitly.
        ObjectFactory::getInstance()->registerType(staticRegistration);
    }
};

TEST_F(ObjectFactoryRegistryTest, FirstRegistrationOfANameWins) {
    const ObjectFactory::TypeInfo first("Button", &createWidget);
    // The second record names a different creator, so the lookup shows which one was kept:
    // createWidget, from the first.
    const ObjectFactory::TypeInfo second("Button", &createGadget);
    const ObjectFactory::TypeInfo* info = ObjectFactory::getInstance()->findType("Button");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->creator, &createWidget);
    EXPECT_EQ(info->className, "Button");
}

TEST_F(ObjectFactoryRegistryTest, RecordsOutliveTheTypeInfoThatRegisteredThem) {
    { const ObjectFactory::TypeInfo temporary("Slider", &createGadget); }
    const ObjectFactory::TypeInfo* info = ObjectFactory::getInstance()->findType("Slider");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->className, "Slider");
    // The creator returns a new object whose single reference belongs to the caller, hence the
    // release below.
    engine::Ref* object = info->creator();
    EXPECT_NE(dynamic_cast<Gadget*>(object), nullptr);
    object->release();
}

TEST_F(ObjectFactoryRegistryTest, DestroyingStartsAFreshRegistry) {
    ObjectFactory::destroyInstance();  // with no registry: nothing to do
    const ObjectFactory::TypeInfo old("Layout", &createWidget);
    ObjectFactory::destroyInstance();

    const ObjectFactory::TypeInfo fresh("Text", &createGadget);
    ObjectFactory* factory = ObjectFactory::getInstance();
    EXPECT_NE(factory->findType("Text"), nullptr);
    EXPECT_EQ(factory->findType("Layout"), nullptr);
    // StaticWidget is gone too, because its record was dropped with the registry that SetUp
    // destroyed.
    EXPECT_EQ(factory->findType("StaticWidget"), nullptr);
}

TEST(ObjectFactoryTypeInfoTest, CopyKeepsEveryField) {
    ObjectFactory::TypeInfo original;
    original.className = "Copy";
    original.creator = &createWidget;
    // Makes a Gadget while creator makes a Widget, so the cast below shows that the copied
    // function object was the one called.
    original.creatorFunction = [] { return createGadget(); };
    const ObjectFactory::TypeInfo copy(original);
    EXPECT_EQ(copy.className, "Copy");
    EXPECT_EQ(copy.creator, &createWidget);
    ASSERT_TRUE(copy.creatorFunction);
    engine::Ref* object = copy.creatorFunction();
    EXPECT_NE(dynamic_cast<Gadget*>(object), nullptr);
    object->release();
}

}  // namespace
