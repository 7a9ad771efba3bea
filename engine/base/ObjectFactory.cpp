/*
 * Keeps one lazily created table of creator records, which named TypeInfo objects fill as they are
 * constructed and findType reads by class name.
 */
#include "engine/base/ObjectFactory.h"

#include <new>

namespace engine {

namespace {

// Constant-initialised, so registrations from static initialisers in any
// translation unit find it null before the first one creates the registry.
ObjectFactory* sharedFactory = nullptr;

}  // namespace

ObjectFactory::TypeInfo::TypeInfo(const std::string& name, Instance creatorIn)
    : className(name), creator(creatorIn) {
    if (ObjectFactory* factory = ObjectFactory::getInstance()) factory->registerType(*this);
}

// Copying does not register: registerType stores its record through this constructor, so
// registering here would re-enter the table while it is being filled.
ObjectFactory::TypeInfo::TypeInfo(const TypeInfo& other)
    : className(other.className), creator(other.creator), creatorFunction(other.creatorFunction) {}

ObjectFactory::TypeInfo& ObjectFactory::TypeInfo::operator=(const TypeInfo& other) {
    if (this != &other) {
        className = other.className;
        creator = other.creator;
        creatorFunction = other.creatorFunction;
    }
    return *this;
}

ObjectFactory::TypeInfo::~TypeInfo() {
    className.clear();
    creator = nullptr;
    creatorFunction = nullptr;
}

ObjectFactory::ObjectFactory() {
    typeMap_.max_load_factor(1.0f);
}

ObjectFactory::~ObjectFactory() {
    typeMap_.clear();
}

ObjectFactory* ObjectFactory::getInstance() {
    // With nothrow a failed allocation leaves null, which the TypeInfo constructor tests before
    // registering.
    if (sharedFactory == nullptr) sharedFactory = new (std::nothrow) ObjectFactory();
    return sharedFactory;
}

void ObjectFactory::destroyInstance() {
    delete sharedFactory;
    sharedFactory = nullptr;
}

void ObjectFactory::registerType(const TypeInfo& typeInfo) {
    typeMap_.try_emplace(typeInfo.className, typeInfo);
}

const ObjectFactory::TypeInfo* ObjectFactory::findType(const std::string& className) const {
    // Map elements do not move on a rehash, so the returned pointer stays valid until
    // destroyInstance.
    auto found = typeMap_.find(className);
    return found == typeMap_.end() ? nullptr : &found->second;
}

}  // namespace engine
