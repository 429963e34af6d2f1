// Framing and dispatch of a recorded mix of server packets from memory,
// against memcpy of the same bytes.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "app/QuillonView.h"
#include "app/ReceiveDispatch.h"
#include "fixtures/TestArchive.h"
#include "fixtures/PacketStream.h"
#include "net/PacketAssembler.h"
#include "platform/Debug.h"
#include "platform/headless/HeadlessPlatform.h"
#include "world/ObjLayer.h"

namespace {

// Built once on the first call and shared by every benchmark: the mix is appended whole until the
// size reaches 1u << 20 (1,048,576) bytes, so the result is a whole number of mixes and can pass a
// megabyte by less than one mix.
const std::vector<uint8_t>& Stream()
{
    // The mix repeated to about a megabyte.
    static const std::vector<uint8_t> stream = [] {
        const std::vector<uint8_t> mix = MakeServerPacketMix();
        std::vector<uint8_t> s;
        while (s.size() < (1u << 20))
            s.insert(s.end(), mix.begin(), mix.end());
        return s;
    }();
    return stream;
}

// Frames the whole stream with a fresh assembler and counts each kReady result, giving the number
// of ReceiveDispatch calls that one copy of the stream feeds.
size_t PacketsInStream()
{
    CPacketAssembler a;
    CMemoryByteSource src;
    src.Append(Stream());
    size_t n = 0;
    while (a.Assemble(src) == CPacketAssembler::kReady)
        ++n;
    return n;
}

void BM_Memcpy(benchmark::State& state)
{
    const std::vector<uint8_t>& s = Stream();
    std::vector<uint8_t> dst(s.size());
    // DoNotOptimize and ClobberMemory keep the copy from being dropped as a store nobody reads.
    for (auto _ : state) {
        std::memcpy(dst.data(), s.data(), s.size());
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    // Every benchmark here reports iterations times the stream size, so their byte rates compare
    // directly.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * s.size()));
}

void BM_Framing(benchmark::State& state)
{
    const std::vector<uint8_t>& s = Stream();
    CPacketAssembler a;
    CMemoryByteSource src;
    size_t packets = 0;
    // Each iteration refills the source with exactly one copy and resets the assembler, so every
    // pass frames the same bytes from the start.
    for (auto _ : state) {
        src.Clear();
        src.Append(s);
        a.Reset();
        while (a.Assemble(src) == CPacketAssembler::kReady)
            ++packets;
        benchmark::DoNotOptimize(packets);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * s.size()));
    // packets sums over all iterations, and kIsRate divides that sum by the elapsed time, giving
    // packets per second.
    state.counters["packets/s"] = benchmark::Counter(static_cast<double>(packets), benchmark::Counter::kIsRate);
}

void BM_FramingAndDispatch(benchmark::State& state)
{
    plat::CHeadlessPlatform platform;
    // Debug text is discarded so that output does not enter the timing.
    plat::SetDebugSink([](std::string_view) {});
    // The view reads its picture from the archive when it is made.
    CTestArchive archive(CTestArchive::MinimalGame());
    CQuillonView view;
    CObjLayer layer(nullptr, nullptr);
    layer.m_pMyChar = &layer.CharacterSlot(0);
    view.m_pObjLayer = &layer;
    CMemoryByteSource src;
    SetPacketSource(&src);
    const std::vector<uint8_t>& s = Stream();
    // Counted here, outside the timed loop.
    const size_t perRun = PacketsInStream();
    size_t packets = 0;
    for (auto _ : state) {
        // These four steps put the receive state, the two globals and the dialog list back to the
        // same values before each pass.
        ResetReceiveState();
        g_versionConfirmed = 1;
        g_playerIdState = 1;
        platform.dialogs.boxes.clear();
        src.Clear();
        src.Append(s);
        // One call for each packet that framing found in the stream.
        for (size_t i = 0; i < perRun; ++i)
            view.ReceiveDispatch();
        packets += perRun;
    }
    // Teardown runs in the reverse order of setup, before the locals go out of scope.
    SetPacketSource(nullptr);
    view.m_pObjLayer = nullptr;
    plat::SetDebugSink({});
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * s.size()));
    state.counters["packets/s"] = benchmark::Counter(static_cast<double>(packets), benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(BM_Memcpy);
BENCHMARK(BM_Framing);
BENCHMARK(BM_FramingAndDispatch);
namespace {

// Prints each run's time per byte as a multiple of memcpy's.
class CRatioReporter : public benchmark::ConsoleReporter {
public:
    // Each run is shown as usual, then its name and adjusted time per iteration are kept if it ran
    // at all.
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (r.iterations > 0)
                m_perIter.emplace_back(r.benchmark_name(), r.GetAdjustedRealTime());
    }
    // Since all three benchmarks handle the same bytes, the per-iteration ratio equals the
    // per-byte ratio. For example, 3.0 ms against 0.1 ms prints 30.0 x memcpy. With no BM_Memcpy
    // entry, or a zero time for it, no ratios are printed. BM_Memcpy itself prints as 1.0.
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        double memcpyTime = 0;
        for (const auto& [name, t] : m_perIter)
            if (name == "BM_Memcpy")
                memcpyTime = t;
        if (memcpyTime <= 0)
            return;
        for (const auto& [name, t] : m_perIter)
            std::printf("%-24s %10.1f x memcpy\n", name.c_str(), t / memcpyTime);
    }

private:
    std::vector<std::pair<std::string, double>> m_perIter;
};

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    CRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
