/*
 * Checks the game-data layer: the two stat-to-level tables and their clamping readers, and how
 * effect sets and object files load. In the loading tests, a `CTestWorld` is built over an archive
 * from `CArchiveBuilder`, `CStageHolder` loads its object files into the world, and the tests then
 * inspect the global effect sets. `FreeGameData` must run before the next world is built, so every
 * set starts empty. The last test instead runs the full harness and checks that the effect sets
 * load with the first game frame.
 */
#include <gtest/gtest.h>

#include "app/FrameClock.h"
#include "app/QuillonView.h"
#include "fixtures/IntroArchive.h"
#include "datafiles/ObrBuilder.h"
#include "datafiles/RleEncoder.h"
#include "datafiles/SpriteWriter.h"
#include "fixtures/TestArchive.h"
#include "rules/GameData.h"
#include "support/Harness.h"
#include "support/TestWorld.h"
#include "world/CharacterRecord.h"
#include "world/StageHolder.h"

namespace {

TEST(StatLevelTables, TellingRowsAndLevelStarts)
{
    ASSERT_EQ(StatLevelTableA.size(), 2030u);
    ASSERT_EQ(StatLevelTableB.size(), 1524u);
    // Pinned entries, including both sides of the level 47 and 48 boundary (736 and 737) and the
    // last index.
    const int a[][2] = {{0, 0}, {1, 1}, {4, 3}, {5, 4}, {100, 18}, {500, 39}, {706, 46}, {707, 47},
                        {736, 47}, {737, 48}, {1000, 55}, {1500, 68}, {1976, 77}, {1977, 78}, {2029, 78}};
    for (const auto& r : a)
        EXPECT_EQ(StatLevelTableA[static_cast<size_t>(r[0])], static_cast<uint32_t>(r[1])) << "A " << r[0];
    const int b[][2] = {{0, 0}, {4, 4}, {5, 4}, {6, 5}, {100, 20}, {500, 45}, {1000, 64}, {1483, 77}, {1484, 78},
                        {1523, 78}};
    for (const auto& r : b)
        EXPECT_EQ(StatLevelTableB[static_cast<size_t>(r[0])], static_cast<uint32_t>(r[1])) << "B " << r[0];
    // Non-decreasing by steps of one; A's widths are max(1, 2L/3) except
    // level 47's 30, B's max(1, L/2).
    int startA = 0;
    int startB = 0;
    for (int level = 1; level <= 78; ++level) {
        // Level L begins where level L - 1's run ends. Level 47's run is 30 wide, so level 48
        // starts at 707 + 30 = 737. A run is never narrower than 1, so level 1 starts at index 1.
        startA += level - 1 == 47 ? 30 : std::max(1, 2 * (level - 1) / 3);
        startB += std::max(1, (level - 1) / 2);
        EXPECT_EQ(StatLevelTableA[static_cast<size_t>(startA)], static_cast<uint32_t>(level));
        EXPECT_EQ(StatLevelTableA[static_cast<size_t>(startA - 1)], static_cast<uint32_t>(level - 1));
        EXPECT_EQ(StatLevelTableB[static_cast<size_t>(startB)], static_cast<uint32_t>(level));
        EXPECT_EQ(StatLevelTableB[static_cast<size_t>(startB - 1)], static_cast<uint32_t>(level - 1));
    }
    EXPECT_EQ(startA, 1977);
    EXPECT_EQ(startB, 1484);
    // The difference is unsigned, so a drop would wrap to a large value and fail too. This checks
    // that the tables never fall and never skip a level.
    for (size_t i = 1; i < StatLevelTableA.size(); ++i)
        EXPECT_LE(StatLevelTableA[i] - StatLevelTableA[i - 1], 1u);
    for (size_t i = 1; i < StatLevelTableB.size(); ++i)
        EXPECT_LE(StatLevelTableB[i] - StatLevelTableB[i - 1], 1u);
    // The readers clamp what the signed record words can hold.
    EXPECT_EQ(StatLevelA(-32768), 0);
    EXPECT_EQ(StatLevelA(32767), 78);
    EXPECT_EQ(StatLevelB(-1), 0);
    EXPECT_EQ(StatLevelB(1524), 78);
}

TEST(InitGameData, LoadsTheFiveEffectSetsAndLeavesMissingOnesEmpty)
{
    const auto frame = [](uint32_t seed) {
        return CSpriteWriter::Frame(CRleEncoder::Encode(CRleEncoder::Pattern(6, 4, seed)));
    };
    const auto level = [](uint32_t seed) {
        return CSpriteWriter::Frame(CRleEncoder::Encode(CRleEncoder::Pattern(6, 4, seed, true)));
    };
    CArchiveBuilder b = CTestArchive::MinimalGame();
    b.Add("POWERBRAKE.TLR", CSpriteWriter::EffectFile("dash", {frame(1), frame(2)}, {level(1), level(2)}, {}));
    b.Add("MAGICBALL.TLR", CSpriteWriter::EffectFile("ball", {frame(3)}, {level(3)}, {{"MAGICUP_0", 0, {{0, 0, 0, ""}}}}));
    auto damaged = CSpriteWriter::EffectFile("force", {frame(4)}, {level(4)}, {});
    // Cut in half, the file cannot be parsed, so that set stays empty while the load as a whole
    // still reports 1.
    damaged.resize(damaged.size() / 2);
    b.Add("MaximumForce.TLR", damaged);
    CTestWorld world(b);
    // The object files go into the test world's object layer.
    CStageHolder holder(g_pView);
    EXPECT_EQ(holder.LoadObjectFiles(), 1);
    EXPECT_EQ(g_powerBrakeSet.GetFrameCount(), 2);
    EXPECT_EQ(g_magicBallSet.GetFrameCount(), 1);
    EXPECT_EQ(g_magicBallSet.FindAnimation("MAGICUP_0"), 0);
    // No whip or esper file is in the archive, so those sets are left empty without failing the
    // load.
    EXPECT_EQ(g_whipSet.GetFrameCount(), 0);
    EXPECT_EQ(g_esperAttSet.GetFrameCount(), 0);
    EXPECT_EQ(g_maximumForceSet.GetFrameCount(), 0);
    // `FreeGameData` empties the sets. The next world would otherwise start with frames left over
    // from this test.
    FreeGameData();
    EXPECT_EQ(g_powerBrakeSet.GetFrameCount(), 0);
}

TEST(InitGameData, TheLoadingScreenVariantLoadsTheSameAndShowsItsFiveSteps)
{
    CArchiveBuilder b = CTestArchive::MinimalGame();
    CObrBuilder chr("CHR");
    // The character's strength of 12 is the value checked below in the player's own record.
    chr.Character("eric", CObrBuilder::CharRecord("0", 0, 0, 12)).AnimSet("eric");
    b.Replace("eric.obr", chr.Build());
    for (bool alt : {false, true}) {
        SCOPED_TRACE(alt);
        CTestWorld world(b);
        CStageHolder holder(g_pView);
        EXPECT_EQ(alt ? holder.LoadObjectFilesAlt() : holder.LoadObjectFiles(), 1);
        // Only the alternate loader reports progress to the view, five steps from 75 to 100.
        EXPECT_EQ(g_pView->LoadingSteps(), alt ? (std::vector<int>{75, 80, 90, 95, 100}) : std::vector<int>{});
        EXPECT_EQ(world.Layer().GetCharEntryCount(), 1);
        EXPECT_EQ(world.MyRecord().I32(CharacterRecord::kStrength), 12) << "the first character's record";
        // Freed at the end of each pass, so the second variant starts with empty data.
        FreeGameData();
    }
}

TEST(InitGameData, TheFirstFrameLoadsTheEffectSetsWithTheObjectFiles)
{
    const auto frame = CSpriteWriter::Frame(CRleEncoder::Encode(CRleEncoder::Pattern(5, 5, 9)));
    const auto level = CSpriteWriter::Frame(CRleEncoder::Encode(CRleEncoder::Pattern(5, 5, 9, true)));
    CArchiveBuilder b = CIntroArchive::Game();
    b.Add("esperatt.TLR", CSpriteWriter::EffectFile("esper", {frame, frame, frame}, {level, level, level}, {}));
    CTestArchive archive(b, false);
    CHarness h(1000);
    ASSERT_TRUE(h.Start());
    // Nothing is loaded before the first game frame has run.
    EXPECT_EQ(g_esperAttSet.GetFrameCount(), 0);
    ASSERT_TRUE(h.RunUntil([] { return g_gameFrameCount >= 1; }));
    // By the first frame the esper set holds all three frames, while the whip set, with no file in
    // the archive, stays empty.
    EXPECT_EQ(g_esperAttSet.GetFrameCount(), 3);
    EXPECT_EQ(g_whipSet.GetFrameCount(), 0);
}

}  // namespace
