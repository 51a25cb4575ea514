// One carousel coordinate against a bare SinCos and one 16.16 product. Goal: within 2x.

#include "Ellipse.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

using Parvel::Operator::Vexo::Quintel::Ellipse;
using tarnwell::fixed;

// Times GetPosX on one fixed ellipse, then the sine, cosine and product alone; both loops step the
// angle by 7 modulo 360, which shares no factor with 7, so each whole degree comes up once in 360
// iterations.
void BM_GetPosX(benchmark::State& state) {
    Ellipse ellipse(fixed::FromInt(100), fixed::FromInt(50));
    ellipse.SetCenter(fixed::FromInt(120), fixed::FromInt(160));
    int angle = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ellipse.GetPosX(angle));
        angle = (angle + 7) % 360;
    }
}
BENCHMARK(BM_GetPosX);

void BM_BareSinCosAndProduct(benchmark::State& state) {
    const fixed radius = fixed::FromInt(100);
    int angle = 0;
    for (auto _ : state) {
        fixed sine, cosine;
        fixed::SinCos(fixed::FromFloat(static_cast<float>(angle * 0.017444444444444446 - 3.14)), sine, cosine);
        // Widened before multiplying: radius 100 times cosine 1 is 6553600 * 65536, far beyond 32
        // bits until the shift.
        benchmark::DoNotOptimize(static_cast<std::int32_t>((std::int64_t{radius.raw()} * cosine.raw()) >> 16));
        angle = (angle + 7) % 360;
    }
}
BENCHMARK(BM_BareSinCosAndProduct);

}  // namespace
