/*
 * Resolves file names to full paths and reads, writes, lists and removes what they name. A
 * relative name goes through the lookup table and is then tried under each search path and
 * resolution directory in order; the first hit is cached under the name as asked for. Lookups and
 * the setters behind them share one mutex, which a thread takes again when one locked method calls
 * another, so it must be recursive. The callback forms at the end wrap the blocking ones and reach
 * the shared instance through getInstance() when they run.
 */
#include "engine/platform/FileUtils.h"

#include <dirent.h>
#include <errno.h>
#include <ftw.h>
#include <minizip/unzip.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "engine/base/Log.h"
#include "system/foundation/AtomicFile.h"

namespace engine {

FileUtils* FileUtils::s_sharedFileUtils = nullptr;
bool FileUtils::s_popupNotify = true;

namespace {

bool endsWithSlash(const std::string& s) {
    return !s.empty() && s.back() == '/';
}

// Reads one directory, entry by entry, giving each entry's full path and kind.
class DirectoryReader {
public:
    struct Entry {
        std::string path;
        std::string name;
        bool isDirectory = false;
        bool isRegularFile = false;
    };

    ~DirectoryReader() { close(); }

    // Opens the directory and fetches its first entry, so hasNext() is already right when this
    // returns true. On failure errno tells the reason.
    bool open(const std::string& path) {
        if (path.empty()) {
            errno = EINVAL;
            return false;
        }
        if (path.size() >= kPathMax) {
            errno = ENAMETOOLONG;
            return false;
        }
        // Trailing separators are trimmed so that read() can join with a single slash:
        // "/data/img//" becomes "/data/img" and gives "/data/img/a.png". The size test keeps a
        // lone "/" from becoming empty.
        path_ = path;
        while (path_.size() > 1 && (path_.back() == '/' || path_.back() == '\\')) path_.pop_back();
        dir_ = ::opendir(path.c_str());
        if (dir_ == nullptr) return false;
        advance();
        return true;
    }

    bool hasNext() const { return hasNext_; }

    // Fills in the current entry without moving on. Call it only while hasNext() is true, since it
    // uses the directory record without a null test.
    bool read(Entry& entry) const {
        const size_t nameLength = std::strlen(raw_->d_name);
        if (nameLength >= 256 || path_.size() + 1 + nameLength >= kPathMax) {
            errno = ENAMETOOLONG;
            return false;
        }
        entry.name = raw_->d_name;
        entry.path = path_ + "/" + entry.name;
        struct stat info {};
        // stat follows symbolic links, so a link to a directory is reported as a directory.
        if (::stat(entry.path.c_str(), &info) != 0) return false;
        entry.isDirectory = S_ISDIR(info.st_mode);
        entry.isRegularFile = S_ISREG(info.st_mode);
        return true;
    }

    bool next() {
        if (!hasNext_) {
            errno = ENOENT;
            return false;
        }
        advance();
        return true;
    }

    // Leaves the reader empty, so the destructor may run after an explicit close without closing
    // the stream twice.
    void close() {
        if (dir_ != nullptr) ::closedir(dir_);
        dir_ = nullptr;
        raw_ = nullptr;
        hasNext_ = false;
    }

private:
    static constexpr size_t kPathMax = 4096;

    void advance() {
        // The record belongs to the directory stream and lasts only until the next readdir or
        // closedir, so read() copies the name out of it. A null record counts as the end.
        raw_ = ::readdir(dir_);
        hasNext_ = raw_ != nullptr;
    }

    std::string path_;
    DIR* dir_ = nullptr;
    dirent* raw_ = nullptr;
    bool hasNext_ = false;
};

// Callback for nftw in removeDirectory. A result other than 0 stops the walk, and nftw then
// returns that result, so one entry that cannot be removed makes the whole removal fail.
int removeEntry(const char* path, const struct stat*, int, FTW*) {
    if (::remove(path) != 0) {
        std::fprintf(stderr, "Fail to remove: %s\n", path);
        return -1;
    }
    return 0;
}

}  // namespace

void ResizableBufferAdapter<Data>::resize(size_t size) {
    // A block of the right size is kept. Size 0 needs no bytes, so a null pointer passes there;
    // for other sizes a null pointer goes on to be allocated.
    if (static_cast<size_t>(data_->getSize()) == size && (size == 0 || data_->getBytes())) return;
    // realloc of size 0 may free; keep at least one byte so the block stays ours.
    void* grown = std::realloc(data_->getBytes(), size > 0 ? size : 1);
    // A failed realloc leaves the old block allocated, so it is freed here and the Data is
    // emptied. readFileContents finds the null buffer and reports ReadFailed.
    if (grown == nullptr) {
        std::free(data_->getBytes());
        data_->fastSet(nullptr, 0);
        return;
    }
    data_->fastSet(static_cast<unsigned char*>(grown), static_cast<int64_t>(size));
}

// ---------------------------------------------------------------------------
// Singleton and search state

FileUtils::FileUtils() {
    filenameLookupDict_.max_load_factor(1.0f);
    fullPathCache_.max_load_factor(1.0f);
    fullPathCacheDir_.max_load_factor(1.0f);
}

FileUtils::~FileUtils() = default;

void FileUtils::destroyInstance() {
    delete s_sharedFileUtils;
    s_sharedFileUtils = nullptr;
}

// Gives both lists one entry to start with. With either list empty, the nested lookup loops would
// try nothing and no relative name would be found. The default root has to be set before this
// runs.
bool FileUtils::init() {
    searchPaths_.push_back(defaultResRootPath_);
    resolutionDirectories_.push_back("");
    return true;
}

void FileUtils::clearPathCaches() {
    std::lock_guard lock(mutex_);
    fullPathCache_.clear();
    fullPathCacheDir_.clear();
}

// Absolute paths come back unchecked, so a result that is not empty proves existence only for a
// relative name, and only at the time it was first found.
std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    std::lock_guard lock(mutex_);
    if (filename.empty()) return "";
    if (isAbsolutePath(filename)) return filename;

    if (const auto cached = fullPathCache_.find(filename); cached != fullPathCache_.end()) {
        return cached->second;
    }
    // Mapping happens after the cache test, so the cache key is the unmapped name and a hit costs
    // no table lookup.
    const std::string mapped = getMappedFilename(filename);
    // The search path is the outer loop, so an earlier search path wins with any of its resolution
    // directories before a later one is tried.
    for (const auto& searchPath : searchPaths_) {
        for (const auto& resolution : resolutionDirectories_) {
            std::string fullPath = probeFilePath(mapped, resolution, searchPath);
            if (!fullPath.empty()) {
                // Only hits are stored. A name that was missing is probed again on the next call,
                // so a file created in the meantime is found.
                fullPathCache_.emplace(filename, fullPath);
                return fullPath;
            }
        }
    }
    (void)isMissingFileNotify();
    return "";
}

std::string FileUtils::fullPathForDirectory(const std::string& dirPath) const {
    std::lock_guard lock(mutex_);
    if (dirPath.empty()) return "";
    if (isAbsolutePath(dirPath)) return dirPath;

    if (const auto cached = fullPathCacheDir_.find(dirPath); cached != fullPathCacheDir_.end()) {
        return cached->second;
    }
    std::string withSlash = dirPath;
    // The slash is added before the mapping, so a directory key in the lookup table matches only
    // if it ends in a slash. The cache still uses dirPath as given, so "ui" and "ui/" get separate
    // entries.
    if (!endsWithSlash(withSlash)) withSlash += '/';
    const std::string mapped = getMappedFilename(withSlash);
    for (const auto& searchPath : searchPaths_) {
        for (const auto& resolution : resolutionDirectories_) {
            std::string fullPath = probeDirectoryPath(mapped, resolution, searchPath);
            // probeDirectoryPath only joins strings, unlike probeFilePath, so the test on disk is
            // made here.
            if (!fullPath.empty() && checkDirectoryExists(fullPath)) {
                fullPathCacheDir_.emplace(dirPath, fullPath);
                return fullPath;
            }
        }
    }
    (void)isMissingFileNotify();
    return "";
}

// Puts the resolution directory between the folder and the file name: "ui/icon.png" with "hd/"
// under "/res/" is tried as "/res/ui/hd/icon.png".
std::string FileUtils::probeFilePath(const std::string& filename,
                                     const std::string& resolutionDirectory,
                                     const std::string& searchPath) const {
    const auto slash = filename.find_last_of('/');
    std::string folder;
    std::string file = filename;
    if (slash != std::string::npos) {
        folder = filename.substr(0, slash + 1);
        file = filename.substr(slash + 1);
    }
    return probeFileInDirectory(searchPath + folder + resolutionDirectory, file);
}

// Here the resolution directory comes before the whole directory path: "ui/" with "hd/" under
// "/res/" gives "/res/hd/ui/", not "/res/ui/hd/".
std::string FileUtils::probeDirectoryPath(const std::string& dirPath,
                                          const std::string& resolutionDirectory,
                                          const std::string& searchPath) const {
    return searchPath + resolutionDirectory + dirPath;
}

// Adds a slash where the directory lacks one and answers the joined path, or an empty string when
// checkFileExists refuses it.
std::string FileUtils::probeFileInDirectory(const std::string& directory,
                                            const std::string& filename) const {
    std::string path = directory;
    if (!path.empty() && !endsWithSlash(path)) path += '/';
    path += filename;
    return checkFileExists(path) ? path : "";
}

// Maps once: the result is not looked up again, and a name without an entry comes back unchanged.
std::string FileUtils::getMappedFilename(const std::string& filename) const {
    std::lock_guard lock(mutex_);
    const auto found = filenameLookupDict_.find(filename);
    return found == filenameLookupDict_.end() ? filename : found->second.asString();
}

void FileUtils::setFilenameLookup(const ValueMap& filenameLookupDict) {
    std::lock_guard lock(mutex_);
    // Cached paths were found through the old table, so they must go when the table changes.
    fullPathCache_.clear();
    fullPathCacheDir_.clear();
    // Nothing is copied when the caller passes the member itself.
    if (&filenameLookupDict != &filenameLookupDict_) {
        filenameLookupDict_ = filenameLookupDict;
        filenameLookupDict_.max_load_factor(filenameLookupDict.max_load_factor());
    }
}

void FileUtils::loadFilenameLookupFile(const std::string& filename) {
    const std::string fullPath = fullPathForFilename(filename);
    if (fullPath.empty()) return;
    // Parsing goes through the shared instance, because the property-list readers in this class
    // answer an empty map. With an empty map the current table stays as it is.
    ValueMap dict = getInstance()->getValueMapFromFile(fullPath);
    if (dict.empty()) return;
    // A file without a "metadata" map or a "filenames" map is not a lookup
    // file and is ignored.
    const auto metadata = dict.find("metadata");
    if (metadata == dict.end() || metadata->second.getType() != Value::Type::MAP) return;
    const auto& meta = metadata->second.asValueMap();
    const auto version = meta.find("version");
    // Only version 1 is accepted; anything else leaves the current table in place.
    if (version == meta.end() || version->second.asInt() != 1) return;
    const auto filenames = dict.find("filenames");
    if (filenames == dict.end() || filenames->second.getType() != Value::Type::MAP) return;
    setFilenameLookup(filenames->second.asValueMap());
}

// Takes the folder of relativeFile, slash included, and puts the mapped name behind it: "main.png"
// beside "fonts/main.fnt" gives "fonts/main.png". The disk is not consulted, and without a slash
// the mapped name stands alone.
std::string FileUtils::pathBesideFile(const std::string& filename,
                                      const std::string& relativeFile) const {
    const auto slash = relativeFile.find_last_of('/');
    const std::string folder =
        slash == std::string::npos ? std::string() : relativeFile.substr(0, slash + 1);
    return folder + getMappedFilename(filename);
}

void FileUtils::setResolutionDirectories(const std::vector<std::string>& directories) {
    std::lock_guard lock(mutex_);
    // The stored list is the prepared one, so only an already prepared list counts as unchanged:
    // {"hd/", ""} can match, while {"hd"} is always worked through again.
    if (directories == resolutionDirectories_) return;
    fullPathCache_.clear();
    fullPathCacheDir_.clear();
    resolutionDirectories_.clear();
    bool sawEmpty = false;
    for (const auto& directory : directories) {
        if (directory.empty()) {
            sawEmpty = true;
            resolutionDirectories_.push_back(directory);
        } else {
            resolutionDirectories_.push_back(endsWithSlash(directory) ? directory
                                                                      : directory + "/");
        }
    }
    // The empty entry stands for files outside any resolution directory. When the caller leaves it
    // out it goes last, as the fallback; when given, it keeps its place.
    if (!sawEmpty) resolutionDirectories_.push_back("");
}

void FileUtils::addResolutionDirectory(const std::string& directory, bool front) {
    std::lock_guard lock(mutex_);
    std::string prepared = directory;
    if (!prepared.empty() && !endsWithSlash(prepared)) prepared += '/';
    if (front) {
        resolutionDirectories_.insert(resolutionDirectories_.begin(), prepared);
    } else {
        resolutionDirectories_.push_back(prepared);
    }
}

std::vector<std::string> FileUtils::getResolutionDirectories() const {
    std::lock_guard lock(mutex_);
    return resolutionDirectories_;
}

void FileUtils::setSearchPaths(const std::vector<std::string>& searchPaths) {
    std::lock_guard lock(mutex_);
    // The unprepared paths are kept too, for getSearchPathsAsGiven(). Passing that member itself
    // skips the copy and just rebuilds searchPaths_ from it.
    if (&searchPaths != &searchPathsAsGiven_) searchPathsAsGiven_ = searchPaths;
    fullPathCache_.clear();
    fullPathCacheDir_.clear();
    searchPaths_.clear();
    bool sawRoot = false;
    for (const auto& path : searchPathsAsGiven_) {
        // Relative paths are placed under the default root. With the root "/app/res/", {"dlc",
        // "/tmp/x"} becomes {"/app/res/dlc/", "/tmp/x/", "/app/res/"}.
        const std::string prefix = isAbsolutePath(path) ? "" : defaultResRootPath_;
        std::string prepared = prefix + path;
        if (!prepared.empty() && !endsWithSlash(prepared)) prepared += '/';
        if (path == defaultResRootPath_) sawRoot = true;
        searchPaths_.push_back(prepared);
    }
    // Keeps the default root reachable when the caller did not list it; being last, it gives way
    // to the caller's paths.
    if (!sawRoot) searchPaths_.push_back(defaultResRootPath_);
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    std::lock_guard lock(mutex_);
    const std::string prefix = isAbsolutePath(path) ? "" : defaultResRootPath_;
    std::string prepared = prefix + path;
    if (!prepared.empty() && !endsWithSlash(prepared)) prepared += '/';
    if (front) {
        // Both lists grow at the same end, so the given paths and the prepared ones stay in the
        // same order.
        searchPathsAsGiven_.insert(searchPathsAsGiven_.begin(), path);
        searchPaths_.insert(searchPaths_.begin(), prepared);
    } else {
        searchPathsAsGiven_.push_back(path);
        searchPaths_.push_back(prepared);
    }
}

std::vector<std::string> FileUtils::getSearchPaths() const {
    std::lock_guard lock(mutex_);
    return searchPaths_;
}

std::vector<std::string> FileUtils::getSearchPathsAsGiven() const {
    std::lock_guard lock(mutex_);
    return searchPathsAsGiven_;
}

void FileUtils::setWritablePath(const std::string& writablePath) {
    std::lock_guard lock(mutex_);
    writablePath_ = writablePath;
}

void FileUtils::setMissingFileNotify(bool notify) {
    s_popupNotify = notify;
}

bool FileUtils::isMissingFileNotify() const {
    return s_popupNotify;
}

bool FileUtils::isAbsolutePath(const std::string& path) const {
    return !path.empty() && path[0] == '/';
}

// ---------------------------------------------------------------------------
// Reading

FileUtils::Status FileUtils::readFileContents(const std::string& filename,
                                              ResizableBuffer& buffer) const {
    // Resolves the name, sizes the buffer from stat and reads the file in one go. The buffer is
    // touched only after the file has been opened, so the earlier failures leave its content
    // alone.
    if (filename.empty()) return Status::NotFound;
    const std::string fullPath = fullPathForFilename(filename);
    if (fullPath.empty()) return Status::NotFound;
    const std::string path = getPathForFOpen(fullPath);

    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return Status::ReadFailed;
    if ((info.st_mode & S_IFREG) == 0) return Status::NotRegularFile;

    FILE* fp = std::fopen(path.c_str(), "rb");
    if (fp == nullptr) return Status::OpenFailed;

    const size_t size = static_cast<size_t>(info.st_size);
    try {
        // Adapters fail in two ways: a string throws when it cannot grow, while the Data adapter
        // leaves a null block. Both are caught before fread, and both close the file first.
        buffer.resize(size);
    } catch (const std::exception&) {  // no memory for a file this size
        std::fclose(fp);
        return Status::ReadFailed;
    }
    void* bytes = buffer.buffer();
    if (size > 0 && bytes == nullptr) {
        // The buffer could not be grown; nothing may be read into it.
        std::fclose(fp);
        return Status::ReadFailed;
    }
    const size_t read = size > 0 ? std::fread(bytes, 1, size, fp) : 0;
    std::fclose(fp);
    if (read < size) {
        // After a short read the buffer is cut to the bytes that arrived, so it holds no filler,
        // though the status still reports failure.
        buffer.resize(read);
        return Status::ReadFailed;
    }
    return Status::OK;
}

std::string FileUtils::getStringFromFile(const std::string& filename) const {
    std::string text;
    ResizableBufferAdapter<std::string> buffer(&text);
    // The status is dropped: a missing file gives an empty string, and a short read gives the part
    // that was read.
    readFileContents(filename, buffer);
    return text;
}

Data FileUtils::getDataFromFile(const std::string& filename) const {
    Data data;
    ResizableBufferAdapter<Data> buffer(&data);
    // As with the string form, an empty Data does not tell a missing file from an empty one.
    readFileContents(filename, buffer);
    return data;
}

namespace {

// Deflate cannot expand one stored byte into more than 1032.
constexpr uint64_t kMaxDeflateRatio = 1032;
constexpr size_t kZipFirstChunk = 64 * 1024;

// The member's declared sizes, checked against each other and against the
// archive before anything is allocated for them.
bool plausibleZipMember(const unz_file_info& info, uint64_t archiveSize) {
    if (info.compressed_size > archiveSize) return false;
    // A stored member is not compressed, so its two sizes must be equal.
    if (info.compression_method == 0) return info.uncompressed_size == info.compressed_size;
    // Dividing avoids the overflow a product could have. With 10 compressed bytes, 11351 declared
    // bytes pass (11351 / 1032 is 10) and 11352 do not (11).
    return info.uncompressed_size / kMaxDeflateRatio <= info.compressed_size;
}

// Reads exactly `expected` bytes of the open member into a buffer that grows
// as the bytes arrive, so a size that lies costs no more than the truth.
unsigned char* readZipMember(unzFile archive, size_t expected) {
    // Starts with at most 64 KiB and with at least 1 byte, so an empty member still gives a block
    // that is not null and can be told from a failure.
    size_t capacity = std::min(std::max<size_t>(expected, 1), kZipFirstChunk);
    auto* buffer = static_cast<unsigned char*>(std::malloc(capacity));
    size_t got = 0;
    while (buffer != nullptr && got < expected) {
        if (got == capacity) {
            // Doubles until the rest fits, then takes the exact size. For 200000 bytes the
            // capacity goes 65536, 131072, 200000. Comparing the remainder instead of doubling
            // first also keeps the sum from overflowing.
            capacity = expected - capacity > capacity ? capacity * 2 : expected;
            auto* grown = static_cast<unsigned char*>(std::realloc(buffer, capacity));
            // The old block is still valid after a failed realloc; the loop ends with too few
            // bytes and the check below frees it.
            if (grown == nullptr) break;
            buffer = grown;
        }
        // One call is limited to 1 GiB because the length is passed as unsigned and the count
        // comes back as int.
        const size_t want = std::min<size_t>(capacity - got, 1u << 30);
        const int read = unzReadCurrentFile(archive, buffer + got, static_cast<unsigned>(want));
        if (read <= 0) break;
        got += static_cast<size_t>(read);
    }
    if (buffer != nullptr && got != expected) {
        std::free(buffer);
        return nullptr;
    }
    return buffer;
}

}  // namespace

// Answers a malloc block that the caller must release with free, or null on failure. *size is set
// to 0 at the start and gets the real length only on success, so it agrees with the result on
// every path.
unsigned char* FileUtils::readFileFromZip(const std::string& zipFilePath,
                                          const std::string& filename, ssize_t* size) const {
    if (size != nullptr) *size = 0;
    if (zipFilePath.empty()) return nullptr;
    const std::string path = getPathForFOpen(zipFilePath);
    unzFile archive = unzOpen(path.c_str());
    if (archive == nullptr) return nullptr;

    unsigned char* buffer = nullptr;
    char memberName[260];
    unz_file_info info{};
    if (unzLocateFile(archive, filename.c_str(), 0) == UNZ_OK &&
        unzGetCurrentFileInfo(archive, &info, memberName, sizeof memberName, nullptr, 0, nullptr,
                              0) == UNZ_OK) {
        struct stat status {};
        // If stat fails the archive counts as 0 bytes long, so a member with any compressed data
        // is refused.
        const uint64_t archiveSize =
            ::stat(path.c_str(), &status) == 0 ? static_cast<uint64_t>(status.st_size) : 0;
        if (!plausibleZipMember(info, archiveSize)) {
            log("FileUtils: member '%s' of '%s' declares sizes the archive cannot hold",
                filename.c_str(), zipFilePath.c_str());
        } else if (unzOpenCurrentFile(archive) == UNZ_OK) {
            const auto expected = static_cast<size_t>(info.uncompressed_size);
            buffer = readZipMember(archive, expected);
            // Closing checks the member's CRC once everything was read. A
            // member that comes up short or fails its check is not handed
            // out: part of the block would be bytes that were never read.
            const int closed = unzCloseCurrentFile(archive);
            if (buffer != nullptr && closed != UNZ_OK) {
                std::free(buffer);
                buffer = nullptr;
            }
            if (buffer != nullptr && size != nullptr) *size = static_cast<ssize_t>(expected);
        }
    }
    unzClose(archive);
    return buffer;
}

// ---------------------------------------------------------------------------
// Property lists: only the platform back end reads and writes them.

ValueMap FileUtils::getValueMapFromFile(const std::string&) const {
    // An empty map is also what loadFilenameLookupFile takes as nothing to load.
    return ValueMap();
}

ValueMap FileUtils::getValueMapFromData(const char*, int) const {
    return ValueMap();
}

ValueVector FileUtils::getValueVectorFromFile(const std::string&) const {
    return ValueVector();
}

bool FileUtils::writeToFile(ValueMap&, const std::string&) const {
    return false;
}

void FileUtils::compactValueMap(ValueMap&) const {}

void FileUtils::compactValueVector(ValueVector&) const {}

// ---------------------------------------------------------------------------
// Writing

bool FileUtils::writeStringToFile(const std::string& dataStr, const std::string& fullPath) const {
    Data borrowed;
    // Data only borrows the string's storage here, which avoids a copy. The const_cast is needed
    // for fastSet's parameter; writeDataToFile takes the Data as const.
    borrowed.fastSet(reinterpret_cast<unsigned char*>(const_cast<char*>(dataStr.data())),
                     static_cast<int64_t>(dataStr.size()));
    const bool written = writeDataToFile(borrowed, fullPath);
    // Must come before borrowed is destroyed, so that it no longer points at memory owned by
    // dataStr.
    borrowed.fastSet(nullptr, 0);
    return written;
}

bool FileUtils::writeDataToFile(const Data& data, const std::string& fullPath) const {
    // Written beside and moved into place: a write cut short (a full disk, a
    // crash) would otherwise leave the old file truncated and its data lost.
    const size_t size = data.getSize() > 0 ? static_cast<size_t>(data.getSize()) : 0;
    return fnd::writeFileAtomically(getPathForFOpen(fullPath), data.getBytes(), size);
}

// ---------------------------------------------------------------------------
// File-system operations

std::string FileUtils::getPathForFOpen(const std::string& filenameUtf8) const {
    // Returns the name unchanged. Reading, writing, renaming and removing single files pass their
    // paths through here, so a change of path form would reach them all.
    return filenameUtf8;
}

bool FileUtils::isFileExist(const std::string& filename) const {
    // Absolute paths are tested on disk, since fullPathForFilename would return them unchecked.
    if (isAbsolutePath(filename)) return checkFileExists(filename);
    return !fullPathForFilename(filename).empty();
}

std::string FileUtils::getFileExtension(const std::string& filePath) const {
    const auto dot = filePath.find_last_of('.');
    if (dot == std::string::npos) return "";
    // The dot is kept and letters are lowered: "Hero.PNG" gives ".png" and "a.tar.gz" gives ".gz".
    std::string extension = filePath.substr(dot);
    // tolower is undefined for negative values other than EOF, so the character goes through
    // unsigned char; bytes of UTF-8 names can be negative as char.
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension;
}

bool FileUtils::isDirectoryExist(const std::string& dirPath) const {
    std::lock_guard lock(mutex_);
    if (isAbsolutePath(dirPath)) return checkDirectoryExists(dirPath);
    // Locks the mutex a second time on this thread, which works only because it is recursive.
    return !fullPathForDirectory(dirPath).empty();
}

bool FileUtils::checkDirectoryExists(const std::string& dirPath) const {
    struct stat info {};
    return ::stat(dirPath.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool FileUtils::createDirectory(const std::string& path) const {
    if (isDirectoryExist(path)) return true;
    // Each piece keeps its separator: "/data/a/b" splits into "/", "data/", "a/" and "b". Joined
    // again they give the prefixes "/", "/data/", "/data/a/" and "/data/a/b", so parents are made
    // before their children.
    std::vector<std::string> pieces;
    size_t start = 0;
    for (;;) {
        const auto separator = path.find_first_of("/\\", start);
        if (separator == std::string::npos) {
            if (start < path.size()) pieces.push_back(path.substr(start));
            break;
        }
        pieces.push_back(path.substr(start, separator - start + 1));
        start = separator + 1;
    }
    std::string prefix;
    for (const auto& piece : pieces) {
        prefix += piece;
        DIR* dir = ::opendir(prefix.c_str());
        if (dir != nullptr) {
            ::closedir(dir);
            continue;
        }
        // EEXIST is no failure: a directory may exist without being readable by opendir, or
        // another thread may have made it since the test. Directories made before a real failure
        // stay in place.
        if (::mkdir(prefix.c_str(), 0777) != 0 && errno != EEXIST) return false;
    }
    return true;
}

bool FileUtils::removeDirectory(const std::string& path) const {
    if (path.empty()) return false;
    // FTW_DEPTH visits the contents before their directory, which must be empty to be removed.
    // FTW_PHYS does not follow symbolic links, so a link is removed and its target stays.
    return ::nftw(path.c_str(), removeEntry, 64, FTW_DEPTH | FTW_PHYS) == 0;
}

bool FileUtils::removeFile(const std::string& filepath) const {
    // The path is used as given, without the search paths; the callback form resolves it
    // beforehand.
    return ::remove(getPathForFOpen(filepath).c_str()) == 0;
}

bool FileUtils::renameFile(const std::string& path, const std::string& oldname,
                           const std::string& name) const {
    // Joins by plain concatenation, so path has to end in a slash when it names a directory.
    return renameFile(path + oldname, path + name);
}

bool FileUtils::renameFile(const std::string& oldfullpath, const std::string& newfullpath) const {
    return ::rename(getPathForFOpen(oldfullpath).c_str(), getPathForFOpen(newfullpath).c_str()) ==
           0;
}

int64_t FileUtils::getFileSize(const std::string& filepath) const {
    std::string fullPath = filepath;
    if (!isAbsolutePath(filepath)) {
        fullPath = fullPathForFilename(filepath);
        // A relative name that cannot be found answers 0, while a path that stat refuses answers
        // -1.
        if (fullPath.empty()) return 0;
    }
    struct stat info {};
    if (::stat(getPathForFOpen(fullPath).c_str(), &info) != 0) return -1;
    return static_cast<int64_t>(info.st_size);
}

std::vector<std::string> FileUtils::listFiles(const std::string& dirPath) const {
    std::vector<std::string> files;
    const std::string fullPath = fullPathForDirectory(dirPath);
    // The second test is for absolute paths, which fullPathForDirectory hands back without looking
    // at the disk.
    if (fullPath.empty() || !isDirectoryExist(fullPath)) return files;

    DirectoryReader reader;
    if (!reader.open(fullPath)) return files;
    while (reader.hasNext()) {
        DirectoryReader::Entry entry;
        // An entry that cannot be read ends the listing, and the names gathered so far are
        // returned.
        if (!reader.read(entry)) break;
        // The trailing slash is how callers tell directories from files. No entry is filtered
        // here, so "." and ".." are listed as well.
        files.push_back(entry.isDirectory ? entry.path + "/" : entry.path);
        if (!reader.next()) break;
    }
    return files;
}

// Appends to *files, which must not be null and is not cleared, so that nested calls can share one
// list. A directory comes before its own contents.
void FileUtils::listFilesRecursively(const std::string& dirPath,
                                     std::vector<std::string>* files) const {
    const std::string fullPath = fullPathForDirectory(dirPath);
    if (fullPath.empty() || !isDirectoryExist(fullPath)) return;

    DirectoryReader reader;
    if (!reader.open(fullPath)) return;
    while (reader.hasNext()) {
        DirectoryReader::Entry entry;
        if (!reader.read(entry)) break;
        // Without this test the walk would go into the directory itself and its parent again and
        // again.
        if (entry.name != "." && entry.name != "..") {
            if (entry.isDirectory) {
                files->push_back(entry.path + "/");
                listFilesRecursively(entry.path + "/", files);
            } else if (entry.isRegularFile) {
                // Sockets, pipes and devices are no files to read.
                files->push_back(entry.path);
            }
        }
        if (!reader.next()) break;
    }
}

// ---------------------------------------------------------------------------
// Off-thread forms

void FileUtils::getStringFromFile(const std::string& path,
                                  std::function<void(std::string)> callback) const {
    // The name is resolved here, on the calling thread, while the capture is built; the task gets
    // only a full path. A missing file gives an empty path, which the blocking form turns into an
    // empty string.
    performOperationOffthread<std::string>(
        [fullPath = fullPathForFilename(path)] {
            return getInstance()->getStringFromFile(fullPath);
        },
        std::move(callback));
}

void FileUtils::getDataFromFile(const std::string& filename,
                                std::function<void(Data)> callback) const {
    performOperationOffthread<Data>(
        [fullPath = fullPathForFilename(filename)] {
            // Uses the shared instance instead of capturing this, so the task holds no pointer to
            // the object it was queued from.
            return getInstance()->getDataFromFile(fullPath);
        },
        std::move(callback));
}

void FileUtils::writeValueMapToFile(ValueMap dict, const std::string& fullPath,
                                    std::function<void(bool)> callback) const {
    // The map is taken by value and moved on, so later changes to the caller's copy cannot reach
    // the pending write. The action receives it by reference, as it also does in the three write
    // forms below.
    performOperationOffthread<bool>(
        [fullPath](ValueMap& map) { return getInstance()->writeValueMapToFile(map, fullPath); },
        std::move(callback), std::move(dict));
}

void FileUtils::writeValueVectorToFile(ValueVector vecData, const std::string& fullPath,
                                       std::function<void(bool)> callback) const {
    performOperationOffthread<bool>(
        [fullPath](ValueVector& vector) {
            return getInstance()->writeValueVectorToFile(vector, fullPath);
        },
        std::move(callback), std::move(vecData));
}

void FileUtils::writeStringToFile(std::string dataStr, const std::string& fullPath,
                                  std::function<void(bool)> callback) const {
    performOperationOffthread<bool>(
        [fullPath](std::string& text) { return getInstance()->writeStringToFile(text, fullPath); },
        std::move(callback), std::move(dataStr));
}

void FileUtils::writeDataToFile(Data data, const std::string& fullPath,
                                std::function<void(bool)> callback) const {
    performOperationOffthread<bool>(
        [fullPath](Data& bytes) { return getInstance()->writeDataToFile(bytes, fullPath); },
        std::move(callback), std::move(data));
}

void FileUtils::isFileExist(const std::string& filename, std::function<void(bool)> callback) const {
    // When the name cannot be resolved the task tests an empty path, which answers false.
    performOperationOffthread<bool>(
        [fullPath = fullPathForFilename(filename)] { return getInstance()->isFileExist(fullPath); },
        std::move(callback));
}

void FileUtils::isDirectoryExist(const std::string& fullPath,
                                 std::function<void(bool)> callback) const {
    // The path is captured unresolved; a relative one is searched for only when the task runs.
    performOperationOffthread<bool>(
        [fullPath] { return getInstance()->isDirectoryExist(fullPath); }, std::move(callback));
}

void FileUtils::createDirectory(const std::string& dirPath,
                                std::function<void(bool)> callback) const {
    performOperationOffthread<bool>([dirPath] { return getInstance()->createDirectory(dirPath); },
                                    std::move(callback));
}

void FileUtils::removeDirectory(const std::string& dirPath,
                                std::function<void(bool)> callback) const {
    performOperationOffthread<bool>([dirPath] { return getInstance()->removeDirectory(dirPath); },
                                    std::move(callback));
}

void FileUtils::removeFile(const std::string& filepath, std::function<void(bool)> callback) const {
    // An unresolved name becomes an empty path, for which remove fails, so the callback gets
    // false.
    performOperationOffthread<bool>(
        [fullPath = fullPathForFilename(filepath)] { return getInstance()->removeFile(fullPath); },
        std::move(callback));
}

void FileUtils::renameFile(const std::string& path, const std::string& oldname,
                           const std::string& name, std::function<void(bool)> callback) const {
    // The strings are captured by copy because the caller's references may be gone when the task
    // runs.
    performOperationOffthread<bool>(
        [path, oldname, name] { return getInstance()->renameFile(path, oldname, name); },
        std::move(callback));
}

void FileUtils::renameFile(const std::string& oldfullpath, const std::string& newfullpath,
                           std::function<void(bool)> callback) const {
    performOperationOffthread<bool>(
        [oldfullpath, newfullpath] { return getInstance()->renameFile(oldfullpath, newfullpath); },
        std::move(callback));
}

void FileUtils::getFileSize(const std::string& filepath,
                            std::function<void(int64_t)> callback) const {
    // Unresolved names arrive as an empty path and give 0, as in the blocking form.
    performOperationOffthread<int64_t>(
        [fullPath = fullPathForFilename(filepath)] { return getInstance()->getFileSize(fullPath); },
        std::move(callback));
}

void FileUtils::listFilesAsync(const std::string& dirPath,
                               std::function<void(std::vector<std::string>)> callback) const {
    // An unresolved directory arrives as an empty path, for which listFiles returns an empty list.
    performOperationOffthread<std::vector<std::string>>(
        [fullPath = fullPathForDirectory(dirPath)] { return getInstance()->listFiles(fullPath); },
        std::move(callback));
}

void FileUtils::listFilesRecursivelyAsync(
    const std::string& dirPath, std::function<void(std::vector<std::string>)> callback) const {
    performOperationOffthread<std::vector<std::string>>(
        [fullPath = fullPathForDirectory(dirPath)] {
            // The blocking form fills a list it is given, so the task makes its own and returns it
            // as the result for the callback.
            std::vector<std::string> files;
            getInstance()->listFilesRecursively(fullPath, &files);
            return files;
        },
        std::move(callback));
}

}  // namespace engine
