// Harness check: the registry's lookup, which every platform call pays once.
#include <benchmark/benchmark.h>

#include "platform/base/handles.h"

static void BM_RegistryFind(benchmark::State& state) {
  uint32_t v = plat::registry::Add(plat::ObjKind::Pen, std::make_unique<plat::Object>());
  for (auto _ : state) benchmark::DoNotOptimize(plat::registry::Find(v, plat::ObjKind::Pen));
  plat::registry::Remove(v);
}
BENCHMARK(BM_RegistryFind);

BENCHMARK_MAIN();
