/*
 * Turns braced text into points, sizes and rectangles. One splitter finds a single pair of braces
 * and cuts what lies between them at the commas; the point and size readers convert its two pieces
 * to floats. The rectangle reader first strips the outer braces, then runs the splitter on each
 * half.
 */
#include "engine/base/GeometryParsing.h"

#include "engine/base/Utils.h"

namespace engine {

namespace {

float toFloat(const std::string& piece) {
    return static_cast<float>(utils::atof(piece.c_str()));
}

}  // namespace

// The final count includes whatever `pieces` held on entry, so callers pass an empty vector.
bool splitBracedPair(const std::string& text, std::vector<std::string>& pieces) {
    if (text.empty()) return false;

    const size_t open = text.find('{');
    const size_t close = text.find('}');
    if (open == std::string::npos || close == std::string::npos || close < open) return false;

    const std::string inner = text.substr(open + 1, close - open - 1);
    // A nested brace is refused: "{{1,2},{3,4}}" gives "{1,2" here, so a rectangle is not misread
    // as a point.
    if (inner.empty() || inner.find('{') != std::string::npos) return false;

    size_t start = 0;
    for (size_t comma = inner.find(','); comma != std::string::npos;
         comma = inner.find(',', start)) {
        pieces.push_back(inner.substr(start, comma - start));
        start = comma + 1;
    }
    // The last piece has no comma after it. "1," yields an empty second piece, refused below.
    pieces.push_back(inner.substr(start));

    if (pieces.size() == 2 && !pieces[0].empty() && !pieces[1].empty()) return true;
    pieces.clear();
    return false;
}

Vec2 parsePoint(const std::string& text) {
    std::vector<std::string> pieces;
    if (!splitBracedPair(text, pieces)) return Vec2::ZERO;
    return Vec2(toFloat(pieces[0]), toFloat(pieces[1]));
}

Size parseSize(const std::string& text) {
    std::vector<std::string> pieces;
    if (!splitBracedPair(text, pieces)) return Size::ZERO;
    return Size(toFloat(pieces[0]), toFloat(pieces[1]));
}

Rect parseRect(const std::string& text) {
    if (text.empty()) return Rect::ZERO;

    // The outer braces run from the first "{" to the third "}".
    const size_t open = text.find('{');
    size_t close = text.find('}');
    // Stopping at npos matters: npos + 1 wraps to 0 and would restart the search.
    for (int i = 0; i < 2 && close != std::string::npos; ++i) close = text.find('}', close + 1);
    if (open == std::string::npos || close == std::string::npos || close < open) {
        return Rect::ZERO;
    }
    // For "{{1,2},{3,4}}" this leaves "{1,2},{3,4}", with pointEnd 4 and comma 5.
    const std::string content = text.substr(open + 1, close - open - 1);

    // The point ends at its own "}"; the size begins after the next ",".
    const size_t pointEnd = content.find('}');
    if (pointEnd == std::string::npos) return Rect::ZERO;
    const size_t comma = content.find(',', pointEnd);
    if (comma == std::string::npos) return Rect::ZERO;

    std::vector<std::string> point;
    std::vector<std::string> size;
    if (!splitBracedPair(content.substr(0, comma), point) ||
        !splitBracedPair(content.substr(comma + 1), size)) {
        return Rect::ZERO;
    }
    return Rect(toFloat(point[0]), toFloat(point[1]), toFloat(size[0]), toFloat(size[1]));
}

}  // namespace engine
