#include "game/save/GVSaveFiles.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <filesystem>

#include "engine/base/Data.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "system/foundation/AtomicFile.h"

namespace GVSaveFiles {

namespace {

const char* const kConfigName = "config";
const char* const kSlotPrefix = "slot_";
const char* const kExtension = ".plist";
const char* const kSubFolder = "";

engine::FileUtils* files() {
    return engine::FileUtils::getInstance();
}

// The system's error of the last failed write, 0 after one that succeeded.
int& lastWriteErrno() {
    static int code = 0;
    return code;
}

std::string pathOf(const std::string& name) {
    return getSaveDirectory() + name + kExtension;
}

// The n-th name of a series of backups: the base, then base.2, base.3, ...
std::string nthName(const std::string& base, int n) {
    return n == 1 ? base : base + "." + std::to_string(n);
}

// The first backup name for the slot and suffix that no file holds yet: a
// backup written over an earlier one would lose the save that one kept.
std::string freeBackupName(int slot, const std::string& suffix) {
    for (int n = 1;; ++n) {
        std::string name = nthName(slotName(slot) + suffix, n);
        std::error_code failed;
        // A folder kept aside earlier takes its name too.
        if (!std::filesystem::exists(std::filesystem::symlink_status(pathOf(name), failed))) return name;
    }
}

// ".slot_<n>.plist.XXXXXX" for n from 1 to `slots`: the name the atomic
// write gives its temporary file, its six letters or digits chosen at random.
bool isSlotTemporary(const std::string& name, int slots) {
    for (int slot = 1; slot <= slots; ++slot) {
        const std::string stem = "." + slotName(slot) + kExtension + ".";
        if (name.size() != stem.size() + 6 || name.compare(0, stem.size(), stem) != 0) continue;
        return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(stem.size()), name.end(),
                           [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
    }
    return false;
}

// "<save directory><name>": a name in the save folder, without extension.
std::string directoryPath(const std::string& name) {
    return getSaveDirectory() + name;
}

// The name (without the save folder and extension) of the backup of the
// series that holds exactly `bytes`; empty when none does.
std::string findKept(const std::string& basePath, const std::string& extension, const std::string& bytes) {
    for (int n = 1;; ++n) {
        const std::string path = nthName(basePath, n) + extension;
        if (!files()->isFileExist(path)) return {};
        if (files()->getStringFromFile(path) == bytes) {
            return nthName(basePath, n).substr(getSaveDirectory().size());
        }
    }
}

// Keeps `bytes` in the series of backups: the backup that already holds
// them (the same damage seen again is kept once, not once a look), or the
// first free name, written atomically. Empty when nothing could be written.
std::string keepUnder(const std::string& basePath, const std::string& extension, const std::string& bytes) {
    if (std::string kept = findKept(basePath, extension, bytes); !kept.empty()) return kept;
    for (int n = 1;; ++n) {
        const std::string path = nthName(basePath, n) + extension;
        if (files()->isFileExist(path)) continue;
        if (!fnd::writeFileAtomicallyCreatingDirectory(path, bytes.data(), bytes.size())) {
            engine::log("GVSaveFiles: could not keep %s", path.c_str());
            return {};
        }
        engine::log("GVSaveFiles: kept %s", path.c_str());
        return nthName(basePath, n).substr(getSaveDirectory().size());
    }
}

// Something other than a regular file (a folder) holds the slot's path.
bool slotPathIsNotAFile(int slot) {
    std::error_code failed;
    const auto status = std::filesystem::symlink_status(pathOf(slotName(slot)), failed);
    return !failed && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status);
}

// Moves whatever holds the slot's path, whole, to the first free backup name.
std::string moveSlotPathAside(int slot, const std::string& suffix) {
    const std::string name = freeBackupName(slot, suffix);
    if (!files()->renameFile(pathOf(slotName(slot)), pathOf(name))) {
        engine::log("GVSaveFiles: could not move %s aside", pathOf(slotName(slot)).c_str());
        return {};
    }
    engine::log("GVSaveFiles: %s is not a file; moved whole to %s", pathOf(slotName(slot)).c_str(),
                pathOf(name).c_str());
    return name;
}

// Copies the bytes of one save file over another, atomically.
bool copyAtomically(const std::string& fromName, const std::string& toName) {
    const std::string from = pathOf(fromName);
    std::error_code failed;
    if (!std::filesystem::is_regular_file(from, failed)) return false;
    const std::string bytes = files()->getStringFromFile(from);
    if (!fnd::writeFileAtomicallyCreatingDirectory(pathOf(toName), bytes.data(), bytes.size())) {
        engine::log("GVSaveFiles: could not copy %s to %s", from.c_str(), pathOf(toName).c_str());
        return false;
    }
    return true;
}

}  // namespace

std::string getSaveDirectory() {
    std::string directory = files()->getWritablePath();
    if (!directory.empty() && directory.back() != '/') directory += '/';
    if (*kSubFolder != '\0') directory += std::string(kSubFolder) + "/";
    return directory;
}

std::string slotName(int slot) {
    return kSlotPrefix + std::to_string(slot);
}

bool fileExists(const std::string& name) {
    return files()->isFileExist(pathOf(name));
}

ReadResult readPlistChecked(const std::string& name, engine::ValueMap& out) {
    out.clear();
    const std::string path = pathOf(name);
    std::error_code failed;
    const auto status = std::filesystem::symlink_status(path, failed);
    if (failed || !std::filesystem::exists(status)) return ReadResult::Missing;
    if (!std::filesystem::is_regular_file(std::filesystem::status(path, failed))) {
        engine::log("GVSaveFiles: %s is not a file", path.c_str());
        return ReadResult::Unreadable;
    }
    const engine::Data data = files()->getDataFromFile(path);
    if (!data.isNull() && data.getSize() > 0 && data.getSize() < INT32_MAX) {
        out = files()->getValueMapFromData(reinterpret_cast<const char*>(data.getBytes()),
                                           static_cast<int>(data.getSize()));
    }
    // Nothing here ever writes an empty dictionary, so a file that yields
    // none is damaged.
    if (out.empty()) {
        engine::log("GVSaveFiles: %s holds no readable dictionary", path.c_str());
        return ReadResult::Unreadable;
    }
    return ReadResult::Read;
}

engine::ValueMap readPlist(const std::string& name) {
    engine::ValueMap map;
    readPlistChecked(name, map);
    return map;
}

bool writePlist(const std::string& name, const engine::ValueMap& dict) {
    if (dict.empty()) return false;
    const std::string directory = getSaveDirectory();
    if (!files()->isDirectoryExist(directory)) files()->createDirectory(directory);
    engine::ValueMap copy = dict;
    errno = 0;
    const bool written = files()->writeValueMapToFile(copy, pathOf(name));
    lastWriteErrno() = written ? 0 : errno;
    return written;
}

std::string lastWriteProblem() {
    const int code = lastWriteErrno();
    return getSaveDirectory() + ": " + (code != 0 ? std::strerror(code) : "the file could not be written");
}

bool deleteFile(const std::string& name) {
    return files()->removeFile(pathOf(name));
}

engine::ValueMap readConfigFile() {
    return readPlist(kConfigName);
}

bool writeConfigFile(const engine::ValueMap& dict) {
    return writePlist(kConfigName, dict);
}

engine::ValueMap readSlotFile(int slot) {
    return readPlist(slotName(slot));
}

ReadResult readSlotFileChecked(int slot, engine::ValueMap& out) {
    return readPlistChecked(slotName(slot), out);
}

bool writeSlotFile(int slot, const engine::ValueMap& dict) {
    return writePlist(slotName(slot), dict);
}

bool deleteSlotFile(int slot) {
    return deleteFile(slotName(slot));
}

bool slotFileExists(int slot) {
    return fileExists(slotName(slot));
}

bool slotPathTaken(int slot) {
    std::error_code failed;
    return std::filesystem::exists(std::filesystem::symlink_status(pathOf(slotName(slot)), failed));
}

std::string previousSlotName(int slot) {
    return slotName(slot) + ".prev";
}

bool keepPreviousSlotCopy(int slot) {
    return copyAtomically(slotName(slot), previousSlotName(slot));
}

bool restorePreviousSlotCopy(int slot) {
    return copyAtomically(previousSlotName(slot), slotName(slot));
}

std::string backupSlotFile(int slot, const std::string& suffix) {
    if (slotPathIsNotAFile(slot)) return moveSlotPathAside(slot, suffix);
    if (!slotFileExists(slot)) return {};
    // Bytes already kept when the damage was first seen are not kept twice.
    const std::string bytes = files()->getStringFromFile(pathOf(slotName(slot)));
    if (std::string kept = findKept(directoryPath(slotName(slot) + suffix), kExtension, bytes); !kept.empty()) {
        if (!deleteSlotFile(slot)) return {};
        return kept;
    }
    const std::string name = freeBackupName(slot, suffix);
    // A rename keeps the bytes as they are, damaged or not, and either
    // happens whole or not at all: a damaged slot reads as no dictionary, and
    // rewriting what was read would leave it in place to be saved over.
    if (!files()->renameFile(pathOf(slotName(slot)), pathOf(name))) {
        engine::log("GVSaveFiles: could not move %s aside", pathOf(slotName(slot)).c_str());
        return {};
    }
    return name;
}

std::string copySlotFileAside(int slot, const std::string& suffix) {
    // What is not a file cannot be copied: it is kept whole, moved aside.
    if (slotPathIsNotAFile(slot)) return moveSlotPathAside(slot, suffix);
    if (!slotFileExists(slot)) return {};
    const engine::Data data = files()->getDataFromFile(pathOf(slotName(slot)));
    const std::string name = freeBackupName(slot, suffix);
    if (data.isNull() || !files()->writeDataToFile(data, pathOf(name))) {
        engine::log("GVSaveFiles: could not copy %s aside", pathOf(slotName(slot)).c_str());
        return {};
    }
    return name;
}

std::string keepBytesAside(int slot, const std::string& suffix, const std::string& bytes) {
    return keepUnder(directoryPath(slotName(slot) + suffix), "", bytes);
}

std::string keepSlotFileAside(int slot, const std::string& suffix) {
    // Its bytes cannot be read, so it is kept whole; the slot is free again.
    if (slotPathIsNotAFile(slot)) return moveSlotPathAside(slot, suffix);
    if (!slotFileExists(slot)) return {};
    const std::string bytes = files()->getStringFromFile(pathOf(slotName(slot)));
    return keepUnder(directoryPath(slotName(slot) + suffix), kExtension, bytes);
}

int removeStaleSlotTemporaries(int slots) {
    namespace fs = std::filesystem;
    std::error_code failed;
    fs::directory_iterator entries(getSaveDirectory(), failed);
    if (failed) return 0;
    int removed = 0;
    for (const fs::directory_entry& entry : entries) {
        const std::string name = entry.path().filename().string();
        if (!isSlotTemporary(name, slots) || !entry.is_regular_file(failed)) continue;
        if (fs::remove(entry.path(), failed)) {
            engine::log("GVSaveFiles: removed %s, left by a save that did not finish",
                        entry.path().c_str());
            ++removed;
        }
    }
    return removed;
}

}  // namespace GVSaveFiles
