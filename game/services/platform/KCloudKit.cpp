/*
 * Keeps the open cloud database of one container and an in-memory copy of the records last seen in
 * it. Completions write the copy and the game reads it, both under one mutex, while
 * lastChangeEpoch tells a polling reader that something moved. A database is always closed with
 * that mutex free, because its last completions need it.
 */
#include "game/services/platform/KCloudKit.h"

#include <chrono>
#include <cstdlib>

#include "engine/platform/FileUtils.h"
#include "system/cloudkit/Database.h"

namespace {

// Fractions are kept, so two changes within the same second can still give different values.
double secondsSince1970() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

}  // namespace

KCloudKit* KCloudKit::shared() {
    static KCloudKit* instance = new KCloudKit();
    return instance;
}

// Builds a folder per container: "/saves" and "main" give "/saves/cloudkit/main". Asking for the
// folder already open changes nothing, and its queued work goes on undisturbed.
void KCloudKit::openContainer(const std::string& containerName) {
    std::string directory = engine::FileUtils::getInstance()->getWritablePath();
    if (!directory.empty() && directory.back() != '/') directory += '/';
    directory += "cloudkit/" + containerName;
    if (database_ && database_->directory() == directory) return;
    // Writes asked for just before the program ends (the save made when it
    // quits) still reach the store.
    static const bool flushAtExit = std::atexit([] { KCloudKit::shared()->closeDatabase(); }) == 0;
    (void)flushAtExit;
    // The old database finishes its work outside the lock: its completions
    // take the lock to cache what they found.
    closeDatabase();
    auto database = std::make_unique<ck::Database>(directory);
    std::lock_guard<std::mutex> lock(mutex_);
    containerName_ = containerName;
    database_ = std::move(database);
}

std::string KCloudKit::getContainerName() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return containerName_;
}

// The three entries change under one lock, but each getter locks for itself, so a text and a tag
// read by two calls may belong to different updates.
void KCloudKit::cacheFile(const std::string& name, std::optional<std::string> data, std::optional<std::string> etag,
                          std::optional<double> date) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (data) {
        cachedFiles_[name] = std::move(*data);
    } else {
        cachedFiles_.erase(name);
    }
    if (etag) {
        cachedFilesETag_[name] = std::move(*etag);
    } else {
        cachedFilesETag_.erase(name);
    }
    if (date) {
        cachedFilesDate_[name] = *date;
    } else {
        cachedFilesDate_.erase(name);
    }
    // Stored last, so a reader that sees the new time and then asks for the entry gets the new
    // content.
    lastChangeEpoch.store(secondsSince1970());
}

void KCloudKit::cacheRecord(const ck::Record& record) {
    // A record without this field gives null, which removes the cached text while its change tag
    // and date are still passed on.
    const std::string* data = record.stringField("data");
    cacheFile(record.recordName, data ? std::optional<std::string>(*data) : std::nullopt, record.changeTag,
              record.modificationDate);
}

// The epoch moves even when the name was not cached.
void KCloudKit::uncacheFile(const std::string& name) {
    std::lock_guard<std::mutex> lock(mutex_);
    cachedFiles_.erase(name);
    cachedFilesETag_.erase(name);
    cachedFilesDate_.erase(name);
    lastChangeEpoch.store(secondsSince1970());
}

// An empty result can mean an uncached name or a cached empty text.
std::string KCloudKit::cachedFile(const std::string& name) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = cachedFiles_.find(name);
    return it == cachedFiles_.end() ? std::string() : it->second;
}

std::string KCloudKit::cachedFileETag(const std::string& name) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = cachedFilesETag_.find(name);
    return it == cachedFilesETag_.end() ? std::string() : it->second;
}

double KCloudKit::cachedFileDate(const std::string& name) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = cachedFilesDate_.find(name);
    return it == cachedFilesDate_.end() ? 0.0 : it->second;
}

// Takes the pointer out under the lock and destroys the database after releasing it. Holding the
// lock would deadlock: the database waits for its completions, and they wait for the mutex.
// Calling this with no database open does nothing.
void KCloudKit::closeDatabase() {
    std::unique_ptr<ck::Database> database;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        database = std::move(database_);
    }
    database.reset();  // finishes the flows still queued
}

void KCloudKit::resetForTesting() {
    // Closed before the maps are cleared, or a late completion could fill them again.
    closeDatabase();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        containerName_.clear();
        cachedFiles_.clear();
        cachedFilesETag_.clear();
        cachedFilesDate_.clear();
    }
    available.store(false);
    lastChangeEpoch.store(0.0);
}
