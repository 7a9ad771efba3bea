#pragma once

#include <functional>
#include <string>
#include <unordered_map>

namespace engine {

class Ref;

// A process-wide registry from class name to a function that creates an
// instance of the class. Classes register themselves during static
// initialisation by defining a static ObjectFactory::TypeInfo.
class ObjectFactory {
public:
    using Instance = Ref* (*)();
    using InstanceFunc = std::function<Ref*()>;

    struct TypeInfo {
        TypeInfo() = default;
        // Registers itself under `className`.
        TypeInfo(const std::string& className, Instance creator);
        TypeInfo(const TypeInfo& other);
        TypeInfo& operator=(const TypeInfo& other);
        ~TypeInfo();

        std::string className;
        Instance creator = nullptr;
        InstanceFunc creatorFunction;
    };

    // Creates the registry on first use; null only when that allocation fails.
    static ObjectFactory* getInstance();
    // Deletes the registry and every record in it; a later registration
    // starts a new, empty one.
    static void destroyInstance();

    // Keeps a copy of the record; a name already present keeps its first record.
    void registerType(const TypeInfo& typeInfo);

    // The record registered under `className`, or null.
    const TypeInfo* findType(const std::string& className) const;

    virtual ~ObjectFactory();

private:
    ObjectFactory();
    ObjectFactory(const ObjectFactory&) = delete;
    ObjectFactory& operator=(const ObjectFactory&) = delete;

    std::unordered_map<std::string, TypeInfo> typeMap_;
};

}  // namespace engine
