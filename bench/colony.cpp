// A full colony: 280 working facilities (every type, each producing and
// using energy) with the twelve features, spread over the ground two map
// units apart. One production tick, and one colony frame (the ground under
// the camera and every object), against memcpy of the colony view.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "RatioReporter.h"
#include "colony/SimBuildingTable.h"
#include "colony/SimColony.h"
#include "colony/SimCursorFacility.h"
#include "colony/SimFeature.h"
#include "colony/SimTerrain.h"
#include "core/Blit.h"
#include "core/ByteReader.h"
#include "fixtures/ColonySprites.h"
#include "datafiles/FacilityDatBuilder.h"
#include "fixtures/TestArchive.h"
#include "support/TestWorld.h"

namespace {

// 280 facilities fill 14 rows of 20 in the placement loop below.
constexpr int kFacilities = 280;
// The bytes in the colony's view, 800 per row times the terrain's view height, copied by the
// memcpy reference.
constexpr int kViewBytes = 800 * CSimTerrain::kViewHeight;

CArchiveBuilder ColonyArchive()
{
    CArchiveBuilder b = CTestArchive::MinimalGame();
    CColonySprites::AddTo(b);
    return b;
}

struct Fixture {
    CTestWorld world{ColonyArchive()};
    std::vector<uint8_t> screen = std::vector<uint8_t>(800 * 600);
    Fixture()
    {
        // Every recipe code of a facility with energy, production and
        // capacity, so the tick takes every branch of its sums.
        CFacilityDatBuilder dat;
        // For each recipe, the capacity is large enough never to cap production, and only codes
        // ending in L get energy 50; all others get -1.
        for (const char* code : {"EEW", "EEB", "EER", "EEY", "EEL", "EWW", "EWL", "EWY", "EWR", "EWB", "ELL"}) {
            FacilityValues v;
            v.capacity = {1000000, 1000000, 1000000};
            v.energy = code[2] == 'L' ? 50 : -1;
            v.production = {3, 1, 1, 1, 0};
            dat.Add(code, v);
        }
        const Bytes file = dat.Build();
        CByteReader r(file.data(), file.size());
        g_simBuildingTable.ReadFacilityData(r);
        g_simBuildingTable.LoadSprites();
        // Character record values are set before the colony is built, and the tick reads the world
        // state it is given.
        world.MyRecord().SetU32(CharacterRecord::kServerValue28, 200);
        world.MyRecord().SetU32(CharacterRecord::kGameTime, 100000);

        // Clears the colony before the facilities are added.
        g_simColony.Reset(3);
        for (int i = 0; i < kFacilities; ++i) {
            // Types cycle from 1 to 57. The headquarters type is swapped for type 11, so no
            // facility of that type is built.
            const int type = 1 + i % 57;
            // Positions step two units apart: x = (i % 20) * 2 - 20 covers -20..18 and y = (i /
            // 20) * 2 - 14 covers -14..12; for example, i = 21 lands at (-18, -12). The last
            // argument cycles 0, 1, 2.
            g_simColony.Add(new CSimFacility(type == kSimHeadquarters ? 11 : type, (i % 20) * 2 - 20,
                                             (i / 20) * 2 - 14, 0, 1, i % 3));
        }
        // Sorting once after all the adds puts the objects in depth order before any frame draws
        // them.
        g_simColony.SortByDepth();
        // The clip rectangle covers the whole 800 x 600 screen buffer the frame draws into.
        SetSpriteClipRect(0, 0, 800, 600);
    }
};

Fixture& Data()
{
    // A function-local static builds the colony on first use, and every benchmark then shares it.
    static Fixture f;
    return f;
}

void BM_ColonyTick(benchmark::State& state)
{
    Fixture& f = Data();
    for (auto _ : state) {
        // The colony value is reset before every tick, so each iteration starts from the same
        // state instead of building on the previous tick.
        g_simColony.m_colonyValue = 5000;
        g_simColony.Tick();
        benchmark::DoNotOptimize(g_simColony.m_colonyValue);
    }
    (void)f;
}
BENCHMARK(BM_ColonyTick)->Unit(benchmark::kMicrosecond);

void BM_ColonyFrame(benchmark::State& state)
{
    Fixture& f = Data();
    for (auto _ : state) {
        // Terrain first, then the objects over it, as one frame draws them.
        g_simTerrain.Draw(f.screen.data());
        g_simColony.DrawObjects(f.screen.data());
        benchmark::DoNotOptimize(f.screen.data());
    }
}
BENCHMARK(BM_ColonyFrame)->Unit(benchmark::kMicrosecond);

void BM_MemcpyView(benchmark::State& state)
{
    Fixture& f = Data();
    // The reference source is filled with a constant; only the copy's cost matters.
    std::vector<uint8_t> from(kViewBytes, 9);
    for (auto _ : state) {
        std::memcpy(f.screen.data(), from.data(), kViewBytes);
        benchmark::DoNotOptimize(f.screen.data());
    }
}
BENCHMARK(BM_MemcpyView)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    CRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double tick = reporter.Time("BM_ColonyTick");
    const double frame = reporter.Time("BM_ColonyFrame");
    const double ref = reporter.Time("BM_MemcpyView");
    // The lines are printed only when all three benchmarks ran and reported a positive time.
    if (tick > 0 && frame > 0 && ref > 0) {
        std::printf("colony tick over %d facilities: %.1f us (budget 100 us), %.2f x memcpy of the view\n",
                    kFacilities, tick, tick / ref);
        std::printf("colony frame: %.1f us (budget 2000 us of the 33 ms frame), %.2f x memcpy of the view\n", frame,
                    frame / ref);
    }
    benchmark::Shutdown();
    return 0;
}
