#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/base/Data.h"

namespace {

using engine::Data;

unsigned char* mallocCopy(const std::string& text) {
    auto* bytes = static_cast<unsigned char*>(std::malloc(text.size()));
    std::memcpy(bytes, text.data(), text.size());
    return bytes;
}

Data holding(const std::string& text) {
    Data data;
    data.fastSet(mallocCopy(text), static_cast<int64_t>(text.size()));
    return data;
}

std::string contents(const Data& data) {
    return std::string(reinterpret_cast<const char*>(data.getBytes()),
                       static_cast<size_t>(data.getSize()));
}

TEST(DataTest, DefaultIsNull) {
    Data data;
    EXPECT_EQ(data.getBytes(), nullptr);
    EXPECT_EQ(data.getSize(), 0);
    EXPECT_TRUE(data.isNull());
}

TEST(DataTest, IsNullWhenPointerIsNullOrSizeIsZero) {
    unsigned char byte = 7;
    struct Case {
        const char* name;
        unsigned char* bytes;
        int64_t size;
        bool null;
    } cases[] = {
        {"null pointer with a size", nullptr, 4, true},
        {"pointer with size 0", &byte, 0, true},
        {"pointer with size 1", &byte, 1, false},
    };
    for (const Case& c : cases) {
        Data data;
        data.fastSet(c.bytes, c.size);
        EXPECT_EQ(data.isNull(), c.null) << c.name;
        data.fastSet(nullptr, 0);  // borrowed: nothing to free
    }
}

TEST(DataTest, CopyConstructorCopiesOnlyPositiveSizes) {
    const Data source = holding("hello");
    const Data copy(source);
    EXPECT_NE(copy.getBytes(), source.getBytes());
    EXPECT_EQ(contents(copy), "hello");

    unsigned char byte = 1;
    for (int64_t size : {int64_t{0}, int64_t{-3}}) {
        Data odd;
        odd.fastSet(&byte, size);
        const Data empty(odd);
        EXPECT_EQ(empty.getBytes(), nullptr) << size;
        EXPECT_EQ(empty.getSize(), 0) << size;
        odd.fastSet(nullptr, 0);
    }
}

TEST(DataTest, MoveConstructionEmptiesTheSource) {
    Data source = holding("abc");
    unsigned char* bytes = source.getBytes();
    Data moved(std::move(source));
    EXPECT_EQ(moved.getBytes(), bytes);
    EXPECT_EQ(moved.getSize(), 3);
    EXPECT_EQ(source.getBytes(), nullptr);
    EXPECT_EQ(source.getSize(), 0);
}

TEST(DataTest, MoveAssignmentFreesTheOldBufferAndEmptiesTheSource) {
    // The leak checker catches a buffer that is not freed.
    Data target = holding("old");
    Data source = holding("new!");
    target = std::move(source);
    EXPECT_EQ(contents(target), "new!");
    EXPECT_TRUE(source.isNull());
    EXPECT_EQ(source.getBytes(), nullptr);
}

TEST(DataTest, MoveAssignmentToItselfKeepsTheBuffer) {
    Data data = holding("same");
    unsigned char* bytes = data.getBytes();
    Data& alias = data;
    data = std::move(alias);
    EXPECT_EQ(data.getBytes(), bytes);
    EXPECT_EQ(contents(data), "same");
}

TEST(DataTest, MoveAssignmentBetweenSharersOfOneBufferFreesNothing) {
    Data target = holding("shared");
    Data source;
    source.fastSet(target.getBytes(), target.getSize());
    target = std::move(source);  // a double free would abort under the sanitizer
    EXPECT_EQ(contents(target), "shared");
    EXPECT_EQ(source.getBytes(), nullptr);
}

TEST(DataTest, CopyReplacesTheContents) {
    Data data = holding("before");
    const std::string text = "after!!";
    EXPECT_EQ(data.copy(reinterpret_cast<const unsigned char*>(text.data()),
                        static_cast<int64_t>(text.size())),
              7);
    EXPECT_EQ(contents(data), "after!!");
    EXPECT_NE(static_cast<const void*>(data.getBytes()), static_cast<const void*>(text.data()));
}

TEST(DataTest, CopyOfNothingLeavesTheContents) {
    const unsigned char bytes[] = {1, 2, 3};
    for (int64_t size : {int64_t{0}, int64_t{-1}}) {
        Data data = holding("keep");
        EXPECT_EQ(data.copy(bytes, size), 0) << size;
        EXPECT_EQ(contents(data), "keep") << size;
    }
    Data data = holding("keep");
    EXPECT_EQ(data.copy(nullptr, 4), 0);
    EXPECT_EQ(contents(data), "keep");
}

TEST(DataTest, CopyOfItsOwnBufferOnlyShrinks) {
    Data data = holding("0123456789");
    unsigned char* bytes = data.getBytes();

    EXPECT_EQ(data.copy(bytes, 4), 4);
    EXPECT_EQ(data.getBytes(), bytes);
    EXPECT_EQ(contents(data), "0123");

    // Asking for more than the buffer holds must not claim bytes it does not
    // own; the size stays at what is there.
    EXPECT_EQ(data.copy(bytes, 1000), 4);
    EXPECT_EQ(data.getBytes(), bytes);
    EXPECT_EQ(data.getSize(), 4);
}

TEST(DataTest, CopyFromInsideItsOwnBufferReadsBeforeFreeing) {
    Data data = holding("0123456789");
    EXPECT_EQ(data.copy(data.getBytes() + 6, 4), 4);
    EXPECT_EQ(contents(data), "6789");
}

TEST(DataTest, FastSetAdoptsWithoutFreeingThePreviousBuffer) {
    Data data = holding("first");
    unsigned char* first = data.getBytes();
    unsigned char* second = mallocCopy("second");
    data.fastSet(second, 6);
    EXPECT_EQ(data.getBytes(), second);
    EXPECT_EQ(contents(data), "second");
    // Still ours to free: fastSet did not release it.
    EXPECT_EQ(first[0], 'f');
    std::free(first);
}

TEST(DataTest, BorrowedBufferIsHandedBackUntouched) {
    std::string text = "borrowed";
    {
        Data data;
        data.fastSet(reinterpret_cast<unsigned char*>(text.data()),
                     static_cast<int64_t>(text.size()));
        EXPECT_EQ(contents(data), "borrowed");
        data.fastSet(nullptr, 0);
    }
    EXPECT_EQ(text, "borrowed");
}

}  // namespace
