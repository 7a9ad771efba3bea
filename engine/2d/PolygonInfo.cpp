/*
 * Holds a polygon's triangles, texture rectangle and file name, and tracks whether the vertex and
 * index arrays are its own to delete. Each setter releases the old arrays before it changes the
 * ownership flag, since the release acts on that flag. Copies get arrays of their own, even when
 * the source only borrows its arrays.
 */
#include "engine/2d/PolygonInfo.h"

#include <algorithm>
#include <new>

namespace engine {

PolygonInfo::PolygonInfo(const PolygonInfo& other) { *this = other; }

PolygonInfo& PolygonInfo::operator=(const PolygonInfo& other) {
    // Without this check, self-assignment would free the arrays it is about to copy.
    if (this == &other) return *this;
    releaseVertsAndIndices();
    setFilename(other.getFilename());
    rect_ = other.rect_;
    isVertsOwner_ = true;
    // Clears pointers and counts together, so an array that cannot be allocated stays null with a
    // count of 0.
    triangles_ = TrianglesCommand::Triangles();
    const int vertCount = std::max(other.triangles_.vertCount, 0);
    const int indexCount = std::max(other.triangles_.indexCount, 0);
    if (vertCount > 0 && other.triangles_.verts != nullptr) {
        triangles_.verts = new (std::nothrow) TexturedVertex[size_t(vertCount)]();
        if (triangles_.verts != nullptr) {
            std::copy_n(other.triangles_.verts, vertCount, triangles_.verts);
            triangles_.vertCount = vertCount;
        }
    }
    if (indexCount > 0 && other.triangles_.indices != nullptr) {
        triangles_.indices = new (std::nothrow) unsigned short[size_t(indexCount)];
        if (triangles_.indices != nullptr) {
            std::copy_n(other.triangles_.indices, indexCount, triangles_.indices);
            triangles_.indexCount = indexCount;
        }
    }
    return *this;
}

PolygonInfo::~PolygonInfo() { releaseVertsAndIndices(); }

const std::string& PolygonInfo::getFilename() const {
    // Never destroyed: polygons may still be read while the process ends.
    static const std::string* const none = new std::string();
    return filename_ ? *filename_ : *none;
}

void PolygonInfo::setFilename(const std::string& filename) {
    // Once made, the name is kept, so a reference from getFilename stays
    // valid.
    if (filename_) {
        *filename_ = filename;
    } else if (!filename.empty()) {
        // An empty name needs no string, as getFilename already answers with an empty one.
        filename_ = std::make_unique<std::string>(filename);
    }
}

void PolygonInfo::setQuad(TexturedQuad* quad) {
    releaseVertsAndIndices();
    // Borrowed from here on, so the destructor leaves the arrays alone.
    isVertsOwner_ = false;
    triangles_ = quadTriangles(quad);
}

void PolygonInfo::setTriangles(const TrianglesCommand::Triangles& triangles) {
    releaseVertsAndIndices();
    isVertsOwner_ = false;
    triangles_ = triangles;
}

void PolygonInfo::setOwnedTriangles(const TrianglesCommand::Triangles& triangles) {
    releaseVertsAndIndices();
    // Takes over both arrays, which must come from new[] because they are released with delete[].
    isVertsOwner_ = true;
    triangles_ = triangles;
}

void PolygonInfo::releaseVertsAndIndices() {
    if (!isVertsOwner_) return;
    delete[] triangles_.verts;
    delete[] triangles_.indices;
    // Nulled so that a second release deletes nothing; the counts are left for the caller to
    // replace.
    triangles_.verts = nullptr;
    triangles_.indices = nullptr;
}

}  // namespace engine
