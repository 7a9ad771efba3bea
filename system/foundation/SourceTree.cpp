/*
 * Turns the VELMORA_SOURCE_DIR macro into one string, built on first use.
 */
#include "system/foundation/SourceTree.h"

namespace fnd {

const std::string& sourceTreePath() {
    static const std::string path = VELMORA_SOURCE_DIR;
    return path;
}

}  // namespace fnd
