#include <benchmark/benchmark.h>

#include <vector>

#include "figure/look.h"
#include "figure/render.h"
#include "figure/tables.h"

// Drawing costs of the figure: one canvas at display scale, a dressed frame served from the look cache, and
// the first dressing of a frame (head finding, headphones, hat and red flush).

namespace zibble {
namespace {

constexpr double displayScale = 4;

const Pose busyPose{.lift = 1,
                    .arms = Arms::waveOut,
                    .eyes = Eyes::wide,
                    .prop = Prop::sign(true, 1),
                    .extra = Extra::confetti(3),
                    .hardHat = true};

void neutralPoseAtScale4(benchmark::State& state) {
    const ImageRef image = poseImage(Pose{});
    for (auto _ : state)
        benchmark::DoNotOptimize(rasterizeAtScale(*image, displayScale));
}
BENCHMARK(neutralPoseAtScale4);

void busyPoseAtScale4(benchmark::State& state) {
    const ImageRef image = poseImage(busyPose);
    for (auto _ : state)
        benchmark::DoNotOptimize(rasterizeAtScale(*image, displayScale));
}
BENCHMARK(busyPoseAtScale4);

void laptopGridAtScale4(benchmark::State& state) {
    const ImageRef image = gridImage(laptopFrames[10]);
    for (auto _ : state)
        benchmark::DoNotOptimize(rasterizeAtScale(*image, displayScale));
}
BENCHMARK(laptopGridAtScale4);

void dressedFrameAtScale4(benchmark::State& state) {
    const ImageRef image = applyLook(poseImage(Pose{}), Look{Hat::party, true, 2});
    for (auto _ : state)
        benchmark::DoNotOptimize(rasterizeAtScale(*image, displayScale));
}
BENCHMARK(dressedFrameAtScale4);

void cachedLookHit(benchmark::State& state) {
    const ImageRef image = poseImage(Pose{});
    const Look look{Hat::party, true, 2};
    applyLook(image, look);
    for (auto _ : state)
        benchmark::DoNotOptimize(applyLook(image, look));
}
BENCHMARK(cachedLookHit);

// Each iteration dresses a frame the cache has not seen. New images are made outside the timing, in batches
// well under the cache limit.
void firstLook(benchmark::State& state) {
    const Look look{Hat::party, true, 2};
    std::vector<ImageRef> batch;
    std::size_t next = 0;
    for (auto _ : state) {
        if (next == batch.size()) {
            state.PauseTiming();
            batch.clear();
            for (int i = 0; i < 500; ++i)
                batch.push_back(poseImage(Pose{.arms = Arms::waveUp, .eyes = Eyes::happy}));
            next = 0;
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(applyLook(batch[next++], look));
    }
}
BENCHMARK(firstLook);

void findHeadOnly(benchmark::State& state) {
    const ImageRef image = poseImage(Pose{.hardHat = true});
    for (auto _ : state)
        benchmark::DoNotOptimize(findHead(*image));
}
BENCHMARK(findHeadOnly);

}  // namespace
}  // namespace zibble
