#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "engine/base/Ref.h"

// A list that holds one reference on each of its entries and gives them back
// when it goes: the copy a getter answers of a list the object owns, or the
// copy a walk takes of a list the walk may change. It is moved, never
// copied, so each reference is given back exactly once.
//
// Each entry is held through its reference-counted base, kept beside it: an
// entry's class may be only declared where the list is made (a skill held as
// its `GVSkillBase` and handed out as its `GVSkill`).
template <typename T>
class GVRetainedList {
public:
    using value_type = T*;
    using const_iterator = typename std::vector<T*>::const_iterator;
    using iterator = const_iterator;

    GVRetainedList() = default;
    // Holds every entry of `list`; `T` derives from `engine::Ref`.
    explicit GVRetainedList(const std::vector<T*>& list) {
        reserve(list.size());
        for (T* entry : list) push_back(entry);
    }
    // Holds every entry of `list` and hands each out as `project(entry)`.
    template <typename Held, typename Project>
    GVRetainedList(const std::vector<Held*>& list, Project project) {
        reserve(list.size());
        for (Held* entry : list) add(project(entry), entry);
    }
    GVRetainedList(GVRetainedList&& other) noexcept
        : entries_(std::move(other.entries_)), holders_(std::move(other.holders_)) {
        other.entries_.clear();
        other.holders_.clear();
    }
    GVRetainedList& operator=(GVRetainedList&& other) noexcept {
        if (this != &other) {
            clear();
            entries_ = std::move(other.entries_);
            holders_ = std::move(other.holders_);
            other.entries_.clear();
            other.holders_.clear();
        }
        return *this;
    }
    GVRetainedList(const GVRetainedList&) = delete;
    GVRetainedList& operator=(const GVRetainedList&) = delete;
    ~GVRetainedList() { clear(); }

    void reserve(size_t count) {
        entries_.reserve(count);
        holders_.reserve(count);
    }
    // Appends `entry` and takes a reference on it; `T` derives from
    // `engine::Ref`.
    void push_back(T* entry) { add(entry, entry); }
    // Appends `entry`, held through `holder` (its reference-counted base).
    void add(T* entry, engine::Ref* holder) {
        holder->retain();
        entries_.push_back(entry);
        holders_.push_back(holder);
    }
    // Drops the first occurrence of `entry` and gives its reference back;
    // whether it was there. The entry leaves the list before it is given
    // back, so whatever its going runs sees the list without it.
    bool erase(const T* entry) {
        for (size_t index = 0; index < entries_.size(); ++index) {
            if (entries_[index] != entry) continue;
            eraseAt(index);
            return true;
        }
        return false;
    }
    // Drops the entry at `index` (which must be in range) and gives its
    // reference back.
    void eraseAt(size_t index) {
        engine::Ref* holder = holders_[index];
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
        holders_.erase(holders_.begin() + static_cast<std::ptrdiff_t>(index));
        holder->release();
    }
    // Puts `entry` at `index` (which must be in range) in place of the entry
    // there; the new entry is held before the old one is given back, so an
    // entry put in its own place stays.
    void replaceAt(size_t index, T* entry) {
        entry->retain();
        engine::Ref* old = holders_[index];
        entries_[index] = entry;
        holders_[index] = entry;
        old->release();
    }
    // Drops the last entry (the list must not be empty) and gives its
    // reference back.
    void pop_back() { eraseAt(entries_.size() - 1); }
    // Orders the entries by `less`, as std::sort does (entries that compare
    // equal may change places); each keeps its reference.
    template <typename Less>
    void sort(Less less) {
        std::vector<std::pair<T*, engine::Ref*>> paired;
        paired.reserve(entries_.size());
        for (size_t index = 0; index < entries_.size(); ++index) {
            paired.emplace_back(entries_[index], holders_[index]);
        }
        std::sort(paired.begin(), paired.end(),
                  [&less](const auto& a, const auto& b) { return less(a.first, b.first); });
        for (size_t index = 0; index < paired.size(); ++index) {
            entries_[index] = paired[index].first;
            holders_[index] = paired[index].second;
        }
    }
    bool contains(const T* entry) const {
        for (T* held : entries_) {
            if (held == entry) return true;
        }
        return false;
    }
    // Gives back every reference; entries that nothing else holds go.
    void clear() {
        std::vector<engine::Ref*> holders = std::move(holders_);
        holders_.clear();
        entries_.clear();
        for (engine::Ref* holder : holders) holder->release();
    }

    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }
    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    T* operator[](size_t index) const { return entries_[index]; }
    T* front() const { return entries_.front(); }
    T* back() const { return entries_.back(); }
    // The entries, for a call that reads a plain list; they stay held only
    // as long as this list lives.
    const std::vector<T*>& items() const { return entries_; }

private:
    std::vector<T*> entries_;
    std::vector<engine::Ref*> holders_;
};
