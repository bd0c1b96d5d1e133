// The one main() of pileup_bench; each subsystem's bench file only registers benchmarks.
#include <benchmark/benchmark.h>

BENCHMARK_MAIN();
