#pragma once

#include <memory>
#include <string>

#include "engine/base/Data.h"

namespace tinyxml2 {
class XMLDocument;
class XMLElement;
}  // namespace tinyxml2

namespace engine {

// A small persistent key-value store for settings, kept in the platform's
// user defaults. Keys still held by the legacy "UserDefault.xml" file of older
// versions move into the platform store the first time they are read (or are
// dropped when they are written); the file is deleted once it holds no keys.
// Main thread only.
class UserDefault {
public:
    static UserDefault* getInstance();
    static void destroyInstance();

    virtual bool getBoolForKey(const char* key, bool defaultValue);
    virtual int getIntegerForKey(const char* key, int defaultValue);
    virtual float getFloatForKey(const char* key, float defaultValue);
    virtual double getDoubleForKey(const char* key, double defaultValue);
    virtual std::string getStringForKey(const char* key, const std::string& defaultValue);
    virtual Data getDataForKey(const char* key, const Data& defaultValue);

    // Setters store the value without flushing.
    virtual void setBoolForKey(const char* key, bool value);
    virtual void setIntegerForKey(const char* key, int value);
    virtual void setFloatForKey(const char* key, float value);
    virtual void setDoubleForKey(const char* key, double value);
    virtual void setStringForKey(const char* key, const std::string& value);
    virtual void setDataForKey(const char* key, const Data& value);

    virtual void flush();
    virtual void deleteValueForKey(const char* key);

    virtual ~UserDefault();

    // The string for the key, or the empty string.
    std::string getStringForKey(const char* key);

    // The legacy file's path, fixed by the first getInstance of the run.
    static const std::string& getLegacyFilePath() { return legacyFilePath; }

    // The legacy file's element for the key, or null; `document` receives the
    // parsed file, which owns the element.
    static tinyxml2::XMLElement* getLegacyXMLNodeForKey(
        const char* key, std::unique_ptr<tinyxml2::XMLDocument>& document);

private:
    UserDefault() = default;

    static UserDefault* s_instance;
    static std::string legacyFilePath;
};

}  // namespace engine
