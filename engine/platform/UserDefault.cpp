/*
 * Serves typed settings from the platform store, but looks in the legacy XML file first. The
 * getters run migrateLegacyValue with a converter for the element's text and a function that
 * stores the result; what it answers wins over the platform store, and the caller's default comes
 * last. The setters remove the legacy element before storing, because a leftover would win over
 * the new value at the next read. The file's path is shared static state set by getInstance, and
 * no parsed document is kept between calls.
 */
#include "engine/platform/UserDefault.h"

#include <tinyxml2.h>

#include <cstdlib>
#include <cstring>
#include <optional>

#include "engine/base/Base64.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "system/foundation/AtomicFile.h"
#include "system/foundation/Directories.h"
#include "system/foundation/UserDefaults.h"

namespace engine {

UserDefault* UserDefault::s_instance = nullptr;
// Empty until the first getInstance, and legacy lookups answer null while it is. destroyInstance
// leaves it set, so a later instance works with the same file.
std::string UserDefault::legacyFilePath;

namespace {

fnd::UserDefaults& store() {
    return fnd::UserDefaults::standardUserDefaults();
}

bool storeObject(const char* key, const fnd::Object& value) {
    return store().setObject(value, key);
}

// Writes the legacy document back in its indented form, atomically: it still
// holds the player's other settings.
void saveLegacyDocument(tinyxml2::XMLDocument& document) {
    tinyxml2::XMLPrinter printer(nullptr, false);
    document.Print(&printer);
    const std::string& path = UserDefault::getLegacyFilePath();
    // CStrSize counts the terminating NUL, which must not reach the file: a text of 120 characters
    // reports 121 and 120 bytes are written.
    if (!fnd::writeFileAtomically(path, printer.CStr(),
                                  static_cast<size_t>(printer.CStrSize() - 1))) {
        log("UserDefault: cannot save %s", path.c_str());
    }
}

// Looks the key up in the legacy file. When its element has text, `convert`
// turns the text into a value; a converted value is stored in the platform
// store (flushed) and the element removed from the file; when the store
// refuses it, the element stays so that nothing is lost. An element without
// text is only removed. Answers the converted value, if any.
template <typename T, typename Convert, typename Store>
std::optional<T> migrateLegacyValue(const char* key, Convert convert, Store storeValue) {
    // Owns the node and the text read from it, so it has to live until the conversion and the
    // deletion are done.
    std::unique_ptr<tinyxml2::XMLDocument> document;
    tinyxml2::XMLElement* node = UserDefault::getLegacyXMLNodeForKey(key, document);
    if (node == nullptr) return std::nullopt;
    const char* text = node->GetText();
    if (text == nullptr) {
        document->DeleteNode(node);
        saveLegacyDocument(*document);
        return std::nullopt;
    }
    std::optional<T> value = convert(text);
    // Text that `convert` refuses leaves the element in the file, and the caller goes on to the
    // platform store.
    if (!value) return std::nullopt;
    // The caller still gets the value, and the next read of the key tries the move again.
    if (!storeValue(*value)) return value;
    // Flushing comes before the removal: if the run ends between the two steps, the value is still
    // in the file.
    UserDefault::getInstance()->flush();
    document->DeleteNode(node);
    saveLegacyDocument(*document);
    return value;
}

// A setter drops the key's legacy value, which is never read again.
void dropLegacyValue(const char* key) {
    std::unique_ptr<tinyxml2::XMLDocument> document;
    // The file is rewritten only when an element was really removed.
    if (tinyxml2::XMLElement* node = UserDefault::getLegacyXMLNodeForKey(key, document)) {
        document->DeleteNode(node);
        saveLegacyDocument(*document);
    }
}

}  // namespace

UserDefault* UserDefault::getInstance() {
    if (legacyFilePath.empty()) legacyFilePath = fnd::cachesDirectory() + "/UserDefault.xml";
    if (s_instance == nullptr) s_instance = new UserDefault();
    return s_instance;
}

// Pointers from earlier getInstance calls dangle after this. Settings are unaffected, as the
// object holds no data of its own, and the next getInstance makes a new one.
void UserDefault::destroyInstance() {
    delete s_instance;
    s_instance = nullptr;
}

UserDefault::~UserDefault() = default;

// Parses the file anew on each call. A null answer can come with `document` either untouched or
// filled, so callers must test the node and not the document.
tinyxml2::XMLElement* UserDefault::getLegacyXMLNodeForKey(
    const char* key, std::unique_ptr<tinyxml2::XMLDocument>& document) {
    if (key == nullptr || legacyFilePath.empty()) return nullptr;
    FileUtils* files = FileUtils::getInstance();
    if (files == nullptr || !files->isFileExist(legacyFilePath)) return nullptr;

    document = std::make_unique<tinyxml2::XMLDocument>(true, tinyxml2::PRESERVE_WHITESPACE);
    const std::string text = files->getStringFromFile(legacyFilePath);
    if (text.empty()) {
        log("can not read xml file");
        return nullptr;
    }
    document->Parse(text.data(), text.size());
    tinyxml2::XMLElement* root = document->RootElement();
    if (root == nullptr) {
        log("read root node error");
        return nullptr;
    }
    tinyxml2::XMLElement* node = root->FirstChildElement();
    // A root without child elements has no keys left, so the file can go. Moving the last key
    // still writes the empty root back; it is the following lookup that removes the file.
    if (node == nullptr) {
        files->removeFile(legacyFilePath);
        return nullptr;
    }
    for (; node != nullptr; node = node->NextSiblingElement()) {
        // Element names are the keys, compared exactly and with case. The first match among the
        // root's children wins; deeper elements are not searched.
        if (std::strcmp(node->Name(), key) == 0) return node;
    }
    return nullptr;
}

bool UserDefault::getBoolForKey(const char* key, bool defaultValue) {
    if (key == nullptr) return defaultValue;
    // Only the exact text "true" migrates as true; "1" or "TRUE" is stored and returned as false.
    if (auto migrated = migrateLegacyValue<bool>(
            key,
            [](const char* text) { return std::optional<bool>(std::strcmp(text, "true") == 0); },
            [key](bool v) { return storeObject(key, fnd::Object::boolean(v)); })) {
        return *migrated;
    }
    const auto object = store().objectForKey(key);
    // The default stands in for a missing object only; a stored false is answered as false.
    return object ? object->boolValue() : defaultValue;
}

int UserDefault::getIntegerForKey(const char* key, int defaultValue) {
    if (key == nullptr) return defaultValue;
    // atoi never refuses a text: "12px" migrates as 12 and "abc" as 0, and that 0 is stored
    // instead of the default being used.
    if (auto migrated = migrateLegacyValue<int>(
            key, [](const char* text) { return std::optional<int>(std::atoi(text)); },
            [key](int v) { return storeObject(key, fnd::Object::integer(v)); })) {
        return *migrated;
    }
    const auto object = store().objectForKey(key);
    return object ? object->intValue() : defaultValue;
}

float UserDefault::getFloatForKey(const char* key, float defaultValue) {
    if (key == nullptr) return defaultValue;
    if (auto migrated = migrateLegacyValue<float>(
            key,
            [](const char* text) {
                // atof yields a double, narrowed here to the precision the caller gets. Text
                // without a number gives 0, which counts as a value.
                return std::optional<float>(static_cast<float>(std::atof(text)));
            },
            [key](float v) { return storeObject(key, fnd::Object::realFromFloat(v)); })) {
        return *migrated;
    }
    const auto object = store().objectForKey(key);
    return object ? object->floatValue() : defaultValue;
}

double UserDefault::getDoubleForKey(const char* key, double defaultValue) {
    if (key == nullptr) return defaultValue;
    if (auto migrated = migrateLegacyValue<double>(
            key, [](const char* text) { return std::optional<double>(std::atof(text)); },
            [key](double v) { return storeObject(key, fnd::Object::real(v)); })) {
        return *migrated;
    }
    const auto object = store().objectForKey(key);
    return object ? object->doubleValue() : defaultValue;
}

// Goes through the virtual overload, so a subclass that overrides that one changes this one too.
std::string UserDefault::getStringForKey(const char* key) {
    return getStringForKey(key, "");
}

std::string UserDefault::getStringForKey(const char* key, const std::string& defaultValue) {
    if (key == nullptr) return defaultValue;
    if (auto migrated = migrateLegacyValue<std::string>(
            key, [](const char* text) { return std::optional<std::string>(text); },
            [key](const std::string& v) { return storeObject(key, fnd::Object::string(v)); })) {
        return *migrated;
    }
    return store().stringForKey(key).value_or(defaultValue);
}

Data UserDefault::getDataForKey(const char* key, const Data& defaultValue) {
    if (key == nullptr) return Data(defaultValue);
    using Bytes = fnd::Object::Bytes;
    // The one converter here that can refuse its text. The element then stays in the file and the
    // platform store is asked for the bytes.
    const auto decode = [](const char* text) -> std::optional<Bytes> {
        unsigned char* decoded = nullptr;
        const int length =
            base64DecodeAllocating(reinterpret_cast<const unsigned char*>(text),
                                   static_cast<unsigned>(std::strlen(text)), &decoded);
        // Text that yields nothing is not base64 either.
        if (decoded == nullptr || length <= 0) {
            std::free(decoded);
            return std::nullopt;
        }
        Bytes bytes(decoded, decoded + length);
        // The bytes were copied above, so the decoder's buffer is released on this path as on the
        // failing one.
        std::free(decoded);
        return bytes;
    };
    std::optional<Bytes> bytes = migrateLegacyValue<Bytes>(
        key, decode, [key](const Bytes& v) { return storeObject(key, fnd::Object::data(v)); });
    if (!bytes) bytes = store().dataForKey(key);
    // Only a missing value gives the default; bytes that are present but empty are still copied
    // into the result.
    if (!bytes) return Data(defaultValue);
    Data result;
    result.copy(bytes->data(), static_cast<int64_t>(bytes->size()));
    return result;
}

void UserDefault::setBoolForKey(const char* key, bool value) {
    if (key == nullptr) return;
    dropLegacyValue(key);
    storeObject(key, fnd::Object::boolean(value));
}

void UserDefault::setIntegerForKey(const char* key, int value) {
    if (key == nullptr) return;
    dropLegacyValue(key);
    storeObject(key, fnd::Object::integer(value));
}

void UserDefault::setFloatForKey(const char* key, float value) {
    if (key == nullptr) return;
    dropLegacyValue(key);
    storeObject(key, fnd::Object::realFromFloat(value));
}

void UserDefault::setDoubleForKey(const char* key, double value) {
    if (key == nullptr) return;
    dropLegacyValue(key);
    storeObject(key, fnd::Object::real(value));
}

void UserDefault::setStringForKey(const char* key, const std::string& value) {
    if (key == nullptr) return;
    dropLegacyValue(key);
    storeObject(key, fnd::Object::string(value.c_str()));
}

void UserDefault::setDataForKey(const char* key, const Data& value) {
    if (key == nullptr) return;
    dropLegacyValue(key);
    const unsigned char* bytes = value.getBytes();
    // A null pointer or a size not above zero counts as empty, which keeps the range below valid;
    // an empty value is then stored under the key.
    const int64_t size = value.getSize() > 0 && bytes != nullptr ? value.getSize() : 0;
    storeObject(key, fnd::Object::data(fnd::Object::Bytes(bytes, bytes + size)));
}

void UserDefault::flush() {
    store().synchronize();
}

// Flushes by itself, unlike the setters, so the removal needs no separate flush call.
void UserDefault::deleteValueForKey(const char* key) {
    if (key == nullptr) return;
    store().removeObjectForKey(key);
    flush();
}

}  // namespace engine
