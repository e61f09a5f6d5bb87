// Base helpers that pixel loops and text code pay for: the registry lookup,
// the half-to-even conversions and GBK byte counts.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/base/handles.h"
#include "platform/base/text.h"
#include "platform/base/vbmath.h"
#include "platform/base/memory.h"

// One pen object is registered once outside the timed loop, so each iteration measures only the
// lookup by handle and kind; it is removed afterwards.
static void BM_RegistryFind(benchmark::State& state) {
  uint32_t v = plat::registry::Add(plat::ObjKind::Pen, std::make_unique<plat::Object>());
  for (auto _ : state) benchmark::DoNotOptimize(plat::registry::Find(v, plat::ObjKind::Pen));
  plat::registry::Remove(v);
}
BENCHMARK(BM_RegistryFind);

// One row of 6000 channel values through CByte.
static void BM_CByteRow(benchmark::State& state) {
  std::vector<double> in(6000);
  // Values run from 0 to 255 in half steps, so every other input is an exact .5 tie (i = 5 gives
  // 2.5).
  for (size_t i = 0; i < in.size(); ++i) in[i] = static_cast<double>(i % 511) * 0.5;
  std::vector<uint8_t> out(in.size());
  for (auto _ : state) {
    for (size_t i = 0; i < in.size(); ++i) out[i] = plat::CByte(in[i]);
    benchmark::DoNotOptimize(out.data());
  }
  // The rate is reported per converted value rather than per row.
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(in.size()));
}
BENCHMARK(BM_CByteRow);

static void BM_CLngRow(benchmark::State& state) {
  std::vector<float> in(6000);
  // Inputs run from -700 to 799.75 in quarter steps, so ties occur on negatives too (i = 2 gives
  // -699.5).
  for (size_t i = 0; i < in.size(); ++i) in[i] = static_cast<float>(i) * 0.25f - 700.0f;
  std::vector<int32_t> out(in.size());
  for (auto _ : state) {
    for (size_t i = 0; i < in.size(); ++i) out[i] = plat::CLng(in[i]);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(in.size()));
}
BENCHMARK(BM_CLngRow);

static void BM_LenBChinese(benchmark::State& state) {
  std::string s;
  // There are 100 copies of two Chinese and three ASCII characters, so the count mixes multibyte
  // and single-byte characters.
  for (int i = 0; i < 100; ++i) s += "中文abc";
  for (auto _ : state) benchmark::DoNotOptimize(plat::LenB(s));
}
BENCHMARK(BM_LenBChinese);

int main(int argc, char** argv) {
  // This runs before any benchmark allocates.
  plat::SetUpProcessMemory();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
