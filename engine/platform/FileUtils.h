#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/base/Data.h"
#include "engine/base/Value.h"
#include "engine/platform/FileTaskHooks.h"

namespace engine {

// A destination for a file's bytes: made exactly `size` bytes long, then
// filled through `buffer()`.
class ResizableBuffer {
public:
    virtual ~ResizableBuffer() = default;
    virtual void resize(size_t size) = 0;
    virtual void* buffer() const = 0;
};

template <typename T>
class ResizableBufferAdapter;

template <>
class ResizableBufferAdapter<std::string> : public ResizableBuffer {
public:
    explicit ResizableBufferAdapter(std::string* string) : string_(string) {}
    void resize(size_t size) override { string_->resize(size); }
    void* buffer() const override { return string_->empty() ? nullptr : string_->data(); }

private:
    std::string* string_;
};

template <>
class ResizableBufferAdapter<Data> : public ResizableBuffer {
public:
    explicit ResizableBufferAdapter(Data* data) : data_(data) {}
    // When the block cannot be grown the Data is left empty, so that nothing
    // is read into a buffer smaller than asked for.
    void resize(size_t size) override;
    void* buffer() const override { return data_->getBytes(); }

private:
    Data* data_;
};

// The one service through which the engine and the game find, read and write
// files: an ordered list of search paths, each tried with an ordered list of
// resolution directories, with every answer cached; whole-file reads and
// writes; property lists as value maps and vectors; file-system operations;
// and off-thread forms of the slow operations whose callbacks come back on
// the main thread.
//
// Writes of whole files (text, data, property lists) are atomic: the new
// contents go to a temporary file in the same directory that is synced and
// renamed over the old one, so a failed write leaves the old file as it was.
class FileUtils {
public:
    enum class Status {
        OK = 0,
        NotFound = 1,        // empty name, or it does not resolve
        OpenFailed = 2,      // the file could not be opened
        ReadFailed = 3,      // it could not be examined, or came up short
        NotRegularFile = 7,  // it exists but is not a regular file
    };

    // The singleton (a FileUtilsApple), made on first use.
    static FileUtils* getInstance();
    static void destroyInstance();

    virtual ~FileUtils();

    // Search state and path resolution.
    virtual void clearPathCaches();
    virtual std::string fullPathForFilename(const std::string& filename) const;
    virtual std::string fullPathForDirectory(const std::string& dirPath) const;
    virtual void loadFilenameLookupFile(const std::string& filename);
    virtual void setFilenameLookup(const ValueMap& filenameLookupDict);
    virtual std::string pathBesideFile(const std::string& filename,
                                       const std::string& relativeFile) const;
    virtual void setResolutionDirectories(const std::vector<std::string>& directories);
    virtual void addResolutionDirectory(const std::string& directory, bool front = false);
    virtual std::vector<std::string> getResolutionDirectories() const;
    virtual void setSearchPaths(const std::vector<std::string>& searchPaths);
    void addSearchPath(const std::string& path, bool front = false);
    virtual std::vector<std::string> getSearchPaths() const;
    virtual std::vector<std::string> getSearchPathsAsGiven() const;
    virtual std::string getWritablePath() const = 0;
    // A copy of the cache of resolved names (name -> full path).
    std::unordered_map<std::string, std::string> getFullPathCache() const {
        std::lock_guard lock(mutex_);
        return fullPathCache_;
    }
    virtual void setWritablePath(const std::string& writablePath);
    virtual void setMissingFileNotify(bool notify);
    virtual bool isMissingFileNotify() const;
    virtual std::string getMappedFilename(const std::string& filename) const;
    virtual bool isAbsolutePath(const std::string& path) const;

    // Reading.
    virtual std::string getStringFromFile(const std::string& filename) const;
    virtual void getStringFromFile(const std::string& path,
                                   std::function<void(std::string)> callback) const;
    virtual Data getDataFromFile(const std::string& filename) const;
    virtual void getDataFromFile(const std::string& filename,
                                 std::function<void(Data)> callback) const;
    virtual Status readFileContents(const std::string& filename, ResizableBuffer& buffer) const;
    // One member of a zip archive in a block from malloc, which the caller
    // frees; null (and a size of 0) when it cannot be read whole.
    virtual unsigned char* readFileFromZip(const std::string& zipFilePath,
                                           const std::string& filename, ssize_t* size) const;

    // Property lists. Only the platform back end reads and writes them; the
    // base versions answer empty and false.
    virtual ValueMap getValueMapFromFile(const std::string& filename) const;
    virtual ValueMap getValueMapFromData(const char* filedata, int filesize) const;
    virtual ValueVector getValueVectorFromFile(const std::string& filename) const;
    virtual bool writeToFile(ValueMap& dict, const std::string& fullPath) const;
    // Drops every NONE value from the caller's map (nested ones too) before
    // writing.
    virtual bool writeValueMapToFile(ValueMap& dict, const std::string& fullPath) const;
    virtual void writeValueMapToFile(ValueMap dict, const std::string& fullPath,
                                     std::function<void(bool)> callback) const;
    virtual bool writeValueVectorToFile(const ValueVector& vecData,
                                        const std::string& fullPath) const;
    virtual void writeValueVectorToFile(ValueVector vecData, const std::string& fullPath,
                                        std::function<void(bool)> callback) const;

    // Writing raw contents.
    virtual bool writeStringToFile(const std::string& dataStr, const std::string& fullPath) const;
    virtual void writeStringToFile(std::string dataStr, const std::string& fullPath,
                                   std::function<void(bool)> callback) const;
    virtual bool writeDataToFile(const Data& data, const std::string& fullPath) const;
    virtual void writeDataToFile(Data data, const std::string& fullPath,
                                 std::function<void(bool)> callback) const;

    // File-system operations.
    virtual std::string getPathForFOpen(const std::string& filenameUtf8) const;
    virtual bool isFileExist(const std::string& filename) const;
    virtual void isFileExist(const std::string& filename, std::function<void(bool)> callback) const;
    virtual std::string getFileExtension(const std::string& filePath) const;
    virtual bool isDirectoryExist(const std::string& dirPath) const;
    virtual void isDirectoryExist(const std::string& fullPath,
                                  std::function<void(bool)> callback) const;
    virtual bool createDirectory(const std::string& dirPath) const;
    virtual void createDirectory(const std::string& dirPath,
                                 std::function<void(bool)> callback) const;
    virtual bool removeDirectory(const std::string& dirPath) const;
    virtual void removeDirectory(const std::string& dirPath,
                                 std::function<void(bool)> callback) const;
    virtual bool removeFile(const std::string& filepath) const;
    virtual void removeFile(const std::string& filepath, std::function<void(bool)> callback) const;
    virtual bool renameFile(const std::string& path, const std::string& oldname,
                            const std::string& name) const;
    virtual void renameFile(const std::string& path, const std::string& oldname,
                            const std::string& name, std::function<void(bool)> callback) const;
    virtual bool renameFile(const std::string& oldfullpath, const std::string& newfullpath) const;
    virtual void renameFile(const std::string& oldfullpath, const std::string& newfullpath,
                            std::function<void(bool)> callback) const;
    virtual int64_t getFileSize(const std::string& filepath) const;
    virtual void getFileSize(const std::string& filepath,
                             std::function<void(int64_t)> callback) const;
    virtual std::vector<std::string> listFiles(const std::string& dirPath) const;
    virtual void listFilesAsync(const std::string& dirPath,
                                std::function<void(std::vector<std::string>)> callback) const;
    virtual void listFilesRecursively(const std::string& dirPath,
                                      std::vector<std::string>* files) const;
    virtual void listFilesRecursivelyAsync(
        const std::string& dirPath, std::function<void(std::vector<std::string>)> callback) const;

    // Runs `action(args...)` on the file-task worker and hands its result to
    // `callback` on the main thread (see FileTaskHooks.h). The arguments are
    // moved into the task, so the caller's objects are never touched there.
    template <typename Result, typename Action, typename... Args>
    static void performOperationOffthread(Action&& action, std::function<void(Result)> callback,
                                          Args&&... args);

protected:
    FileUtils();

    virtual bool init();
    virtual bool checkFileExists(const std::string& fullPath) const = 0;
    virtual bool checkDirectoryExists(const std::string& dirPath) const;
    virtual std::string probeFilePath(const std::string& filename,
                                      const std::string& resolutionDirectory,
                                      const std::string& searchPath) const;
    virtual std::string probeDirectoryPath(const std::string& dirPath,
                                           const std::string& resolutionDirectory,
                                           const std::string& searchPath) const;
    virtual std::string probeFileInDirectory(const std::string& directory,
                                             const std::string& filename) const;
    virtual void compactValueMap(ValueMap& dict) const;
    virtual void compactValueVector(ValueVector& vector) const;

    mutable std::recursive_mutex mutex_;
    ValueMap filenameLookupDict_;
    std::vector<std::string> resolutionDirectories_;
    std::vector<std::string> searchPaths_;
    std::vector<std::string> searchPathsAsGiven_;
    std::string defaultResRootPath_;
    mutable std::unordered_map<std::string, std::string> fullPathCache_;
    mutable std::unordered_map<std::string, std::string> fullPathCacheDir_;
    std::string writablePath_;

    static FileUtils* s_sharedFileUtils;
    static bool s_popupNotify;
};

template <typename Result, typename Action, typename... Args>
void FileUtils::performOperationOffthread(Action&& action, std::function<void(Result)> callback,
                                          Args&&... args) {
    runFileTask([action = std::forward<Action>(action), callback = std::move(callback),
                 ... args = std::forward<Args>(args)]() mutable {
        Result result = action(args...);
        // An operation asked for without a callback still runs; its result is
        // dropped rather than called into an empty function.
        if (!callback) return;
        postToMainThread([callback, result = std::move(result)]() { callback(result); });
    });
}

}  // namespace engine
