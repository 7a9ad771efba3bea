#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

// An ordered list of reference-counted objects that holds one reference on
// each element: adding retains, erasing releases, a copy retains every
// element again and destruction releases them all. T is a pointer to a
// class derived from `Ref`.
template <typename T>
class Vector {
public:
    using iterator = typename std::vector<T>::iterator;
    using const_iterator = typename std::vector<T>::const_iterator;

    Vector() = default;
    Vector(const Vector& other) : items_(other.items_) { retainAll(); }
    Vector(Vector&& other) noexcept : items_(std::move(other.items_)) { other.items_.clear(); }
    Vector& operator=(const Vector& other) {
        if (this != &other) {
            Vector copy(other);
            swap(copy);
        }
        return *this;
    }
    Vector& operator=(Vector&& other) noexcept {
        if (this != &other) {
            clear();
            items_ = std::move(other.items_);
            other.items_.clear();
        }
        return *this;
    }
    ~Vector() { clear(); }

    void swap(Vector& other) noexcept { items_.swap(other.items_); }
    void reserve(size_t n) { items_.reserve(n); }

    void pushBack(T item) {
        item->retain();
        items_.push_back(item);
    }
    // Appends every element of `other` (each retained once more).
    void pushBack(const Vector& other) {
        items_.reserve(items_.size() + other.size());
        for (T item : other.items_) pushBack(item);
    }
    // Erases every occurrence; the number erased.
    size_t eraseObject(T item) {
        size_t erased = 0;
        for (auto it = items_.begin(); it != items_.end();) {
            if (*it == item) {
                it = items_.erase(it);
                ++erased;
                item->release();
            } else {
                ++it;
            }
        }
        return erased;
    }
    void erase(size_t index) {
        T item = items_[index];
        items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
        item->release();
    }
    // Keeps the first n elements.
    void truncate(size_t n) {
        while (items_.size() > n) {
            T item = items_.back();
            items_.pop_back();
            item->release();
        }
    }
    void clear() {
        std::vector<T> old;
        old.swap(items_);
        for (T item : old) item->release();
    }
    bool contains(T item) const {
        return std::find(items_.begin(), items_.end(), item) != items_.end();
    }

    size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    T at(size_t index) const { return items_[index]; }
    T operator[](size_t index) const { return items_[index]; }
    T front() const { return items_.front(); }
    T back() const { return items_.back(); }

    // Reordering keeps the references as they are.
    iterator begin() { return items_.begin(); }
    iterator end() { return items_.end(); }
    const_iterator begin() const { return items_.begin(); }
    const_iterator end() const { return items_.end(); }

private:
    void retainAll() {
        for (T item : items_) item->retain();
    }
    std::vector<T> items_;
};

}  // namespace engine
