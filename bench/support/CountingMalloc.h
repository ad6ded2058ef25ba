#pragma once
// Counts every heap allocation of a benchmark binary while a window is open, at malloc itself
// (operator new and C libraries such as the physics library's allocator both end there). Its source
// replaces malloc and its kin in the benchmarks it is linked into (bench/CMakeLists.txt says which).
#include <cstdint>

namespace bench_support {

// Allocations made while one lives.
class MallocWindow {
  public:
    MallocWindow();
    ~MallocWindow();
    MallocWindow(const MallocWindow&) = delete;
    MallocWindow& operator=(const MallocWindow&) = delete;
    std::uint64_t Count() const;

  private:
    std::uint64_t start_;
};

}  // namespace bench_support
