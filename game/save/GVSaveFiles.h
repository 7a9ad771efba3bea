#pragma once

#include <string>

#include "engine/base/Value.h"

// Where the options file and the save slots live, and how they are read,
// written, moved aside and deleted. Every write is atomic (a temporary file,
// synced, renamed over the old one), so a failed write leaves the old file.
namespace GVSaveFiles {

// What reading a file found.
enum class ReadResult {
    Missing,     // no such file
    Read,        // a dictionary with at least one entry
    Unreadable,  // a file is there, but it holds no dictionary (damaged, cut short, empty)
};

std::string getSaveDirectory();
// "slot_" + n.
std::string slotName(int slot);

bool fileExists(const std::string& name);
// The file's dictionary; empty when it is missing or unreadable.
engine::ValueMap readPlist(const std::string& name);
ReadResult readPlistChecked(const std::string& name, engine::ValueMap& out);
// Writes nothing and answers false for an empty dictionary.
bool writePlist(const std::string& name, const engine::ValueMap& dict);
// Why the last failed write failed, for the player: the save folder and the
// system's reason ("…/velmora/: Permission denied").
std::string lastWriteProblem();
bool deleteFile(const std::string& name);

engine::ValueMap readConfigFile();
bool writeConfigFile(const engine::ValueMap& dict);
engine::ValueMap readSlotFile(int slot);
ReadResult readSlotFileChecked(int slot, engine::ValueMap& out);
bool writeSlotFile(int slot, const engine::ValueMap& dict);
bool deleteSlotFile(int slot);
bool slotFileExists(int slot);
// Whether anything, a regular file or not (a folder), holds the slot's path.
bool slotPathTaken(int slot);

// "slot_" + n + ".prev": the slot's last good save before its latest write.
std::string previousSlotName(int slot);
// Copies the slot file, bytes untouched, over the slot's previous copy,
// atomically. False when there is no regular slot file or nothing could be
// written (the previous copy is then as it was).
bool keepPreviousSlotCopy(int slot);
// Writes the previous copy's bytes as the slot file, atomically; the caller
// has kept the slot file aside first. False when nothing was written.
bool restorePreviousSlotCopy(int slot);

// Moves the slot file, bytes untouched, to the slot name followed by the
// suffix; a name already taken by an earlier backup is never reused (".bak",
// then ".bak.2", ".bak.3", ...). Answers the backup's name, empty when there
// was no file or it could not be moved (it then stays where it was). Bytes
// a backup of the series already holds are not kept twice: the slot file
// is removed and that backup's name answered. A slot path that is not a
// regular file (a folder) is moved whole to the first free name.
std::string backupSlotFile(int slot, const std::string& suffix);
// The same, but the slot file stays where it is (a slot path that is not a
// regular file is moved whole all the same).
std::string copySlotFileAside(int slot, const std::string& suffix);
// Copies the slot file, bytes untouched, into the same series of backups as
// `backupSlotFile`; bytes a backup of the series already holds are not
// copied again, and that backup's name is answered (and `backupSlotFile`
// then only removes the slot file). Empty when there was no file or nothing
// could be written. A slot path that is not a regular file cannot be copied:
// it is moved whole to the first free name, which is answered.
std::string keepSlotFileAside(int slot, const std::string& suffix);
// Keeps bytes that belong to the slot but are not its file (a copy from
// elsewhere), as they are, under the slot name followed by the suffix and
// no extension (".cloud.bak", then ".cloud.bak.2", ...). Bytes an earlier
// backup of that suffix already holds are not written again: its name is
// answered. Empty when nothing could be written.
std::string keepBytesAside(int slot, const std::string& suffix, const std::string& bytes);

// Removes the temporary files a write of a slot file left when it was killed
// before its rename (".slot_<n>.plist." and six letters or digits), for slots
// 1 to `slots`: nothing else is touched, a slot or a backup least of all.
// Answers how many were removed. Called at start-up, before any write.
int removeStaleSlotTemporaries(int slots);

}  // namespace GVSaveFiles
