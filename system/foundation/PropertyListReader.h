#pragma once

#include <cstddef>
#include <optional>

#include "system/foundation/Object.h"

// The property-list readers behind propertyListFromData. They read untrusted
// bytes (saved preferences, downloaded or damaged files), so each has fixed
// limits and reports a refusal with one line on stderr.
namespace fnd::plist {

// Containers nested deeper than this are refused: no file the program writes
// comes near it, and the conversion must not exhaust the stack.
constexpr int kMaxDepth = 512;
// Strings and data copied out of one file, in total. A binary list may name
// one string many times; this keeps such a file from multiplying its size.
constexpr size_t kMaxTotalBytes = size_t{256} << 20;

// The "bplist00" form. Nothing when the bytes are damaged, a container is
// named twice (a cycle or a shared container), or a limit is passed.
std::optional<Object> readBinary(const unsigned char* bytes, size_t size);

// The XML form. Nothing when the document is not a well-formed list.
std::optional<Object> readXml(const char* text, size_t size);

}  // namespace fnd::plist
