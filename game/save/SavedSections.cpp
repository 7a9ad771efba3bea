/*
 * Holds the one list of entries, built on first use; `add` appends without looking for duplicate
 * keys, and `all` exposes the live vector.
 */
#include "game/save/SavedSections.h"

#include <utility>

namespace {

std::vector<SavedSections::Entry>& entries() {
    static std::vector<SavedSections::Entry> added;
    return added;
}

}  // namespace

void SavedSections::add(Entry entry) {
    entries().push_back(std::move(entry));
}

const std::vector<SavedSections::Entry>& SavedSections::all() {
    return entries();
}
