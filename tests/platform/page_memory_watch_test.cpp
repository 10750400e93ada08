// The memory watch on child processes that hold a known amount of memory, with a bound a few MiB above what such a
// child holds anyway and a look every few milliseconds.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstring>
#include <thread>

#include "platform/page_memory_watch.h"
#include "platform/process_memory.h"
#include "tests/platform/memory_holder.h"

namespace {

constexpr std::chrono::milliseconds kInterval{2};
// What an end may take on a busy machine, and how long nothing must happen where nothing should.
constexpr std::chrono::milliseconds kWait{10000};
constexpr std::chrono::milliseconds kSettle{300};
constexpr std::size_t kMiB = std::size_t{1} << 20;

// A bound 16 MiB above what a child holds before it touches memory of its own.
PageMemoryBound bound_above_a_bare_child() {
  MemoryHolder bare(0);
  return {resident_bytes(bare.pid()) + std::int64_t{16 * kMiB}, kInterval};
}

struct HolderCase {
  const char* name;
  std::size_t bytes;
  bool ended;
};

class WatchedChild : public ::testing::TestWithParam<HolderCase> {};

}  // namespace

TEST_P(WatchedChild, IsEndedOnlyPastTheBound) {
  PageMemoryWatch watch(bound_above_a_bare_child(), nullptr);
  MemoryHolder child(GetParam().bytes);
  ASSERT_TRUE(child.held());
  watch.watch(child.pid());
  const std::optional<int> signal = child.end_signal(GetParam().ended ? kWait : kSettle);
  if (GetParam().ended) {
    EXPECT_EQ(signal, SIGKILL);
    EXPECT_EQ(watch.ended_count(), 1U);
  } else {
    EXPECT_FALSE(signal.has_value());
    EXPECT_EQ(watch.ended_count(), 0U);
  }
}

INSTANTIATE_TEST_SUITE_P(Holders, WatchedChild,
                         ::testing::Values(HolderCase{"Over", 64 * kMiB, true}, HolderCase{"Under", 4 * kMiB, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// After an end the watch looks at the process it is told of next, and never again at the one it ended, though the
// engine may still name it.
TEST(PageMemoryWatch, WatchesEachProcessNamedAnew) {
  PageMemoryWatch watch(bound_above_a_bare_child(), nullptr);
  MemoryHolder first(64 * kMiB);
  MemoryHolder second(64 * kMiB);
  ASSERT_TRUE(first.held() && second.held());
  watch.watch(first.pid());
  ASSERT_EQ(first.end_signal(kWait), SIGKILL);
  EXPECT_FALSE(second.end_signal(kSettle).has_value()) << "ended a process it was not told of";
  watch.watch(first.pid());
  watch.watch(second.pid());
  EXPECT_EQ(second.end_signal(kWait), SIGKILL);
  EXPECT_EQ(watch.ended_count(), 2U);
  // Naming none stops the looking.
  MemoryHolder third(64 * kMiB);
  watch.watch(0);
  EXPECT_FALSE(third.end_signal(kSettle).has_value());
  EXPECT_EQ(watch.ended_count(), 2U);
}

// An engine that runs its pages in the program's own process names the program: it is told each time the program
// passes the bound, not while it stays past it, and goes on running.
TEST(PageMemoryWatch, NeverEndsTheProgramsOwnProcess) {
  std::atomic<int> told{0};
  PageMemoryWatch watch({resident_bytes(getpid()) + std::int64_t{64 * kMiB}, kInterval}, [&] { ++told; });
  watch.watch(getpid());
  const auto told_within = [&](int times) {
    const auto until = std::chrono::steady_clock::now() + kWait;
    while (told < times && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(kInterval);
    return told == times;
  };
  for (int times = 1; times <= 2; ++times) {
    const std::size_t size = 128 * kMiB;
    void* memory = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(memory, MAP_FAILED);
    std::memset(memory, 1, size);
    EXPECT_TRUE(told_within(times));
    std::this_thread::sleep_for(kSettle);
    EXPECT_EQ(told, times) << "told again while past the bound";
    munmap(memory, size);
    std::this_thread::sleep_for(kSettle);
  }
  EXPECT_EQ(watch.ended_count(), 0U);
}
