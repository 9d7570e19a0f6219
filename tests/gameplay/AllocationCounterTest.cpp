// The game's own allocation count: its own code's allocations on the counting thread, and none of
// the window system's (SDL here, as a call into the GL driver would be) nor another thread's.
#include "AllocationCounter.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <thread>

namespace moto::test {
namespace {

TEST(AllocationCounter, CountsTheGamesOwnAllocationsOnItsThreadOnly) {
    bench::countOwnAllocations(true);
    long long before = bench::ownAllocations();
    auto own = std::make_unique<long>(1);
    EXPECT_EQ(bench::ownAllocations() - before, 1) << "the game's own new";

    before = bench::ownAllocations();
    const long long allBefore = bench::heapAllocations();
    char* copy = SDL_strdup("a string SDL copies with its own allocation");
    EXPECT_EQ(bench::ownAllocations() - before, 0) << "an allocation inside SDL is the window system's";
    EXPECT_GE(bench::heapAllocations() - allBefore, 1) << "and still one of the process's";
    SDL_free(copy);

    before = bench::ownAllocations();
    std::thread([] {
        for (int i = 0; i < 100; ++i) auto elsewhere = std::make_unique<long>(i);
    }).join();
    const long long afterThread = bench::ownAllocations() - before;
    bench::countOwnAllocations(false);
    // Starting the thread takes a few on this one; the hundred of its own must not count.
    EXPECT_LT(afterThread, 10) << "another thread's allocations are not the counting thread's";

    before = bench::ownAllocations();
    auto uncounted = std::make_unique<long>(3);
    EXPECT_EQ(bench::ownAllocations(), before) << "counted only while on";
}

}  // namespace
}  // namespace moto::test
