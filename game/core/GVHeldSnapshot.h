#pragma once

#include <cstddef>
#include <vector>

// A snapshot of a list of reference-counted entries, each held for as long
// as the snapshot lives, so that visits may add to and remove from the list
// while the snapshot is walked. The passes of a step take many of these, so
// the snapshots of one entry type share one buffer instead of allocating: a
// snapshot taken during another's walk stacks above it and ends first, as
// both live on the stack.
template <typename T>
class GVHeldSnapshot {
public:
    explicit GVHeldSnapshot(const std::vector<T*>& list) : base_(buffer().size()) {
        std::vector<T*>& shared = buffer();
        shared.insert(shared.end(), list.begin(), list.end());
        end_ = shared.size();
        for (size_t i = base_; i < end_; ++i) shared[i]->retain();
    }
    ~GVHeldSnapshot() {
        std::vector<T*>& shared = buffer();
        for (size_t i = base_; i < end_; ++i) shared[i]->release();
        shared.resize(base_);
    }
    GVHeldSnapshot(const GVHeldSnapshot&) = delete;
    GVHeldSnapshot& operator=(const GVHeldSnapshot&) = delete;

    // Visits the entries in order until `visit` answers false; by index, as
    // a snapshot taken by a visit may move the buffer.
    template <typename Visit>
    void walkWhile(Visit&& visit) const {
        for (size_t i = base_; i < end_; ++i) {
            if (!visit(buffer()[i])) return;
        }
    }

private:
    static std::vector<T*>& buffer() {
        static std::vector<T*> shared;
        return shared;
    }

    size_t base_;
    size_t end_ = 0;
};
