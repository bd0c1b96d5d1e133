#pragma once
// Heap allocations counted by a replaced global operator new (bench/AllocCounter.cpp).
#include <cstdint>

namespace bench {

std::uint64_t allocationCount();

// Allocations made between construction and perFrame(), divided by the frames run.
class AllocationMeter {
 public:
  AllocationMeter() : start_(allocationCount()) {}
  double perFrame(std::int64_t frames) const {
    return frames > 0 ? static_cast<double>(allocationCount() - start_) / static_cast<double>(frames) : 0.0;
  }

 private:
  std::uint64_t start_;
};

}  // namespace bench
