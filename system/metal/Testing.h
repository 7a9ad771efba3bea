#pragma once

namespace mtl::testing {

// Holds every device's completion thread before its next handler while
// `held`; releasing lets the held handlers run in their order.
void holdCompletions(bool held);

// While `keep`, every buffer made keeps a CPU copy sent to the GPU at each
// use, as on a context that cannot map buffer storage.
void keepBufferCopies(bool keep);

}  // namespace mtl::testing
