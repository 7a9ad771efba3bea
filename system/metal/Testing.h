#pragma once

namespace mtl::testing {

// Holds every device's completion thread before its next handler while
// `held`; releasing lets the held handlers run in their order.
void holdCompletions(bool held);

}  // namespace mtl::testing
