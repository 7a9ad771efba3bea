#pragma once

#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Vec2.h"

namespace engine {

// Readers of points, sizes and rectangles written as "{x,y}" and
// "{{x,y},{w,h}}", as sprite-sheet property lists store them. Malformed text
// gives the zero value; a piece that is not a number reads as 0.
Vec2 parsePoint(const std::string& text);
Size parseSize(const std::string& text);
Rect parseRect(const std::string& text);

// Splits the first "{a,b}" of `text` into its two pieces, appending them to
// `pieces`. False (with `pieces` emptied) unless there are exactly two
// non-empty pieces between the first "{" and the first "}" and no "{" among
// them.
bool splitBracedPair(const std::string& text, std::vector<std::string>& pieces);

}  // namespace engine
