#pragma once

#include <string>

namespace fnd {

// The checkout this build was configured from, without a trailing "/": where
// the sample bundle and the tests' fixtures live. Only this one source file
// knows the path, so every other object stays the same across checkouts and
// a compiler cache can share it.
const std::string& sourceTreePath();

}  // namespace fnd
