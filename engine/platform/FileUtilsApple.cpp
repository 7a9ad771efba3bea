/*
 * Serves bundled resources and on-disk files behind the FileUtils interface, and converts property
 * lists to and from Value trees. Path checks split on a leading slash: absolute paths go to the
 * file manager, relative ones to the application bundle. Reading parses a property list into
 * fnd::Object and maps it recursively to Value; writing runs the reverse mapping and hands the
 * tree to the property-list writer. The two map readers and the vector reader answer with an empty
 * container when the data cannot be used, so callers cannot tell a failed read from an empty list.
 */
#include "engine/platform/FileUtilsApple.h"

#include <ftw.h>

#include <cstdio>

#include "engine/base/Log.h"
#include "system/foundation/Directories.h"
#include "system/foundation/FileManager.h"
#include "system/foundation/PropertyList.h"

namespace engine {

namespace {

// Callback for the nftw walk in removeDirectory. A non-zero return ends the walk at once and
// becomes nftw's own result, so the first entry that cannot be removed makes the whole call fail.
int removeEntryLogged(const char* path, const struct stat*, int, FTW*) {
    if (::remove(path) != 0) {
        log("Fail to remove: %s ", path);
        return -1;
    }
    return 0;
}

// Strings and keys end at their first NUL byte, as C strings do.
std::string untilNul(const std::string& text) {
    return std::string(text.c_str());
}

}  // namespace

// Returns null when init() fails; the pointer is reset then, so the next call builds a new object
// and tries again.
FileUtils* FileUtils::getInstance() {
    if (s_sharedFileUtils == nullptr) {
        auto* utils = new FileUtilsApple();
        // Published before init() runs, so that a getInstance() call made during init() gets this
        // object instead of constructing a second one.
        s_sharedFileUtils = utils;
        if (!utils->init()) {
            delete utils;
            s_sharedFileUtils = nullptr;
        }
    }
    return s_sharedFileUtils;
}

FileUtilsApple::FileUtilsApple()
    : bundle_(std::make_unique<fnd::Bundle>(fnd::Bundle::mainBundle())) {}

FileUtilsApple::~FileUtilsApple() = default;

// A path held in writablePath_ wins; otherwise the directory is derived from the executable's name
// on each call and not stored.
std::string FileUtilsApple::getWritablePath() const {
    std::lock_guard lock(mutex_);
    if (!writablePath_.empty()) return writablePath_;
    return fnd::writableDirectory(bundle_->executableName());
}

bool FileUtilsApple::checkFileExists(const std::string& path) const {
    if (path.empty()) return false;
    if (path[0] == '/') return fnd::FileManager::defaultManager().fileExistsAtPath(path);
    // The bundle takes folder and file name separately: "ui/icons/a.png" is asked for as "a.png"
    // in "ui/icons", and a bare "a.png" with an empty folder.
    const auto slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash);
    const std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    return !bundle_->pathForResource(file, folder).empty();
}

std::string FileUtilsApple::probeFileInDirectory(const std::string& directory,
                                                 const std::string& filename) const {
    if (!directory.empty() && directory[0] == '/') {
        // Joined without a separator, so an absolute directory must end in a slash: "/data/" and
        // "a.png" give "/data/a.png".
        std::string candidate = directory + filename;
        return fnd::FileManager::defaultManager().fileExistsAtPath(candidate) ? candidate : "";
    }
    return bundle_->pathForResource(filename, directory);
}

std::string FileUtilsApple::probeDirectoryPath(const std::string& dirPath,
                                               const std::string& resolutionDirectory,
                                               const std::string& searchPath) const {
    // The three parts are joined as they stand, so the search path and resolution directory must
    // carry their own trailing slashes. "res/", "hd/" and "maps/" give "res/hd/maps/", which is
    // looked up as "res/hd/maps".
    std::string candidate = searchPath + resolutionDirectory + dirPath;
    if (!candidate.empty() && candidate.back() == '/') candidate.pop_back();
    if (!candidate.empty() && candidate[0] == '/') {
        bool isDirectory = false;
        return fnd::FileManager::defaultManager().fileExistsAtPath(candidate, &isDirectory) &&
                       isDirectory
                   ? candidate
                   : "";
    }
    return bundle_->pathForResource(candidate, "");
}

bool FileUtilsApple::createDirectory(const std::string& path) const {
    // A directory that is already there counts as success.
    if (isDirectoryExist(path)) return true;
    return fnd::FileManager::defaultManager().createDirectoryAtPath(path, true);
}

bool FileUtilsApple::removeDirectory(const std::string& path) const {
    if (path.empty()) return false;
    // FTW_DEPTH visits a directory's contents before the directory itself, which remove() needs
    // because it deletes only empty directories. FTW_PHYS keeps the walk from following symbolic
    // links, so a link is removed and its target left alone. Entries removed before a failure stay
    // removed.
    return ::nftw(path.c_str(), removeEntryLogged, 64, FTW_DEPTH | FTW_PHYS) == 0;
}

// ---------------------------------------------------------------------------
// Property lists

Value FileUtilsApple::valueFromNSObject(const fnd::Object& object) {
    switch (object.type()) {
        case fnd::Object::Type::String:
            return Value(object.stringValue());
        case fnd::Object::Type::Boolean:
            return Value(object.boolValue());
        // The low 32 bits are reread as signed: 3000000000 becomes -1294967296, and 4294967297
        // becomes 1.
        case fnd::Object::Type::Integer:
            // Kept to 32 bits, as the int reading of a number does.
            return Value(static_cast<int>(static_cast<uint32_t>(object.longLongValue())));
        case fnd::Object::Type::Real:
            if (object.numberTypeCode() == 'f') return Value(object.floatValue());
            return Value(object.doubleValue());
        case fnd::Object::Type::Dictionary: {
            ValueMap map;
            map.max_load_factor(1.0f);
            for (const auto& [key, item] : object.dictionaryValue()) {
                map.emplace(key, valueFromNSObject(item));
            }
            return Value(std::move(map));
        }
        case fnd::Object::Type::Array: {
            ValueVector vector;
            vector.reserve(object.arrayValue().size());
            for (const auto& item : object.arrayValue()) vector.push_back(valueFromNSObject(item));
            Value result;
            result = std::move(vector);
            return result;
        }
        // Other object types become a default Value, so the entry keeps its key or its place in
        // the array.
        default:
            return Value();
    }
}

fnd::Object FileUtilsApple::nsObjectFromValue(const Value& value) {
    switch (value.getType()) {
        // Bytes are widened to int and have no property-list type of their own, so
        // valueFromNSObject gives them back as INTEGER.
        case Value::Type::BYTE:
            return fnd::Object::integer(static_cast<int>(value.asByte()));
        case Value::Type::INTEGER:
            return fnd::Object::integer(value.asInt());
        case Value::Type::UNSIGNED:
            return fnd::Object::integer(value.asUnsignedInt());
        case Value::Type::FLOAT:
            return fnd::Object::realFromFloat(value.asFloat());
        case Value::Type::DOUBLE:
            return fnd::Object::real(value.asDouble());
        case Value::Type::BOOLEAN:
            return fnd::Object::boolean(value.asBool());
        case Value::Type::STRING:
            return fnd::Object::string(untilNul(value.asString()));
        case Value::Type::VECTOR: {
            fnd::Object::ArrayType array;
            array.reserve(value.asValueVector().size());
            for (const auto& item : value.asValueVector()) array.push_back(nsObjectFromValue(item));
            return fnd::Object::array(std::move(array));
        }
        case Value::Type::MAP: {
            fnd::Object::DictionaryType dictionary;
            for (const auto& [key, item] : value.asValueMap()) {
                // Keys that differ only after a NUL byte fall together here, and the one visited
                // last wins.
                dictionary.insert_or_assign(untilNul(key), nsObjectFromValue(item));
            }
            return fnd::Object::dictionary(std::move(dictionary));
        }
        default:
            return fnd::Object();
    }
}

ValueMap FileUtilsApple::getValueMapFromFile(const std::string& filename) const {
    const Data data = getInstance()->getDataFromFile(filename);
    // The size is passed on as an int, so larger data is refused before the cast could narrow it.
    if (data.isNull() || data.getSize() > INT32_MAX) return ValueMap();
    return getValueMapFromData(reinterpret_cast<const char*>(data.getBytes()),
                               static_cast<int>(data.getSize()));
}

ValueMap FileUtilsApple::getValueMapFromData(const char* filedata, int filesize) const {
    ValueMap result;
    result.max_load_factor(1.0f);
    // Must come before the cast to size_t, which would turn a negative size into a huge one.
    if (filedata == nullptr || filesize <= 0) return result;
    auto root = fnd::propertyListFromData(filedata, static_cast<size_t>(filesize));
    // Anything but a dictionary at the top reads as an empty map.
    if (!root || root->type() != fnd::Object::Type::Dictionary) return result;
    for (const auto& [key, item] : root->dictionaryValue()) {
        result.emplace(key, valueFromNSObject(item));
    }
    return result;
}

ValueVector FileUtilsApple::getValueVectorFromFile(const std::string& filename) const {
    ValueVector result;
    const std::string fullPath = fullPathForFilename(filename);
    if (fullPath.empty()) return result;
    auto root = fnd::propertyListFromFile(fullPath);
    if (!root || root->type() != fnd::Object::Type::Array) return result;
    result.reserve(root->arrayValue().size());
    for (const auto& item : root->arrayValue()) result.push_back(valueFromNSObject(item));
    return result;
}

// Goes through the map writer, so the caller's dict loses its NONE values here too.
bool FileUtilsApple::writeToFile(ValueMap& dict, const std::string& fullPath) const {
    return writeValueMapToFile(dict, fullPath);
}

// Works in place and depth first. erase() returns the next entry, so only the other branches
// advance the iterator. A nested map left with nothing stays as an empty map: {a: NONE, b: {c:
// NONE}} becomes {b: {}}.
void FileUtilsApple::compactValueMap(ValueMap& dict) const {
    for (auto it = dict.begin(); it != dict.end();) {
        switch (it->second.getType()) {
            case Value::Type::MAP:
                compactValueMap(it->second.asValueMap());
                ++it;
                break;
            case Value::Type::VECTOR:
                compactValueVector(it->second.asValueVector());
                ++it;
                break;
            case Value::Type::NONE:
                it = dict.erase(it);
                break;
            default:
                ++it;
        }
    }
}

// Removing an element shifts the later ones down, so indexes may change: [1, NONE, 3] becomes [1,
// 3].
void FileUtilsApple::compactValueVector(ValueVector& vector) const {
    for (auto it = vector.begin(); it != vector.end();) {
        switch (it->getType()) {
            case Value::Type::MAP:
                compactValueMap(it->asValueMap());
                ++it;
                break;
            case Value::Type::VECTOR:
                compactValueVector(it->asValueVector());
                ++it;
                break;
            case Value::Type::NONE:
                it = vector.erase(it);
                break;
            default:
                ++it;
        }
    }
}

// The plist writers belong to the base class but are written in terms of the
// platform's collections, so they live with the back end.
bool FileUtils::writeValueMapToFile(ValueMap& dict, const std::string& fullPath) const {
    // Runs before the conversion and the write, so the caller's map stays compacted even when the
    // write fails.
    compactValueMap(dict);
    fnd::Object::DictionaryType dictionary;
    for (const auto& [key, item] : dict) {
        dictionary.insert_or_assign(untilNul(key), FileUtilsApple::nsObjectFromValue(item));
    }
    return fnd::writePropertyListToFile(fnd::Object::dictionary(std::move(dictionary)), fullPath);
}

bool FileUtils::writeValueVectorToFile(const ValueVector& vecData,
                                       const std::string& fullPath) const {
    fnd::Object::ArrayType array;
    array.reserve(vecData.size());
    for (const auto& item : vecData) array.push_back(FileUtilsApple::nsObjectFromValue(item));
    return fnd::writePropertyListToFile(fnd::Object::array(std::move(array)), fullPath);
}

}  // namespace engine
