#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/renderer/TexturedQuad.h"
#include "engine/renderer/TrianglesCommand.h"

namespace engine {

// The triangles a sprite draws: vertex and index arrays, the rectangle they
// were cut from and the file they came from. The arrays either belong to the
// record (copies, polygons read from sheets) or point at someone else's
// storage (a sprite's own quad or nine-slice grid), which the record then
// never frees.
class PolygonInfo {
public:
    PolygonInfo() = default;
    // Copies own their arrays, whoever owned the source's.
    PolygonInfo(const PolygonInfo& other);
    PolygonInfo& operator=(const PolygonInfo& other);
    ~PolygonInfo();

    // Points at the quad's four vertices and the shared two-triangle index
    // list; owns nothing.
    void setQuad(TexturedQuad* quad);
    // The record setQuad takes. Inline: every sprite drawing its quad asks
    // for it every frame.
    static TrianglesCommand::Triangles quadTriangles(TexturedQuad* quad) {
        TrianglesCommand::Triangles triangles;
        triangles.verts = &quad->tl;
        triangles.indices = quadIndices_;
        triangles.vertCount = 4;
        triangles.indexCount = 6;
        return triangles;
    }
    // Takes the arrays and counts as they are; owns nothing.
    void setTriangles(const TrianglesCommand::Triangles& triangles);
    // Takes arrays allocated with new[], which the record then frees.
    void setOwnedTriangles(const TrianglesCommand::Triangles& triangles);

    const TrianglesCommand::Triangles& getTriangles() const { return triangles_; }
    TexturedVertex* getVertices() const { return triangles_.verts; }
    unsigned short* getIndices() const { return triangles_.indices; }
    uint32_t getVertCount() const { return uint32_t(triangles_.vertCount); }
    uint32_t getTrianglesCount() const { return uint32_t(triangles_.indexCount) / 3; }
    bool ownsVertices() const { return isVertsOwner_; }

    const Rect& getRect() const { return rect_; }
    void setRect(const Rect& rect) { rect_ = rect; }
    const std::string& getFilename() const;
    void setFilename(const std::string& filename);

private:
    void releaseVertsAndIndices();

    // Two triangles of a quad stored top-left, bottom-left, top-right,
    // bottom-right.
    static inline unsigned short quadIndices_[6] = {0, 1, 2, 3, 2, 1};

    TrianglesCommand::Triangles triangles_;
    Rect rect_;
    // Held apart: only polygons read from a file have one, and every sprite
    // holds a polygon.
    std::unique_ptr<std::string> filename_;
    bool isVertsOwner_ = true;
};

}  // namespace engine
