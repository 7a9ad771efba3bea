#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/base/Mat4.h"

namespace engine {

// A stack of matrices whose top is the only one read. Every visited node
// pushes and pops one, so a push or a pop must cost no more than a copy: the
// matrices live in blocks that are made once and kept when the stack shrinks,
// and a matrix never moves while it is on the stack (a reference to the top
// stays valid across later pushes, as it would with a deque).
class MatrixStack {
public:
    MatrixStack() { clear(); }
    MatrixStack(const MatrixStack&) = delete;
    MatrixStack& operator=(const MatrixStack&) = delete;

    // Leaves one identity matrix.
    void clear() {
        if (blocks_.empty()) blocks_.push_back(std::make_unique<Mat4[]>(kBlockSize));
        block_ = 0;
        top_ = blocks_[0].get();
        blockEnd_ = top_ + kBlockSize;
        size_ = 1;
        *top_ = Mat4::IDENTITY;
    }

    const Mat4& top() const { return *top_; }
    Mat4& top() { return *top_; }
    size_t size() const { return size_; }

    // `matrix` may be the top itself.
    void push(const Mat4& matrix) {
        if (top_ + 1 == blockEnd_) {
            const Mat4 copy = matrix;
            enterNextBlock();
            *top_ = copy;
        } else {
            top_[1] = matrix;
            ++top_;
        }
        ++size_;
    }

    // The bottom matrix stays: an unmatched pop must not leave the stack
    // without a top to read.
    void pop() {
        if (size_ <= 1) return;
        --size_;
        if (top_ == blocks_[block_].get()) {
            --block_;
            blockEnd_ = blocks_[block_].get() + kBlockSize;
            top_ = blockEnd_ - 1;
        } else {
            --top_;
        }
    }

private:
    static constexpr size_t kBlockSize = 32;

    void enterNextBlock() {
        ++block_;
        if (block_ == blocks_.size()) blocks_.push_back(std::make_unique<Mat4[]>(kBlockSize));
        top_ = blocks_[block_].get();
        blockEnd_ = top_ + kBlockSize;
    }

    std::vector<std::unique_ptr<Mat4[]>> blocks_;
    size_t block_ = 0;
    Mat4* top_ = nullptr;
    Mat4* blockEnd_ = nullptr;
    size_t size_ = 0;
};

}  // namespace engine
