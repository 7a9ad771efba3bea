#pragma once

#include <string>

namespace fnd {

// The per-user directories the program keeps its files in. None of them is
// created here. Each answer is absolute and has no trailing "/".

// Where the user's documents go: $XDG_DATA_HOME, else ~/.local/share.
std::string documentsDirectory();

// The program's own cache directory: $XDG_CACHE_HOME/velmora, else
// ~/.cache/velmora.
std::string cachesDirectory();

// Where the user-defaults store keeps its file: $VELMORA_CONFIG_DIR when set,
// else $XDG_CONFIG_HOME/velmora, else ~/.config/velmora.
std::string userDefaultsDirectory();

// The directory the program writes its files into, with a trailing "/":
// $VELMORA_WRITABLE_DIR when set, else the documents directory followed by
// the executable's name.
std::string writableDirectory(const std::string& executableName);

}  // namespace fnd
