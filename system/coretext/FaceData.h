#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace ct::detail {

// One font face of one file, shared by every Font of that face. FreeType
// objects are not thread-safe: every use holds freetypeMutex().
struct FaceData {
    std::string path;
    long index = 0;
    std::shared_ptr<std::vector<unsigned char>> bytes;  // the file, kept while the face lives
    FT_Face face = nullptr;

    ~FaceData();
    // Sets the face's size for the next metrics or glyph calls.
    void setSize(double size) const;
};

std::recursive_mutex& freetypeMutex();
FT_Library freetypeLibrary();

// The face of a font file, shared while in use; null when it cannot be read.
std::shared_ptr<FaceData> loadFace(const std::string& path, long index);

}  // namespace ct::detail
