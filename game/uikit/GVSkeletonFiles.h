#pragma once

#include <string>
#include <vector>

// Loads the "<key>_animations.plist" of every key the skeleton cache lacks;
// the bundle's "animations" folder joins the search paths when the files
// are not found by their bare names (a skeleton's key is its file name).
void loadSkeletonFiles(const std::vector<std::string>& keys);
