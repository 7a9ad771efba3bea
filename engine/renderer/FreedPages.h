#pragma once

namespace engine {

// The program runs with jemalloc (cmake/Velmora.cmake), which keeps the
// pages of freed blocks for a while before it gives them back to the
// system. Both calls find its control function at run time, so under another
// allocator (the sanitizers' own) they do nothing.

// Gives every arena's freed pages back at once.
void returnFreedPages();

// Has every arena, and those made later, give freed pages back about
// `milliseconds` after they were freed, in place of jemalloc's ten seconds.
void setFreedPagesDelay(long milliseconds);

}  // namespace engine
