#pragma once
// Counts the heap allocations a benchmark binary makes through operator new while a window is
// open. Its source replaces the global operator new and delete of the benchmarks it is linked into
// (bench/CMakeLists.txt says which).
#include <cstdint>

namespace bench_support {

// Allocations made while one lives.
class CountingWindow {
  public:
    CountingWindow();
    ~CountingWindow();
    CountingWindow(const CountingWindow&) = delete;
    CountingWindow& operator=(const CountingWindow&) = delete;
    std::uint64_t Count() const;

  private:
    std::uint64_t start_;
};

}  // namespace bench_support
