#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "system/foundation/Object.h"

namespace fnd {

// Parses a property list in XML or binary form. Nothing when the bytes are
// not a complete, well-formed property list.
std::optional<Object> propertyListFromData(const void* bytes, size_t size);

// Reads and parses a whole file; nothing when it cannot be read or parsed.
std::optional<Object> propertyListFromFile(const std::string& path);

// The XML form of the object; nothing when the object holds something that no
// property list can: the null object, a string or key that is not valid
// UTF-8 (the platform cannot make a string of it), or a date that is not
// finite or lies more than 2^31 seconds from 2001.
std::optional<std::string> xmlPropertyListData(const Object& object);

// The binary form, under the same conditions as the XML one.
std::optional<std::string> binaryPropertyListData(const Object& object);

// Writes the XML form of the object to `path` atomically (see
// writeFileAtomically). False, with the old file untouched, when the object
// cannot be stored or the write fails.
bool writePropertyListToFile(const Object& object, const std::string& path);

// True when a property list can hold the object: no null object, only valid
// UTF-8 in its strings and keys, and only dates the writers can store.
bool isPropertyListObject(const Object& object);

// True when the bytes are well-formed UTF-8 (no overlong forms, surrogates or
// code points above U+10FFFF).
bool isValidUTF8(const std::string& text);

}  // namespace fnd
