// CSlrList::Decode against memcpy of the bytes it produces.
#include <benchmark/benchmark.h>

#include <cstring>
#include <ctime>
#include <memory>
#include <vector>

#include "RatioReporter.h"
#include "core/SlrList.h"
#include "datafiles/RleEncoder.h"
#include "datafiles/SpriteWriter.h"

namespace {

// A window face: opaque with rounded corners, a few transparent holes and
// some detail lines, as the UI's lists are.
PixelMatrix WindowFace(uint32_t w, uint32_t h, uint32_t seed)
{
    PixelMatrix m(w, h);
    for (uint32_t y = 0; y < h; ++y) {
        for (uint32_t x = 0; x < w; ++x) {
            // This is the distance into a corner square, from 8 at the edge down to 0. For
            // example, x = 0 gives 8, and x = w - 1 gives 8. Outside the corner squares it is 0.
            const uint32_t cx = x < 8 ? 8 - x : (x >= w - 8 ? x - (w - 9) : 0);
            const uint32_t cy = y < 8 ? 8 - y : (y >= h - 8 ? y - (h - 9) : 0);
            // The pixel is left out when it lies beyond radius 8. For example, (0, 0) gives 64 +
            // 64 = 128, so it is cut. (0, 8) gives 64 + 0, so it stays.
            if (cx * cx + cy * cy > 64)
                continue;  // corner
            // The hole covers rows 21 to 29 and columns w/2 + 1 to w/2 + 11, which is 9 by 11
            // pixels.
            if (y > 20 && y < 30 && x > w / 2 && x < w / 2 + 12)
                continue;  // a hole
            // Opaque pixels take values 40 to 99, varying with x, y and seed, so every frame
            // differs.
            m.At(x, y) = static_cast<uint8_t>(40 + ((x * 7 + y * 3 + seed) % 60));
        }
    }
    return m;
}

// Eight 256 x 192 faces are run-length encoded and written into one SLR file held in memory.
struct Fixture {
    std::vector<uint8_t> file;
    size_t outBytes = 0;
    Fixture()
    {
        std::vector<SpriteFrameDef> frames;
        for (uint32_t i = 0; i < 8; ++i)
            frames.push_back(CSpriteWriter::Frame(CRleEncoder::Encode(WindowFace(256, 192, i))));
        file = CSpriteWriter::SlrFile(frames);
        // 8 * (49,152 + 8) = 393,280 bytes, the figure all three benchmarks use for their byte
        // rates.
        outBytes = 8 * (256 * 192 + 8);
    }
};

// Built on the first call and shared, so the encoding is never timed.
const Fixture& Data()
{
    static Fixture f;
    return f;
}

// Monotonic seconds, used for the UseManualTime benchmarks below.
double Seconds()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

void BM_SlrDecode(benchmark::State& state)
{
    const Fixture& f = Data();
    CSlrList source;
    // Loaded once; each iteration then works on a copy of this list.
    source.LoadFromMemory(f.file.data(), f.file.size());
    // Only the decode is timed; the copies it starts from are made before.
    for (auto _ : state) {
        CSlrList list(source);
        const double t0 = Seconds();
        list.Decode();
        benchmark::DoNotOptimize(list.GetFrame(0));
        // Only the interval around Decode is reported, so the copy's construction and destruction
        // are left out.
        state.SetIterationTime(Seconds() - t0);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.outBytes));
}
BENCHMARK(BM_SlrDecode)->UseManualTime();

void BM_MemcpyReference(benchmark::State& state)
{
    const Fixture& f = Data();
    std::vector<uint8_t> from(f.outBytes, 7);
    for (auto _ : state) {
        // Fresh buffers as Decode allocates them, of the same sizes.
        const double t0 = Seconds();
        // Allocation is inside the timed window, but out is freed at the end of the body, after
        // the time is taken.
        std::vector<std::unique_ptr<uint8_t[]>> out(8);
        for (size_t i = 0; i < 8; ++i) {
            // Each buffer holds outBytes / 8 = 49,160 bytes, the size of one frame.
            out[i].reset(new uint8_t[f.outBytes / 8]);
            std::memcpy(out[i].get(), from.data() + i * (f.outBytes / 8), f.outBytes / 8);
        }
        benchmark::DoNotOptimize(out[0].get());
        state.SetIterationTime(Seconds() - t0);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.outBytes));
}
BENCHMARK(BM_MemcpyReference)->UseManualTime();

void BM_MemcpyWarm(benchmark::State& state)
{
    const Fixture& f = Data();
    // The destination is allocated once and reused, so only the copy itself is measured.
    std::vector<uint8_t> from(f.outBytes, 7), to(f.outBytes);
    for (auto _ : state) {
        const double t0 = Seconds();
        std::memcpy(to.data(), from.data(), f.outBytes);
        benchmark::DoNotOptimize(to.data());
        state.SetIterationTime(Seconds() - t0);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.outBytes));
}
BENCHMARK(BM_MemcpyWarm)->UseManualTime();

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    CRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Benchmarks that use UseManualTime report under their name with "/manual_time" appended.
    const double decode = reporter.Time("BM_SlrDecode/manual_time");
    const double ref = reporter.Time("BM_MemcpyReference/manual_time");
    const double warm = reporter.Time("BM_MemcpyWarm/manual_time");
    if (decode > 0 && ref > 0 && warm > 0)
        std::printf("Decode speed / memcpy into fresh buffers: %.2f; / memcpy into a warm buffer: %.2f\n",
                    ref / decode, warm / decode);
    benchmark::Shutdown();
    return 0;
}
