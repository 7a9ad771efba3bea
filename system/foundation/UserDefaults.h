#pragma once

#include <mutex>
#include <optional>
#include <string>

#include "system/foundation/Object.h"

namespace fnd {

// A persistent key-value store of property-list objects, the counterpart of
// Foundation's standard user defaults. Its contents live in one XML property
// list that is rewritten (atomically) after every change, so they outlast the
// process even when `synchronize` is never called.
class UserDefaults {
public:
    // The program's store, in UserDefaults.plist of userDefaultsDirectory().
    static UserDefaults& standardUserDefaults();
    // Saves and forgets the program's store; the next standardUserDefaults
    // reads its file again, as a new process would.
    static void resetStandardUserDefaults();

    // A store kept in the given file; what the file holds is loaded now (a
    // missing or unreadable file gives an empty store).
    explicit UserDefaults(std::string filePath);

    std::optional<Object> objectForKey(const std::string& key) const;
    // A string value, or the text of a number; nothing for any other type.
    std::optional<std::string> stringForKey(const std::string& key) const;
    // A data value; nothing for any other type.
    std::optional<Object::Bytes> dataForKey(const std::string& key) const;

    // Stores the value (the null object removes the key). False, storing
    // nothing, when the key or the value cannot go into a property list
    // (isPropertyListObject); false also when the change could not be saved; it is kept
    // in memory and saved again by the next change or `synchronize`.
    bool setObject(const Object& value, const std::string& key);
    bool removeObjectForKey(const std::string& key);

    // Saves what has not been saved yet; true when the file is up to date.
    bool synchronize();

    const std::string& filePath() const { return filePath_; }

private:
    bool save();  // with mutex_ held

    mutable std::mutex mutex_;
    std::string filePath_;
    Object::DictionaryType values_;
    bool dirty_ = false;
};

}  // namespace fnd
