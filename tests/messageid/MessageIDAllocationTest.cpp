// An entry identifier that cannot allocate its bytes: the store's exception, and an identifier left empty. This
// program replaces operator new so that one chosen allocation fails.

#include "Exception.h"
#include "store/MessageID.h"

#include "Bstrlib/BString.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <new>

namespace {

// Plain thread-local: it needs no construction, so operator new may read it at any time.
thread_local bool t_failNext = false;

void* Allocate(std::size_t size) {
    if (t_failNext) {
        t_failNext = false;
        throw std::bad_alloc();
    }
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block == nullptr) throw std::bad_alloc();
    return block;
}

TEST(MessageIDAllocation, OutOfMemoryThrowsTheStoresExceptionAndLeavesTheIdentifierEmpty) {
    const std::uint8_t old[] = {9, 9, 9, 9, 9, 9, 9, 9};
    const std::uint8_t bytes[] = {1, 2, 3};
    Parvel::database::MessageID id(sizeof old, old);
    t_failNext = true;
    try {
        id.Init(sizeof bytes, bytes);
        ADD_FAILURE() << "no exception";
    } catch (const Parvel::Exception& failure) {
        EXPECT_EQ(failure.GetMessage(), Bstrlib::BString(u"0x1"));
        EXPECT_EQ(failure.GetFunction(), Bstrlib::BString(u"Parvel::database::MessageID::Init"));
        EXPECT_EQ(failure.GetCode(), 49);
    }
    EXPECT_FALSE(t_failNext);
    EXPECT_EQ(id.GetSize(), 0u) << "the old bytes are gone";
    EXPECT_EQ(id.GetData(), nullptr);

    id.Init(sizeof bytes, bytes);
    EXPECT_EQ(id, Parvel::database::MessageID(sizeof bytes, bytes));
}

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
