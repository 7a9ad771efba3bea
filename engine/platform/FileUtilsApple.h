#pragma once

#include <memory>

#include "engine/platform/FileUtils.h"
#include "system/foundation/Bundle.h"
#include "system/foundation/Object.h"

namespace engine {

// The platform back end of the file utilities: shipped files are looked up in
// the application bundle, written files go to the per-user writable
// directory, and property lists are converted to and from values.
class FileUtilsApple : public FileUtils {
public:
    FileUtilsApple();
    ~FileUtilsApple() override;

    std::string getWritablePath() const override;
    ValueMap getValueMapFromFile(const std::string& filename) const override;
    ValueMap getValueMapFromData(const char* filedata, int filesize) const override;
    bool writeToFile(ValueMap& dict, const std::string& fullPath) const override;
    ValueVector getValueVectorFromFile(const std::string& filename) const override;
    bool createDirectory(const std::string& path) const override;
    bool removeDirectory(const std::string& path) const override;

    // The two mappings between property-list objects and values.
    static Value valueFromNSObject(const fnd::Object& object);
    static fnd::Object nsObjectFromValue(const Value& value);

    // The base class's overloads that take a callback stay visible.
    using FileUtils::createDirectory;
    using FileUtils::removeDirectory;

protected:
    bool checkFileExists(const std::string& path) const override;
    std::string probeDirectoryPath(const std::string& dirPath,
                                   const std::string& resolutionDirectory,
                                   const std::string& searchPath) const override;
    std::string probeFileInDirectory(const std::string& directory,
                                     const std::string& filename) const override;
    void compactValueMap(ValueMap& dict) const override;
    void compactValueVector(ValueVector& vector) const override;

private:
    friend class FileUtils;
    std::unique_ptr<fnd::Bundle> bundle_;
};

}  // namespace engine
