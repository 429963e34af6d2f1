// The 24 ability routines, frame by frame on a caster whose sprite set
// carries every action code: when each finishes, what it starts and plays,
// which hit or heal it queues and when, and that the pools end up clean.
#include <gtest/gtest.h>

#include <climits>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "EffectBed.h"
#include "effects/AbilityCaster.h"
#include "effects/AreaHit.h"
#include "platform/Crt.h"
#include "rules/AbilityTable.h"
#include "rules/CalcData.h"
#include "world/Character.h"
#include "world/ObjLayer.h"
#include "world/TileGeometry.h"

namespace {

// A call number paired with a value that was observed after that call; RunAbility fills lists of
// these in call order.
struct Call {
    int call;
    int value;
};

struct RoutineRun {
    int finished = 0;                          // the call that returned 1
    std::map<int, int> started;                // call -> effects started in it
    // Call number mapped to the names of the sounds played during that call, as CEffectBed::Sounds
    // matches them by length.
    std::map<int, std::vector<std::string>> sounds;
    std::vector<Call> pending;                 // call -> the target's pending amount after it
    std::vector<Call> expectedHits;            // the same, as CalcDamage gives it
    int drainFrames = 0;                       // DrawAll frames until every pool was idle
    int drainHit = 0;                          // drain frame of an effect's first hit on the target
};

// Each routine call reseeds with kSeed plus the call number, so a run is repeatable. The same seed
// can then be set again to recompute what the routine drew.
constexpr int kSeed = 1000;

// Every call of the area hook, across all rows of a test, as (x * 1000 + y, id); tile (23, 20)
// becomes 23020.
std::vector<std::pair<int, int>> g_areaHits;
void RecordArea(CObjLayer*, int x, int y, int id) { g_areaHits.push_back({x * 1000 + y, id}); }

// Runs ability id from my character at (20, 20) on a character at
// (23, 20) until it finishes, then draws the effects until they end.
RoutineRun RunAbility(CEffectBed& b, CCharacter& me, CCharacter& target, int id, int limit = 300)
{
    // Leftover effects from an earlier run would otherwise show up in the counts of started and
    // active effects.
    b.fx.ClearAll();
    // Only CounterBreak begins with a nonzero value, -5.
    const int value = id == kAbilityCounterBreak ? -5 : 0;
    // MagicHealing takes its amount from x rather than a tile. With 100 the first test expects a
    // heal of 264, the whole part of sqrt(700 x 100).
    const int x = id == kAbilityMagicHealing ? 100 : target.GetTileX();
    // These five begin with no target pointer. The target still stands at (23, 20), and only its
    // tile is passed.
    CCharacter* t = (id == kAbilityThunderBolt || id == kAbilityFireStorm || id == kAbilityEarthQuake ||
                     id == kAbilityEscape || id == kAbilityHealing)
                        ? nullptr
                        : &target;
    b.Begin(me, id, t, x, target.GetTileY(), value);
    // Drains the sounds played while the ability began, so that only sounds from routine calls are
    // recorded below.
    b.Sounds();
    RoutineRun r;
    // A hit or heal is seen as a change in the target's pending amount, measured from this
    // baseline.
    int pending = target.GetPendingAmount();
    // Call 1 is the first routine call, and the loop stops right after the call that returns 1. A
    // routine that never finishes leaves finished at 0 after limit calls.
    for (int call = 1; call <= limit && !r.finished; ++call) {
        // Only the net change in one call is recorded. An effect that starts and another that ends
        // in the same call cancel out.
        const int before = b.fx.CountActive();
        plat::SRand(static_cast<unsigned>(kSeed + call));
        if (Effects().RunAbilityRoutine(id, &me))
            r.finished = call;
        // For example, 3 means three more effects were active after the call than before it.
        if (b.fx.CountActive() != before)
            r.started[call] = b.fx.CountActive() - before;
        if (auto s = b.Sounds(); !s.empty())
            r.sounds[call] = s;
        // Records only changes, so a routine that queues the same amount twice in a row would show
        // one entry.
        if (target.GetPendingAmount() != pending) {
            pending = target.GetPendingAmount();
            r.pending.push_back({call, pending});
            // Resets the seed the call began with, so that CalcDamage draws from the same random
            // state the routine had. The main test expects both to give the same amount.
            plat::SRand(static_cast<unsigned>(kSeed + call));
            // Negated, because a queued hit shows as a negative pending amount; the main test
            // checks that it is below zero.
            r.expectedHits.push_back({call, -CalcDamage(id, me.GetCharRecord(), target.GetCharRecord())});
        }
    }
    // Draws frames until no effect is active, for at most 600. drainFrames ends as the number of
    // frames drawn.
    for (; r.drainFrames < 600 && b.fx.CountActive() > 0; ++r.drainFrames) {
        b.Frame();
        // Counts frames from 1, so 0 means that no effect changed the target's pending amount
        // while draining.
        if (!r.drainHit && target.GetPendingAmount() != pending)
            r.drainHit = r.drainFrames + 1;
    }
    return r;
}

// The expected outcome of one ability in the main test, compared field by field with a RoutineRun.
struct Row {
    int id;
    int finished;
    std::map<int, int> started;
    std::map<int, std::vector<std::string>> sounds;
    int hitCall;  // 0: the routine queues no hit itself
    // 1-based drain frame of the first hit from an effect, 0 when effects add none.
    int drainHit;
};

}  // namespace

// Worked against the comment in the table: 4 steps at 6 frames finish on call 24, and a hit marked
// on step 1 lands on call 7, the first call after the six of step 0. The spells take 12 raising
// calls, start their effect on call 13, hold 30 and lower 12, finishing on 12 + 30 + 12 = 54.
TEST(AbilityRoutines, EachOfThe24PlaysItsPlanAndLeavesThePoolsClean)
{
    using S = std::vector<std::string>;
    // 4 steps at 6 frames, the hit mark on step 1 (the start of frame 6);
    // the dash 5 steps; the spell phases 4 steps at 3 frames and 30 held.
    const Row rows[] = {
        {kAbilityEscape, 90, {}, {}, 0, 0},
        {kAbilityPowerBreak, 30, {{1, 1}}, {{1, S{"powerbreak.wav"}}}, 26, 0},
        {kAbilityCounterGuard, 1, {{1, 3}}, {{1, S{"healother.wav"}}}, 0, 0},
        {kAbilityGuardBreak, 30, {{1, 1}}, {{1, S{"powerbreak.wav"}}}, 26, 0},
        {kAbilityCounterBreak, 24, {}, {}, 1, 0},
        {kAbilityMaximumForce, 4, {{1, 1}}, {{1, S{"maxforce.wav"}}}, 0, 0},
        {kAbilityPowerBreakII, 30, {{1, 3}}, {{1, S{"powerbreak.wav"}}}, 6, 0},
        {kAbilityWarriorHealing, 24, {{1, 3}}, {{1, S{"healother.wav"}}}, 0, 0},
        {kAbilityFireStorm, 54, {{13, 1}}, {}, 0, 16},
        {kAbilityEvation, 1, {{1, 3}}, {{1, S{"healother.wav"}}}, 0, 0},
        {kAbilityHealing, 24, {{1, 1}}, {{1, S{"healself.wav"}}}, 0, 0},
        {kAbilityEarthQuake, 54, {{13, 1}}, {}, 0, 80},
        {kAbilityMagicHealing, 24, {{1, 2}}, {{1, S{"healself.wav"}}}, 0, 0},
        {kAbilityHealingII, 24, {{1, 2}}, {{1, S{"healself.wav"}}}, 0, 0},
        {kAbilityDevilHealing, 24, {{7, 1}}, {{7, S{"ghost.wav"}}}, 7, 0},
        {kAbilityCure, 24, {{1, 4}}, {{1, S{"healself.wav"}}}, 0, 0},
        {kAbilityElectricEye, 24, {{7, 2}}, {{7, S{"thunder1.wav"}}}, 7, 0},
        {kAbilityAirOn, 1, {{1, 3}}, {{1, S{"healother.wav"}}}, 0, 0},
        {kAbilityFreeze, 24, {{1, 2}}, {{1, S{"freeze.wav"}}}, 0, 0},
        {kAbilityThunderBolt, 24, {{7, 9}}, {{7, S{"thunder3.wav", "thunder1.wav"}}}, 0, 0},
        {kAbilityLighting, 24, {{7, 4}}, {{7, S{"thunder3.wav", "thunder1.wav"}}}, 7, 0},
        {kAbilityElectricEyeII, 24, {{7, 3}}, {{7, S{"thunder3.wav"}}}, 7, 0},
        {kAbilityHide, 24, {{1, 2}}, {{1, S{"hide.wav"}}}, 0, 0},
        {kAbilityPsychicforce, 24, {}, {{7, S{"18.wav"}}}, 7, 0},
    };
    // One row per ability. An ability added to the table without a row stops the test here.
    ASSERT_EQ(std::size(rows), static_cast<size_t>(kAbilityCount));
    g_areaHits.clear();
    // The hook stays set for all 24 rows, so the final check also proves that no other ability
    // reaches it.
    SetThunderBoltAreaHook(RecordArea);
    for (const Row& row : rows) {
        SCOPED_TRACE(AbilityTable[static_cast<size_t>(row.id)].english);
        CEffectBed b;
        // The caster always starts at (20, 20) and the target, id 100, at (23, 20), three tiles to
        // the east, as RunAbility assumes.
        CCharacter& me = b.bed.Me(20, 20);
        me.SetGroupKey({5});
        CCharacter& target = b.bed.Add(100, 23, 20, 1);
        // Read before the run, while HP is still untouched, for the HealingII cap check below.
        const int maxHp = CalcMaxHp(target.GetCharRecord());
        // HP 1 leaves room for the heal to show. For HealingII it also keeps the result below the
        // maximum unless the heal is large.
        if (row.id == kAbilityMagicHealing || row.id == kAbilityHealingII)
            target.GetCharRecord().SetU32(CharacterRecord::kHp, 1);
        // Set so that Escape can be seen clearing it.
        b.Layer().m_battleOver = 1;
        const RoutineRun r = RunAbility(b, me, target, row.id);
        EXPECT_EQ(r.finished, row.finished);
        EXPECT_EQ(r.started, row.started);
        EXPECT_EQ(r.sounds, row.sounds);
        // A routine with a hit queues exactly one during its calls. A routine without one, such as
        // the spells, queues none there, and its hits come from effects during draining.
        ASSERT_EQ(r.pending.size(), row.hitCall ? 1u : 0u);
        if (row.hitCall) {
            EXPECT_EQ(r.pending[0].call, row.hitCall);
            // The routine's amount must equal CalcDamage under the same seed.
            EXPECT_EQ(r.pending[0].value, r.expectedHits[0].value);
            EXPECT_LT(r.pending[0].value, 0);
        }
        EXPECT_EQ(r.drainHit, row.drainHit);
        // Every pool must be idle once draining stops. The frame count in the message shows how
        // long draining ran.
        EXPECT_EQ(b.fx.CountActive(), 0) << "after " << r.drainFrames << " frames";
        // What the routines leave behind.
        const int hp = target.GetCharRecord().I32(CharacterRecord::kHp);
        switch (row.id) {
        case kAbilityEscape:
            EXPECT_EQ(b.Layer().StageChange().GetType(), CStageChange::kLeaveBattle);
            EXPECT_EQ(b.Layer().StageChange().GetState(), CStageChange::kWipe);
            EXPECT_EQ(b.Layer().m_battleOver, 0u);
            break;
        case kAbilityPowerBreak:
            // The dash stops on tile 22, next to the target on 23. The caster's handle moves with
            // it in the object grid, and its starting cell is emptied.
            EXPECT_EQ(me.GetTileX(), 22) << "the tile before the target";
            EXPECT_EQ(b.Layer().GetObjectCell(22, 20), me.GetHandle());
            EXPECT_EQ(b.Layer().GetObjectCell(20, 20), kCellEmpty);
            break;
        case kAbilityGuardBreak: EXPECT_EQ(me.GetTileX(), 24) << "past the target"; break;
        // The heal from x = 100 is not capped by the maximum HP.
        case kAbilityMagicHealing: EXPECT_EQ(hp, 1 + 264) << "sqrt(700 x 100), no cap"; break;
        case kAbilityHealingII: {
            // HealingII computes its heal on call 1, so seeding with kSeed + 1 reproduces the
            // amount, which is then capped at the maximum HP read before the run.
            plat::SRand(kSeed + 1);
            EXPECT_EQ(hp, std::min(1 + CalcDamage(row.id, me.GetCharRecord(), target.GetCharRecord()), maxHp));
            break;
        }
        case kAbilityFreeze: EXPECT_TRUE(target.IsFrozen()); break;
        case kAbilityHide: EXPECT_TRUE(target.IsHidden()); break;
        case kAbilityPsychicforce: EXPECT_EQ(b.Layer().m_deathMarkFlag, 1u); break;
        default: break;
        }
    }
    // Unhooked before asserting, so that a failing assertion does not leave the hook pointing at
    // this test's recorder.
    SetThunderBoltAreaHook(nullptr);
    // Only one area hit is recorded in all 24 runs: on the target's tile, 23 * 1000 + 20, with the
    // caster's id.
    EXPECT_EQ(g_areaHits, (std::vector<std::pair<int, int>>{{23020, CCreatureBed::kMyId}})) << "the caster's id";
}

// Runs every ability twice, once with casts of zero frames per step and once with the listed
// action families left out of the set. It checks that each finishes on call 1 with no effect,
// sound or hit, and with the caster unmoved.
TEST(AbilityRoutines, WithoutFramesPerStepOrAnimationTheyFinishAtOnceStartingNothing)
{
    CasterSetOptions noTicks;
    noTicks.castTicks = 0;
    CasterSetOptions none;
    // Each listed code removes that code's whole family from the caster set (see BuildCasterSet).
    none.missing = {8, 16, 24, 25, 41, 44, 52, 60, 68, 76};
    for (const CasterSetOptions* options : {&noTicks, &none}) {
        for (int id = 0; id < kAbilityCount; ++id) {
            // Escape and the spells keep their own pace.
            if (options == &noTicks && (id == kAbilityEscape || id == kAbilityFireStorm || id == kAbilityEarthQuake))
                continue;
            SCOPED_TRACE(id);
            CEffectBed b(*options);
            CCharacter& me = b.bed.Me(20, 20);
            CCharacter& target = b.bed.Add(100, 23, 20, 1);
            // A limit of 5 calls keeps a routine that does not finish at once from running long;
            // it would fail the finished check below.
            const RoutineRun r = RunAbility(b, me, target, id, 5);
            EXPECT_EQ(r.finished, 1);
            EXPECT_TRUE(r.started.empty());
            EXPECT_TRUE(r.sounds.empty());
            EXPECT_TRUE(r.pending.empty());
            EXPECT_EQ(me.GetTileX(), 20);
        }
    }
}

TEST(AbilityRoutines, EndFramesAtOrBelowZeroFinishAtOnce)
{
    // CounterGuard ends after (steps - 2) x (k - 6) frames, MaximumForce
    // after (steps - 2) x (k - 4).
    const struct {
        // With 4 steps, CounterGuard at 8 ticks ends after 2 x 2 = 4 calls, and MaximumForce at 7
        // ticks ends after 2 x 3 = 6 calls. At 6 and 4 ticks, or fewer, the product is zero or
        // negative, and each finishes on call 1.
        int id, ticks, finished;
    } rows[] = {{kAbilityCounterGuard, 5, 1}, {kAbilityCounterGuard, 6, 1}, {kAbilityCounterGuard, 8, 4},
                {kAbilityMaximumForce, 3, 1}, {kAbilityMaximumForce, 4, 1}, {kAbilityMaximumForce, 7, 6}};
    for (auto row : rows) {
        SCOPED_TRACE(row.id * 100 + row.ticks);
        CasterSetOptions o;
        o.castTicks = row.ticks;
        CEffectBed b(o);
        CCharacter& me = b.bed.Me(20, 20);
        CCharacter& target = b.bed.Add(100, 23, 20, 1);
        EXPECT_EQ(RunAbility(b, me, target, row.id).finished, row.finished);
    }
}

TEST(AbilityRoutines, FreezeAndHideBurstFromTheSetsOfTheirColours)
{
    using M = CEffectManager;
    // One routine call each, then the sets of the active sprite effects are compared.
    for (const int id : {kAbilityFreeze, kAbilityHide}) {
        SCOPED_TRACE(id);
        CEffectBed b;
        CCharacter& me = b.bed.Me(20, 20);
        CCharacter& target = b.bed.Add(100, 23, 20, 1);
        b.Begin(me, id, &target, target.GetTileX(), target.GetTileY());
        Effects().RunAbilityRoutine(id, &me);
        // A multiset, so that the order of the pools does not matter and a set used twice would
        // count twice.
        std::multiset<const CEffectSpriteSet*> sets;
        b.fx.ForEachInstance([&](const CEffect& e) {
            if (const auto* t = dynamic_cast<const CTlrEffect*>(&e); t && e.IsActive())
                sets.insert(t->GetSet());
        });
        const bool freeze = id == kAbilityFreeze;
        // Freeze uses green and Hide uses yellow, one use-item set and one used-item set each. The
        // message names the used-item file that the colour selects.
        EXPECT_EQ(sets, (std::multiset<const CEffectSpriteSet*>{
                            &b.fx.UseItemSet(freeze ? M::colourGreen : M::colourYellow),
                            &b.fx.UsedItemSet(freeze ? M::usedGreen1 : M::usedYellow1)}))
            << "\"data\\used_item1_" << (freeze ? 'g' : 'y') << ".TLR\"";
    }
}

TEST(AbilityRoutines, OnlyALivingTargetIsFrozenHiddenHealedOrCuredAndTheCureTakesItsPermitBack)
{
    // What each starts on its first frame: the caster's own part alone
    // when the target is dead, gone, or its slot now holds another creature.
    const struct {
        int id, own, all;
        bool marked;  // the target stands in a death-mark pair
    } rows[] = {{kAbilityFreeze, 1, 2, false}, {kAbilityHide, 0, 2, false}, {kAbilityHealingII, 1, 2, false},
                {kAbilityMagicHealing, 1, 2, false}, {kAbilityCure, 2, 4, false}, {kAbilityCure, 2, 4, true}};
    for (const auto& row : rows) {
        // Each ability runs against a living target, a dead one, no target pointer, and a pointer
        // whose creature was replaced after the ability began.
        for (const std::string how : {"alive", "dead", "gone", "replaced"}) {
            SCOPED_TRACE(std::string(AbilityTable[static_cast<size_t>(row.id)].english) + " " + how +
                         (row.marked ? " marked" : ""));
            CEffectBed b;
            // Online, so the messages the routine sends can be read back through Received.
            b.bed.GoOnline();
            CObjLayer& layer = b.Layer();
            CCharacter& me = b.bed.Me(20, 20);
            CCharacter& target = b.bed.Add(100, 23, 20, 1);
            // HP 1, so that any heal shows as HP above 1.
            target.GetCharRecord().SetU32(CharacterRecord::kHp, 1);
            // A Cure needs a frozen target to have something to thaw.
            if (row.id == kAbilityCure)
                target.SetFrozen(true);
            if (row.marked) {
                // Slot 3 pairs the target, first, with the caster, second. Only the Cure on a
                // living target is expected to clear it.
                layer.m_deathMarks[3] = CObjLayer::DeathMarkPair{&target, &me};
                layer.m_deathMarkFlag = 1;
            }
            // A Cure was chosen or received: frozen creatures may start it.
            layer.m_cureReceived = 1;
            // Dies before the ability begins, so the routine finds a dead target.
            if (how == "dead")
                target.OrderDie(&me);
            b.Begin(me, row.id, how == "gone" ? nullptr : &target, 23, 20);
            if (how == "replaced") {
                // It leaves the field and a newcomer takes its pool slot.
                target.RemoveFromMap();
                // The newcomer, id 101, must take the same object, so the pointer given to Begin
                // now names a different creature. Its HP and frost are reset to match the living
                // case.
                ASSERT_EQ(&b.bed.Add(101, 23, 20, 1), &target);
                target.GetCharRecord().SetU32(CharacterRecord::kHp, 1);
                if (row.id == kAbilityCure)
                    target.SetFrozen(true);
            }
            // Drops any messages sent so far, so that the check below sees only the routine's.
            b.bed.Received();
            Effects().RunAbilityRoutine(row.id, &me);
            const bool alive = how == "alive";
            // A living target gets all of the row's effects. In every other case only the caster's
            // own part starts.
            EXPECT_EQ(b.fx.CountActive(), alive ? row.all : row.own);
            // The only message expected: what Hide sends for a living target, id 100. No other
            // case sends anything.
            const Bytes hidden = {36, 0, 0, 100, 0, 2, 0, 0, 0};
            EXPECT_EQ(b.bed.Received(), alive && row.id == kAbilityHide ? hidden : Bytes{});
            // A Cure thaws only a living target. A Freeze freezes only a living target.
            EXPECT_EQ(target.IsFrozen(), row.id == kAbilityCure ? !alive : row.id == kAbilityFreeze && alive);
            EXPECT_EQ(target.IsHidden(), row.id == kAbilityHide && alive);
            EXPECT_EQ(target.GetCharRecord().I32(CharacterRecord::kHp) > 1,
                      (row.id == kAbilityHealingII || row.id == kAbilityMagicHealing) && alive);
            // The Cure thaws, takes the permit back and clears the pair its
            // target stands in.
            const bool cured = row.id == kAbilityCure && alive;
            // The Cure takes back the permit only when it reaches a living target.
            EXPECT_EQ(layer.m_cureReceived, cured ? 0u : 1u);
            if (row.marked) {
                EXPECT_EQ(layer.m_deathMarks[3].first, cured ? nullptr : &target);
                EXPECT_EQ(layer.m_deathMarkFlag, cured ? 0u : 1u);
            }
        }
    }
}

// MagicHealing is not capped by the maximum HP, and it saturates at INT32_MAX instead of wrapping.
TEST(AbilityRoutines, MagicHealingGoesPastTheMaximumAndStopsOnlyAtTheLargestHp)
{
    CEffectBed b;
    CCharacter& me = b.bed.Me(20, 20);
    CCharacter& target = b.bed.Add(100, 23, 20, 1);
    const int maxHp = CalcMaxHp(target.GetCharRecord());
    target.GetCharRecord().SetU32(CharacterRecord::kHp, static_cast<uint32_t>(maxHp - 10));
    b.Begin(me, kAbilityMagicHealing, &target, 1000000, 0);
    Effects().RunAbilityRoutine(kAbilityMagicHealing, &me);
    // From x = 1000000 the heal is 26457, the whole part of sqrt(700 x 1000000), added on top of
    // maxHp - 10.
    EXPECT_EQ(target.GetCharRecord().I32(CharacterRecord::kHp), maxHp - 10 + 26457) << "sqrt(700 x 1000000)";
    target.GetCharRecord().SetU32(CharacterRecord::kHp, INT32_MAX - 5);
    // The heal from INT32_MAX is about 1.2 million, far more than the 5 HP of room left, yet HP
    // stops at INT32_MAX.
    b.Begin(me, kAbilityMagicHealing, &target, INT32_MAX, 0);
    Effects().RunAbilityRoutine(kAbilityMagicHealing, &me);
    EXPECT_EQ(target.GetCharRecord().I32(CharacterRecord::kHp), INT32_MAX);
}

TEST(AbilityRoutines, ADashStopsAtTheFirstObjectInItsWayWithoutAHit)
{
    CEffectBed b;
    CCharacter& me = b.bed.Me(20, 20);
    // The target stands at 24 and a wall at 22, so the dash runs into the wall before it reaches
    // the target.
    CCharacter& target = b.bed.Add(100, 24, 20, 1);
    b.bed.Wall(22, 20);
    const RoutineRun r = RunAbility(b, me, target, kAbilityPowerBreak);
    // Blocked, the dash finishes on call 1 and queues no hit. The caster ends one tile short of
    // the wall, its grid cell moved there.
    EXPECT_EQ(r.finished, 1);
    EXPECT_TRUE(r.pending.empty());
    EXPECT_EQ(me.GetTileX(), 21) << "the last free tile";
    EXPECT_EQ(b.Layer().GetObjectCell(21, 20), me.GetHandle());

    // A set without the dash image of the direction flies nothing.
    CasterSetOptions few;
    // With 2 dash images the set lacks the image for this direction.
    few.dashImages = 2;
    CEffectBed c(few);
    CCharacter& me2 = c.bed.Me(20, 20);
    CCharacter& target2 = c.bed.Add(100, 23, 20, 1);
    const RoutineRun r2 = RunAbility(c, me2, target2, kAbilityPowerBreak);
    EXPECT_EQ(r2.finished, 1);
    EXPECT_TRUE(r2.started.empty());
    EXPECT_EQ(me2.GetTileX(), 20);
}

TEST(AbilityRoutines, WalkLinesStayInsideTheGridWhateverTheGoal)
{
    // The map is 64 x 64: a walk never leaves it.
    CEffectBed b;
    CCharacter& me = b.bed.Me(20, 20);
    for (auto [gx, gy] : {std::pair{INT_MIN, INT_MIN}, {INT_MAX, 20}, {-1, -1}, {600, 600}, {511, 0}, {20, 20}}) {
        SCOPED_TRACE(gx);
        // Both outputs start off the map, so the check fails if a walk never writes them.
        int x = -7, y = -7;
        // Goals include the extremes of int, negatives, points far past the edge, and the start
        // itself.
        CSpecialAbil::WalkDashLine(me, 20, 20, gx, gy, x, y);
        EXPECT_TRUE(b.Ground().IsOnMap(x, y)) << x << "," << y;
        CSpecialAbil::WalkThroughLine(me, 20, 20, gx, gy, x, y);
        EXPECT_TRUE(b.Ground().IsOnMap(x, y)) << x << "," << y;
    }
}
