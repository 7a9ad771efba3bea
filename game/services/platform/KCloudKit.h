#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace ck {
class Database;
struct Record;
}  // namespace ck

// The platform side of the cloud saves: the container's private database,
// and the latest known cloud copy of each record (data text, change tag,
// modification date), which background completions write and the main
// thread reads, under the object's lock.
class KCloudKit {
public:
    static KCloudKit* shared();

    // The container's private database, null before initialisation.
    ck::Database* privateDatabase() const { return database_.get(); }
    // Opens the private database of the container (a directory of the
    // writable directory); another container replaces it.
    void openContainer(const std::string& containerName);
    std::string getContainerName() const;
    // Finishes the work asked for and closes the database.
    void closeDatabase();

    // Sets the three entries of the name (an absent value removes that
    // entry) and moves the change epoch.
    void cacheFile(const std::string& name, std::optional<std::string> data, std::optional<std::string> etag,
                   std::optional<double> date);
    void cacheRecord(const ck::Record& record);
    void uncacheFile(const std::string& name);
    // Copies taken under the lock; "" / 0 when not cached.
    std::string cachedFile(const std::string& name) const;
    std::string cachedFileETag(const std::string& name) const;
    double cachedFileDate(const std::string& name) const;

    std::atomic<bool> available{false};
    std::atomic<double> lastChangeEpoch{0.0};

    // Test support: closes the database and forgets the cache, the
    // availability and the notice observers.
    void resetForTesting();
    bool observing = false;

private:
    KCloudKit() = default;

    mutable std::mutex mutex_;
    std::string containerName_;
    std::map<std::string, std::string> cachedFiles_;
    std::map<std::string, std::string> cachedFilesETag_;
    std::map<std::string, double> cachedFilesDate_;
    std::unique_ptr<ck::Database> database_;
};
