#pragma once

#include <optional>
#include <string>

#include "system/foundation/Object.h"

namespace fnd {

// The application bundle: a read-only directory of resources. The main
// bundle is the directory given to `setMainBundlePath` (the program's
// --bundle option), else $VELMORA_BUNDLE, else the sample bundle of the
// source tree.
class Bundle {
public:
    static Bundle mainBundle();
    // Chooses the main bundle for every later `mainBundle` call; an empty
    // path goes back to the default choice.
    static void setMainBundlePath(const std::string& directory);

    explicit Bundle(const std::string& directory);

    // The bundle's resource root, absolute, without a trailing "/".
    const std::string& resourcePath() const { return resourcePath_; }

    // The absolute path of the resource `name` (of any type; it may be a
    // file or a directory) inside `subdirectory` of the resources (the root
    // when empty), or empty when there is none.
    std::string pathForResource(const std::string& name, const std::string& subdirectory) const;

    // The value of `key` in the bundle's information dictionary: the
    // property list "Info.plist" at the resource root. Nothing when the file
    // or the key is missing, or the file is not a dictionary.
    std::optional<Object> objectForInfoDictionaryKey(const std::string& key) const;

    // The executable's name, as the bundle's information dictionary gives it.
    std::string executableName() const { return "velmora"; }

private:
    std::string resourcePath_;
};

}  // namespace fnd
