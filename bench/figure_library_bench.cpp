// The figure's animation library: what building it costs, and what a night of candle light leaves in memory.
//
// Run a Release build: bench_figure_library_bench. The first two benchmarks measure the library's first use,
// which happens once per process, so each runs exactly one iteration and must run before anything else
// touches the library (keep them first and do not filter them out of a run you read them from).

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <unordered_set>
#include <vector>

#include "figure/animations.h"
#include "figure/look.h"
#include "figure/raster_cache.h"
#include "figure/scenes.h"
#include "util/seeded_random.h"

namespace zibble {
namespace {

constexpr double displayScale = 4;  // device pixels per point on the strip
constexpr int displayWidth = 170;   // 42.5 points at scale 4
constexpr int displayHeight = 115;  // 28.75 points at scale 4

// Every image of the fixed library once: all fixed lists, the rest image and the laptop images.
std::vector<ImageRef> buildFixedLibrary() {
    std::unordered_set<const Image*> seen;
    std::vector<ImageRef> images;
    const auto keep = [&](const ImageRef& image) {
        if (seen.insert(image.get()).second) images.push_back(image);
    };
    keep(restImage());
    for (const ImageRef& image : laptopImages())
        keep(image);
    for (std::string_view name : fixedAnimationNames())
        for (const Frame& frame : fixedAnimationNamed(name)->frames)
            keep(frame.image);
    return images;
}

std::size_t heapInUse() {
    return mallinfo2().uordblks;
}

// First use of the whole fixed library, then every distinct image rasterized at display scale: the cost
// of the first pass through everything the figure can show.
void BM_BuildAndRasterizeFixedLibrary(benchmark::State& state) {
    std::size_t images = 0, frames = 0;
    for (auto _ : state) {
        const std::vector<ImageRef> library = buildFixedLibrary();
        for (const ImageRef& image : library)
            benchmark::DoNotOptimize(rasterizeAtScale(*image, displayScale));
        images = library.size();
    }
    for (std::string_view name : fixedAnimationNames())
        frames += fixedAnimationNamed(name)->size();
    state.counters["distinct_images"] = static_cast<double>(images);
    state.counters["frames"] = static_cast<double>(frames);
}
BENCHMARK(BM_BuildAndRasterizeFixedLibrary)->Iterations(1)->Unit(benchmark::kMillisecond);

// Building alone, once the tables are warm: collecting every list (a table lookup per name).
void BM_LookUpFixedLibrary(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(buildFixedLibrary());
}
BENCHMARK(BM_LookUpFixedLibrary)->Unit(benchmark::kMicrosecond);

// Rasterizing every distinct image of the library at display scale, repeatable.
void BM_RasterizeFixedLibrary(benchmark::State& state) {
    const std::vector<ImageRef> library = buildFixedLibrary();
    for (auto _ : state)
        for (const ImageRef& image : library)
            benchmark::DoNotOptimize(rasterizeAtScale(*image, displayScale));
    state.counters["images"] = static_cast<double>(library.size());
}
BENCHMARK(BM_RasterizeFixedLibrary)->Unit(benchmark::kMillisecond);

// Eight hours of night idling in the nightcap, played as the strip plays it: every frame dressed by the
// look overlay and its pixels taken through the pixel cache at display size. The heap left in use at the end
// (lists released, caches kept) is what the night costs; the peak is sampled after every list.
void BM_NightOfNightIdleInNightcap(benchmark::State& state) {
    const Look nightcap{Hat::nightcap, false, 0};
    constexpr double night = 8 * 3600.0;
    for (auto _ : state) {
        SeededRandom random(7);
        buildFixedLibrary();  // the library is there before the night starts
        const std::size_t before = heapInUse();
        std::size_t peak = 0, peakBesidePixels = 0, lists = 0, frames = 0, largestLookCache = 0;
        for (double played = 0; played < night; ++lists) {
            const FrameList list = nightIdle(random);
            for (const Frame& frame : list.frames) {
                const ImageRef dressed = applyLook(frame.image, nightcap);
                benchmark::DoNotOptimize(rasterCached(dressed, displayWidth, displayHeight));
                played += frame.secs;
                ++frames;
            }
            largestLookCache = std::max(largestLookCache, lookCacheSize());
            const std::size_t grown = heapInUse() - before;
            peak = std::max(peak, grown);
            peakBesidePixels = std::max(peakBesidePixels, grown - std::min(grown, rasterCacheBytes()));
        }
        const std::size_t after = heapInUse() - before;
        state.counters["left_MB"] = static_cast<double>(after) / (1024.0 * 1024.0);
        state.counters["peak_MB"] = static_cast<double>(peak) / (1024.0 * 1024.0);
        // Mostly the look cache's entries: the pictures it keeps alive with their dressed versions.
        state.counters["peak_beside_pixels_MB"] = static_cast<double>(peakBesidePixels) / (1024.0 * 1024.0);
        state.counters["pixel_cache_MB"] = static_cast<double>(rasterCacheBytes()) / (1024.0 * 1024.0);
        state.counters["look_entries_end"] = static_cast<double>(lookCacheSize());
        state.counters["look_entries_max"] = static_cast<double>(largestLookCache);
        state.counters["lists"] = static_cast<double>(lists);
        state.counters["frames"] = static_cast<double>(frames);
    }
}
BENCHMARK(BM_NightOfNightIdleInNightcap)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zibble
