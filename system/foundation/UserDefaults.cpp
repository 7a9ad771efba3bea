/*
 * Keeps key-value pairs in memory and writes them all to one file after each change. The
 * constructor loads the file, lookups read values_ under mutex_, and setObject and
 * removeObjectForKey change values_, set dirty_ and call save() with the lock still held. Only a
 * successful write clears dirty_, so a failed one can be tried again later. The program-wide store
 * is guarded by a lock of its own, standardMutex.
 */
#include "system/foundation/UserDefaults.h"

#include <charconv>
#include <memory>

#include "system/foundation/Directories.h"
#include "system/foundation/FileManager.h"
#include "system/foundation/PropertyList.h"

namespace fnd {

namespace {

std::mutex standardMutex;
std::unique_ptr<UserDefaults> standardStore;

std::string numberText(const Object& number) {
    if (number.type() != Object::Type::Real) return std::to_string(number.longLongValue());
    char buffer[64];
    // to_chars gives the shortest text that reads back as the same double, such as 0.1, whatever
    // the locale.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, number.doubleValue());
    return std::string(buffer, result.ptr);
}

}  // namespace

UserDefaults& UserDefaults::standardUserDefaults() {
    std::lock_guard lock(standardMutex);
    if (!standardStore) {
        standardStore =
            std::make_unique<UserDefaults>(userDefaultsDirectory() + "/UserDefaults.plist");
    }
    return *standardStore;
}

void UserDefaults::resetStandardUserDefaults() {
    std::lock_guard lock(standardMutex);
    if (standardStore) standardStore->synchronize();
    // A reference returned earlier by standardUserDefaults is no longer valid after this.
    standardStore.reset();
}

UserDefaults::UserDefaults(std::string filePath) : filePath_(std::move(filePath)) {
    auto stored = propertyListFromFile(filePath_);
    if (stored && stored->type() == Object::Type::Dictionary) {
        values_ = std::move(stored->dictionaryValue());
    }
}

std::optional<Object> UserDefaults::objectForKey(const std::string& key) const {
    std::lock_guard lock(mutex_);
    const auto found = values_.find(key);
    if (found == values_.end()) return std::nullopt;
    return found->second;
}

std::optional<std::string> UserDefaults::stringForKey(const std::string& key) const {
    const auto value = objectForKey(key);
    if (!value) return std::nullopt;
    if (value->type() == Object::Type::String) return value->stringValue();
    if (value->isNumber()) return numberText(*value);
    return std::nullopt;
}

std::optional<Object::Bytes> UserDefaults::dataForKey(const std::string& key) const {
    const auto value = objectForKey(key);
    if (!value || value->type() != Object::Type::Data) return std::nullopt;
    return value->dataValue();
}

bool UserDefaults::setObject(const Object& value, const std::string& key) {
    // This comes before the lock because removeObjectForKey takes the same mutex, which is not
    // recursive.
    if (value.isNull()) return removeObjectForKey(key);
    if (!isValidUTF8(key) || !isPropertyListObject(value)) return false;
    std::lock_guard lock(mutex_);
    values_.insert_or_assign(key, value);
    dirty_ = true;
    return save();
}

bool UserDefaults::removeObjectForKey(const std::string& key) {
    std::lock_guard lock(mutex_);
    // With nothing to remove no save is tried, but an earlier unsaved change still gives false.
    if (values_.erase(key) == 0) return !dirty_;
    dirty_ = true;
    return save();
}

bool UserDefaults::synchronize() {
    std::lock_guard lock(mutex_);
    return !dirty_ || save();
}

bool UserDefaults::save() {
    const auto slash = filePath_.find_last_of('/');
    // A bare file name, or a file directly in the root, has no directory to create.
    if (slash != std::string::npos && slash > 0) {
        FileManager::defaultManager().createDirectoryAtPath(filePath_.substr(0, slash), true);
    }
    if (writePropertyListToFile(Object::dictionary(values_), filePath_)) dirty_ = false;
    return !dirty_;
}

}  // namespace fnd
