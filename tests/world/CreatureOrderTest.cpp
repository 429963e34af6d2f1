/*
 * Checks how creatures walk, attack, take hits, die, regain HP and MP, and fill their turn gauge,
 * and what they send, play and draw while doing so. Each test builds a CCreatureBed, places
 * characters on cells, gives orders, advances whole frames, then reads creature state, object
 * cells, the draw list, the fake UI and effect call logs, and the bytes the server received.
 * Globals such as g_frameClock, g_currentMapId and g_inJail, and layer fields such as m_inBattle,
 * are set directly between frames, so the order of sets, orders and frames within a test decides
 * what is checked.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "app/StringTable.h"
#include "audio/SoundManager.h"
#include "core/EffectSpriteSet.h"
#include "core/ResFile.h"
#include "core/TileSet.h"
#include "datafiles/RleEncoder.h"
#include "datafiles/SpriteWriter.h"
#include "datafiles/WaveWriter.h"
#include "fixtures/TestArchive.h"
#include "rules/CalcData.h"
#include "rules/GameData.h"
#include "world/FieldFrame.h"
#include "world/BGLayer.h"
#include "support/CreatureBed.h"
#include "world/ObjLayer.h"
#include "world/StageLoader.h"

namespace {

// The call-log entry the fake UI records when the game string with this id is added as a line;
// comparing against it checks that a given message was shown.
std::string Line(int id) { return CCallLog::Call("AddLine", GetGameString(id)); }

// Counts exact matches of one call in the fake UI's log, for messages that must appear a set
// number of times rather than just once.
int Count(const FakeUi& ui, const std::string& call)
{
    int n = 0;
    for (const std::string& c : ui.log.Calls())
        n += c == call ? 1 : 0;
    return n;
}

// The centre of a cell in world pixels.
std::pair<int, int> Centre(int x, int y)
{
    int px = 0, py = 0;
    // TileToPixel gives the cell's origin pixel; the (32, 16) offset added below is what the tests
    // take as the centre that a resting foot point sits on.
    CBGLayer::TileToPixel(x, y, px, py);
    return {px + 32, py + 16};
}

// Writes the speed class straight into the creature's record, so the next walk uses it without any
// other recalculation.
void SetSpeed(CCreature& c, int s) { c.GetCharRecord().SetU32(CharacterRecord::kSpeedClass, static_cast<uint32_t>(s)); }

}  // namespace

TEST(CreatureWalk, ACellTakesSixteenLessTheSpeedClassTicksTwiceThatSideways)
{
    const struct {
        int speed, dx, dy, ticks;
    } rows[] = {{12, 1, 0, 4}, {12, 1, -1, 8}, {12, -1, 1, 8}, {0, 0, 1, 16}, {0, 1, -1, 32}, {7, -1, -1, 9}};
    for (const auto& r : rows) {
        CCreatureBed bed;
        CCharacter& c = bed.Add(1000, 20, 20);
        SetSpeed(c, r.speed);
        // The goal lies three cells along (dx, dy), so the loop's later frames can check both the
        // single step and the order ending at the goal.
        c.MoveTo(20 + 3 * r.dx, 20 + 3 * r.dy, 0);
        const auto start = Centre(20, 20);
        bed.Frame();
        // 21 + (dx - 1) is 20 + dx: the creature already owns the next cell after one tick, long
        // before its foot point arrives.
        EXPECT_EQ(c.GetTileX(), 21 + (r.dx - 1)) << "the cell is taken at the first tick";
        EXPECT_NE(std::make_pair(c.GetPixelX(), c.GetPixelY()), start) << "and the foot point moves";
        // Together with the first frame this makes exactly r.ticks frames, e.g. 4 at speed 12
        // straight, when the foot point must rest on the next cell's centre.
        bed.Frame(r.ticks - 1);
        EXPECT_EQ(std::make_pair(c.GetPixelX(), c.GetPixelY()), Centre(20 + r.dx, 20 + r.dy))
            << r.speed << " " << r.dx << "," << r.dy;
        EXPECT_EQ(c.GetActionDone(), 1);
        EXPECT_EQ(bed.Layer().GetObjectCell(20, 20), kCellEmpty) << "the cell left is free at the step's end";
        // Twice the ticks walks the other two cells; the order only turns to stand one frame
        // later, when the stepper sees it is at the goal.
        bed.Frame(2 * r.ticks);
        EXPECT_EQ(c.GetOrder(), CCreature::orderMove) << "the last cell ends, the order runs";
        bed.Frame();
        EXPECT_EQ(c.GetOrder(), CCreature::orderStand) << "at the goal the stepper stops the order";
        EXPECT_EQ(c.GetTileX(), 20 + 3 * r.dx);
        EXPECT_EQ(c.GetTileY(), 20 + 3 * r.dy);
    }
}

TEST(CreatureOrders, AnAttackOfflineHitsForOneAndKillsAtZero)
{
    CCreatureBed bed;
    CCharacter& me = bed.Me(10, 10);
    CCharacter& orc = bed.Add(1000, 11, 10, 1305);
    orc.GetCharRecord().SetU32(CharacterRecord::kHp, 2);
    me.OrderAttack(&orc, 0);
    bed.Frame();
    // The orc stands next to me, so no walking happens before the swing.
    EXPECT_EQ(me.GetAction(), CCreature::orderAttack) << "in reach: the swing starts at once";
    EXPECT_EQ(me.GetOrderAccepts(), 0);
    EXPECT_EQ(me.GetDirection(), 4);
    bed.Frame(2);  // the second step carries the hit mark
    EXPECT_EQ(orc.GetOrder(), CCreature::orderHit);
    EXPECT_EQ(orc.GetHitAmount(), -1) << "outside battle every hit is one";
    // The hit order was set on the previous frame; its HP drop and the damage effect come one
    // frame later.
    bed.Frame();
    EXPECT_EQ(orc.GetCharRecord().I32(CharacterRecord::kHp), 1);
    EXPECT_EQ(bed.fx.log.Count("StartDamage"), 1);
    EXPECT_EQ(orc.GetPixelY(), Centre(11, 10).second - 12) << "raised while hit";
    // 1 + 2 + 1 + 4 makes 8 frames, the full swing of 4 steps at 2 ticks each.
    bed.Frame(4);
    EXPECT_EQ(me.GetOrder(), CCreature::orderStand) << "the swing of 4 steps of 2 ticks is over";
    // The orc's hit order began at frame 3 of the swing, so 15 ticks of being hit end at frame 18,
    // which these 10 frames reach.
    bed.Frame(10);
    EXPECT_EQ(orc.GetOrder(), CCreature::orderStand) << "15 ticks of being hit";
    EXPECT_EQ(orc.GetPixelY(), Centre(11, 10).second);

    me.OrderAttack(&orc, 0);
    // The second swing's hit takes the last point of HP: 2 - 1 - 1 = 0, and the orc goes straight
    // to its die order.
    bed.Frame(4);
    EXPECT_EQ(orc.GetCharRecord().I32(CharacterRecord::kHp), 0);
    EXPECT_EQ(orc.IsAlive(), 0);
    EXPECT_EQ(orc.GetOrder(), CCreature::orderDie);
    // The 1 makes the order forced, yet even a forced attack on a dead target drops back to stand.
    me.OrderAttack(&orc, 1);
    bed.Frame();
    EXPECT_EQ(me.GetOrder(), CCreature::orderStand) << "a dead target cannot be attacked";
    // One frame before and one after the 40-tick mark: the dead orc is still active, then it is
    // gone and its cell freed.
    bed.Frame(38);
    EXPECT_EQ(orc.IsActive(), 1);
    bed.Frame();
    EXPECT_EQ(orc.IsActive(), 0) << "offline the dead leave after 40 ticks";
    EXPECT_EQ(bed.Layer().GetObjectCell(11, 10), kCellEmpty);
}

TEST(CreatureOrders, AnAttackWalksIntoReachAndGivesUpWhenTheTargetMoved)
{
    CCreatureBed bed;
    CCharacter& a = bed.Add(1000, 10, 10);
    CCharacter& b = bed.Add(1001, 14, 10);
    SetSpeed(a, 12);
    a.OrderAttack(&b, 0);
    // At speed 12 a cell takes 4 ticks, so 12 frames walk three cells, from 10 to 13, into reach
    // of b at 14.
    bed.Frame(12);
    EXPECT_EQ(a.GetTileX(), 13);
    bed.Frame();
    EXPECT_EQ(a.GetAction(), CCreature::orderAttack);
    a.PlaceAt(10, 10);
    a.OrderAttack(&b, 0);
    bed.Frame();
    // b leaves after a's first tick; 4 more ticks finish a's step onto 11, where the attack gives
    // up instead of walking on.
    b.PlaceAt(20, 10);
    bed.Frame(4);
    EXPECT_EQ(a.GetOrder(), CCreature::orderStand) << "the target left the goal cell";
    EXPECT_EQ(a.GetTileX(), 11);
}

TEST(CreatureOrders, HitsAddUpWhileFreshAndOutsideBattleCountOne)
{
    CCreatureBed bed;
    CCharacter& a = bed.Add(1000, 10, 10);
    CCharacter& b = bed.Add(1001, 12, 10);
    bed.Layer().m_inBattle = 1;
    // Hits in battle add while the hit order is still fresh: -5 and -7 make -12, and the hit order
    // takes no other orders meanwhile.
    b.OrderHit(&a, 10, 10, -5);
    b.OrderHit(&a, 10, 10, -7);
    EXPECT_EQ(b.GetHitAmount(), -12);
    EXPECT_EQ(b.GetOrderAccepts(), 0);
    // The 0 makes this move unforced, so it cannot replace the pending hit.
    b.MoveTo(20, 20, 0);
    EXPECT_EQ(b.GetOrder(), CCreature::orderHit) << "only forced orders replace a hit";
    bed.Frame();
    b.OrderHit(&a, 10, 10, -3);
    EXPECT_EQ(b.GetHitAmount(), -3) << "once entered a new hit starts anew";
    bed.Layer().m_inBattle = 0;
    // Outside battle this hit counts as one and adds to the still-fresh -3, giving -4, not -43.
    b.OrderHit(&a, 10, 10, -40);
    EXPECT_EQ(b.GetHitAmount(), -4);
    bed.Frame();
    // The expectation takes both creatures as starting at equal HP: -12 from the first hit and -4
    // from the second make 16.
    EXPECT_EQ(b.GetCharRecord().I32(CharacterRecord::kHp), a.GetCharRecord().I32(CharacterRecord::kHp) - 16);

    // Pending hits add up too, and turn into one hit order in the frame.
    b.SetPendingHit(&a, 10, 10, -2, 1);
    // Pending hits from different cells and with either final flag still sum: -2 - 3 - 1 = -6, and
    // one frame turns them into a single hit order.
    b.SetPendingHit(&a, 10, 11, -3, 0);
    b.SetPendingHit(&a, 10, 12, -1, 1);
    EXPECT_EQ(b.GetPendingAmount(), -6);
    bed.Frame();
    EXPECT_EQ(b.GetPendingAmount(), 0);
    EXPECT_EQ(b.GetOrder(), CCreature::orderHit);
}

TEST(CreatureOrders, AcceptanceOfOrders)
{
    CCreatureBed bed;
    CCharacter& me = bed.Me(10, 10);
    CCharacter& other = bed.Add(1000, 20, 20);
    me.SetFrozen(true);
    // Both this forced move and the forced attack below are refused while my character is frozen;
    // the pick-up right after is still accepted.
    me.MoveTo(15, 10, 1);
    EXPECT_EQ(me.GetOrder(), CCreature::orderStand) << "my frozen character does not move";
    me.OrderAttack(&other, 1);
    EXPECT_EQ(me.GetOrder(), CCreature::orderStand);
    me.OrderPickUp(11, 10, 1);
    EXPECT_EQ(me.GetOrder(), CCreature::orderPickUp) << "no frozen test for picking up";
    other.SetFrozen(true);
    other.MoveTo(25, 20, 0);
    EXPECT_EQ(other.GetOrder(), CCreature::orderMove) << "another frozen creature still walks";
    me.SetFrozen(false);

    // A forced attack snaps a walker onto its cell first.
    SetSpeed(other, 0);
    // At speed 0 a cell takes 16 ticks, so after 3 frames the walker owns cell 21 while its foot
    // point is still between cells.
    bed.Frame(3);
    EXPECT_EQ(other.GetAction(), CCreature::orderMove);
    EXPECT_EQ(other.GetTileX(), 21);
    other.OrderAttack(&me, 0);
    EXPECT_EQ(other.GetOrder(), CCreature::orderAttack) << "a walk accepts orders";
    // A forced attack ends the step at once: the foot point jumps to cell 21's centre, the step
    // counts as done and cell 20 is freed.
    other.OrderAttack(&me, 1);
    EXPECT_EQ(std::make_pair(other.GetPixelX(), other.GetPixelY()), Centre(21, 20));
    EXPECT_EQ(other.GetActionDone(), 1);
    EXPECT_EQ(bed.Layer().GetObjectCell(20, 20), kCellEmpty);

    g_inJail = 1;
    // In jail my challenge is refused with message 176 and my earlier pick-up order stays; another
    // creature's challenge still goes through.
    me.OrderChallenge(&other, 1);
    EXPECT_EQ(me.GetOrder(), CCreature::orderPickUp);
    EXPECT_EQ(bed.ui.log.Calls().back(), Line(176));
    other.OrderChallenge(&me, 0);
    EXPECT_EQ(other.GetOrder(), CCreature::orderChallenge) << "the jail keeps only me from battles";

    // After dying, the hit and forced move below are both ignored; only Stop can still change the
    // order.
    other.OrderDie(&me);
    EXPECT_EQ(other.IsAlive(), 0);
    other.OrderHit(&me, 1, 1, -1);
    other.MoveTo(1, 1, 1);
    EXPECT_EQ(other.GetOrder(), CCreature::orderDie) << "the dead take no orders";
    other.Stop();
    EXPECT_EQ(other.GetOrder(), CCreature::orderStand) << "but Stop";
}

TEST(CreatureUpdate, MyHpAndMpComeBackByTheFrameClock)
{
    CCreatureBed bed(512);
    CCharacter& me = bed.Me(100, 100);
    CharacterRecord& rec = me.GetCharRecord();
    const int maxHp = CalcMaxHp(rec), maxMp = CalcMaxMp(rec);
    ASSERT_GE(maxHp, 50);
    auto hp = [&] { return rec.I32(CharacterRecord::kHp); };
    auto mp = [&] { return rec.I32(CharacterRecord::kMp); };
    rec.SetU32(CharacterRecord::kHp, 10);
    rec.SetU32(CharacterRecord::kMp, static_cast<uint32_t>(maxMp - 1));
    // Each frame moves g_frameClock on by one, so the first frame reaches 719 with no gain and the
    // second reaches 720, where HP grows by maxHp / 25.
    g_frameClock = 718;
    bed.Frame();
    EXPECT_EQ(hp(), 10);
    bed.Frame();  // 720 = 24 x 30
    EXPECT_EQ(hp(), 10 + maxHp / 25);
    EXPECT_EQ(mp(), maxMp) << "capped at the maximum";
    EXPECT_EQ(bed.Layer().MyRecord().I32(CharacterRecord::kHp), hp()) << "the own record follows";
    EXPECT_EQ(bed.ui.log.Count("RefreshWindows"), 2);

    // The sanctuary: eight times 30, and the greeting once on entering.
    g_currentMapId = 0;
    // Cell (195, 240) on map 0 counts as the sanctuary, where HP comes back every 240 ticks and
    // message 37 greets me on entering.
    me.PlaceAt(195, 240);
    g_frameClock = 959;
    bed.Frame(2);
    EXPECT_EQ(hp(), 10 + 2 * (maxHp / 25)) << "960 is a multiple of 240";
    EXPECT_EQ(Count(bed.ui, Line(37)), 1);
    // Stepping out to (180, 240) and back counts as a new entry, so the greeting shows again.
    me.PlaceAt(180, 240);
    bed.Frame();
    me.PlaceAt(195, 240);
    bed.Frame();
    EXPECT_EQ(Count(bed.ui, Line(37)), 2) << "shown again after leaving";
    g_currentMapId = 95;
    me.PlaceAt(100, 100);
    // Map 95 with the clock at 240 gives the same regeneration as the sanctuary, without standing
    // on its cell.
    g_frameClock = 239;
    bed.Frame();
    EXPECT_EQ(hp(), 10 + 3 * (maxHp / 25)) << "map 95 regenerates as fast";

    // Above the maximum HP decays every 360 ticks, to the maximum.
    g_currentMapId = 2;
    // At 360 HP above the maximum falls by a 25th of itself, e.g. maxHp + 100 loses (maxHp + 100)
    // / 25.
    rec.SetU32(CharacterRecord::kHp, static_cast<uint32_t>(maxHp + 100));
    g_frameClock = 359;
    bed.Frame();
    EXPECT_EQ(hp(), maxHp + 100 - (maxHp + 100) / 25);
    // With maxHp at least 50, (maxHp + 1) / 25 is at least 2, so only the clamp keeps the drop
    // from going below the maximum.
    rec.SetU32(CharacterRecord::kHp, static_cast<uint32_t>(maxHp + 1));
    g_frameClock = 1079;
    bed.Frame();
    EXPECT_EQ(hp(), maxHp);

    // In battle only maps 85 (HP) and 86 (MP) regenerate, every 360.
    bed.Layer().m_inBattle = 1;
    // In battle map 85 gives only HP, map 86 only MP, and map 2 gives neither at tick 360.
    for (int map : {85, 86, 2}) {
        g_currentMapId = map;
        rec.SetU32(CharacterRecord::kHp, 10);
        rec.SetU32(CharacterRecord::kMp, 10);
        g_frameClock = 359;
        bed.Frame();
        EXPECT_EQ(hp(), map == 85 ? 10 + maxHp / 25 : 10) << map;
        EXPECT_EQ(mp(), map == 86 ? 10 + maxMp / 25 : 10) << map;
    }
}

TEST(CreatureUpdate, TheTurnGaugeGivesAndTakesMyTurn)
{
    CCreatureBed bed;
    CCharacter& me = bed.Me(10, 10);
    CharacterRecord& rec = me.GetCharRecord();
    rec.SetU32(CharacterRecord::kLevel, 3);
    bed.Layer().m_inBattle = 1;
    const int fill = CalcTurnGaugeFill(rec), drain = CalcTurnGaugeDrain(rec);
    // The gauge gains fill each frame and gives the turn at 1800: with fill 7, 257 frames reach
    // 1799 and frame 258 gives the turn, the timer clamped at 1800.
    const int framesToFill = 1800 / fill + 1;
    bed.Frame(framesToFill - 1);
    EXPECT_EQ(me.GetMyTurn(), 0);
    EXPECT_EQ(rec.I32(CharacterRecord::kTurnTimer), (framesToFill - 1) * fill);
    // Moving first shows the turn's start cell is read when the turn begins, here 12.
    me.PlaceAt(12, 10);
    bed.Frame();
    EXPECT_EQ(me.GetMyTurn(), 1);
    EXPECT_EQ(rec.I32(CharacterRecord::kTurnTimer), 1800);
    EXPECT_EQ(me.GetTurnStartX(), 12);
    EXPECT_TRUE(bed.Layer().IsRangeCircleShown());
    EXPECT_EQ(Count(bed.ui, Line(92)), 1);
    EXPECT_EQ(Count(bed.ui, Line(93)), 1);
    // The timer drains by drain each frame; after 1800 / drain frames it is still my turn, and the
    // next frame ends it, hiding the range circle.
    bed.Frame(1800 / drain);
    EXPECT_EQ(me.GetMyTurn(), 1);
    bed.Frame();
    EXPECT_EQ(me.GetMyTurn(), 0);
    EXPECT_FALSE(bed.Layer().IsRangeCircleShown());
    EXPECT_EQ(rec.I32(CharacterRecord::kTurnTimer), 0);

    // Above level 3, or once the battle is over, the turn comes silently;
    // another creature's turn never talks.
    rec.SetU32(CharacterRecord::kLevel, 4);
    me.SetMyTurn(1);
    bed.Layer().m_battleOver = 1;
    rec.SetU32(CharacterRecord::kLevel, 1);
    // With the battle over, even at level 1 toggling my turn adds no message 92.
    me.ToggleMyTurn();
    me.ToggleMyTurn();
    CCharacter& other = bed.Add(1000, 20, 20);
    bed.Layer().m_battleOver = 0;
    other.SetMyTurn(1);
    EXPECT_EQ(Count(bed.ui, Line(92)), 1);
    EXPECT_TRUE(bed.Layer().IsRangeCircleShown()) << "mine is still on";
    me.SetMyTurn(0);
    other.SetMyTurn(1);
    EXPECT_FALSE(bed.Layer().IsRangeCircleShown()) << "only my turn shows the circle";

    // The held Psychicforce repeats at my turn's start while I have 20 MP.
    bed.Layer().m_deathMarkFlag = 1;
    bed.Layer().m_deathMarks[3] = {&other, &me};
    me.SetMyTurn(1);
    rec.SetU32(CharacterRecord::kMp, 20);
    bed.Frame();
    EXPECT_EQ(bed.fx.log.Count("PsychicforceTick"), 1);
    me.SetMyTurn(1);
    // At 19 MP the tick does not happen and message 26 is shown instead.
    rec.SetU32(CharacterRecord::kMp, 19);
    me.GetAbilitySet().SetOwned(1);
    bed.Frame();
    EXPECT_EQ(bed.fx.log.Count("PsychicforceTick"), 1);
    EXPECT_EQ(bed.ui.log.Calls().back(), Line(26));
}

TEST(CreatureUpdate, OnlineOthersFourteenCellsAwayLeave)
{
    CCreatureBed bed;
    CCharacter& me = bed.Me(20, 20);
    // 33 is 13 cells away and stays; 34 and row 6 are 14 cells away on one axis and leave once
    // online outside battle.
    CCharacter& near = bed.Add(1000, 33, 20);
    CCharacter& farX = bed.Add(1001, 34, 20);
    CCharacter& farY = bed.Add(1002, 20, 6);
    bed.Frame();
    EXPECT_TRUE(near.IsActive() && farX.IsActive() && farY.IsActive()) << "offline everyone stays";
    bed.GoOnline();
    bed.Layer().m_inBattle = 1;
    bed.Frame();
    EXPECT_TRUE(farX.IsActive()) << "in battle everyone stays";
    bed.Layer().m_inBattle = 0;
    bed.Frame();
    EXPECT_TRUE(near.IsActive());
    EXPECT_FALSE(farX.IsActive());
    EXPECT_FALSE(farY.IsActive());
    EXPECT_TRUE(me.IsActive());
    EXPECT_EQ(bed.Layer().GetObjectCell(34, 20), kCellEmpty);
}

TEST(CreatureOrders, OnlineMyActionsAreSentAndHitsReported)
{
    CCreatureBed bed;
    bed.GoOnline();
    CCharacter& me = bed.Me(10, 10);
    CCharacter& orc = bed.Add(1300, 11, 10, 1305);
    CCharacter& player = bed.Add(40, 10, 12);
    me.OrderAttack(&orc, 0);
    bed.Frame(3);
    // The attack is message 20 with 1300 as 0x14 0x05 little-endian; the hit report 31 carries my
    // id, the orc's id and -1 as 0xFF 0xFF.
    EXPECT_EQ(bed.Received(), (Bytes{20, 0x14, 0x05,                                          // attack 1300
                                     31, CCreatureBed::kMyId, 0, 0x14, 0x05, 0xFF, 0xFF}))  // its hit, -1
        << "the hit on the orc is reported before its hit order";
    EXPECT_EQ(orc.GetOrder(), CCreature::orderHit);
    const int orcHp = orc.GetCharRecord().I32(CharacterRecord::kHp);
    bed.Frame(20);
    EXPECT_EQ(orc.GetCharRecord().I32(CharacterRecord::kHp), orcHp) << "online outside battle the server decides";

    me.OrderChallenge(&player, 0);
    // A challenge runs 3 steps of 3 ticks: still on after 8 frames, stand after the 9th.
    bed.Frame(8);
    EXPECT_EQ(me.GetOrder(), CCreature::orderChallenge) << "3 steps of 3 ticks";
    bed.Frame();
    EXPECT_EQ(me.GetOrder(), CCreature::orderStand);
    player.OrderChallenge(&me, 0);
    bed.Frame(10);
    // My challenge on 40 goes out as 24; the challenge 40 makes on me produces 26 with both ids.
    EXPECT_EQ(bed.Received(), (Bytes{24, CCreatureBed::kMyId, 0, 40, 0,  //
                                     26, CCreatureBed::kMyId, 0, 40, 0, 0, CCreatureBed::kMyId, 0}));

    bed.Layer().SetGroundItem(12, 10, 77);
    me.OrderPickUp(12, 10, 0);
    bed.Frame(40);
    EXPECT_EQ(me.GetTileX(), 12);
    // The walk to (12, 10) is sent as message 10 with cells (11, 9) and (12, 10), stepping round
    // the orc at (11, 10), then the pick-up 41 with item 77 and the cell.
    EXPECT_EQ(bed.Received(), (Bytes{10, 11, 0, 9, 0, 10, 12, 0, 10, 0,  // two steps, round the orc
                                     41, CCreatureBed::kMyId, 0, 77, 0, 12, 0, 10, 0}));

    // In battle: the attack with my stats and equipment, a hit on me with
    // my HP before it.
    bed.Layer().m_inBattle = 1;
    bed.Layer().m_battleNumber = 0x0203;
    bed.Layer().m_battleCentreX = 12;
    bed.Layer().m_battleCentreY = 10;
    CharacterRecord& mine = bed.world.MyRecord();
    mine.SetU32(CharacterRecord::kStrength, 0x11);
    mine.SetU32(CharacterRecord::kAgility, 0x22);
    mine.SetU32(CharacterRecord::kCourage, 0x33);
    mine.SetEquip(0, 0x0102);
    mine.SetU32(CharacterRecord::kHp, 50);
    bed.Layer().SendBattleAttack(1300);
    me.SetPendingHit(&orc, 11, 10, -9, 1);
    me.ProcessPendingHit();
    orc.SetPendingHit(&me, 10, 10, -9, 1);
    orc.ProcessPendingHit();
    // Sub-command 4 with length 26: my id, target 1300, strength, agility, courage, equipment slot
    // 0 as 2, 1, then 14 zero bytes fill the 26.
    Bytes expected = {30, 0, 3, 2, 4, 26, 0, CCreatureBed::kMyId, 0, 0x14, 0x05, 0x11, 0, 0x22, 0, 0x33, 0, 2, 1};
    expected.resize(expected.size() + 14, 0);
    // Sub-command 5 with length 12: my id, the hitter 1300, its cell (11, 10), -9 as 0xF7 0xFF,
    // and my HP 50 before the hit.
    for (uint8_t b : {30, 0, 3, 2, 5, 12, 0, int(CCreatureBed::kMyId), 0, 0x14, 0x05, 11, 0, 10, 0, 0xF7, 0xFF, 50, 0})
        expected.push_back(b);
    EXPECT_EQ(bed.Received(), expected) << "a hit on another creature is not mine to report in battle";
    EXPECT_EQ(me.GetHitAmount(), -9);
}

TEST(CreatureSoundsPlayed, SpeciesSoundsStepSoundsVoicesAndDeath)
{
    CArchiveBuilder archive = CTestArchive::MinimalGame();
    for (const char* name : {"anpisatt.wav", "anpishit.wav", "anpisdie.wav", "swing.wav", "man1hit.wav", "0.wav",
                             "905att.wav"})
        archive.Add(name, CWaveWriter::SimpleWave(10));
    CCreatureBed bed(64, {}, archive);
    ASSERT_EQ(ResOpenArchive(), 0);
    ASSERT_EQ(g_soundManager.Init(), 1);
    auto loaded = [] {
        std::vector<std::string> names;
        for (int i = 0; i < CSoundManager::kSlotCount; ++i)
            if (CSoundBuffer* b = g_soundManager.GetSlot(i))
                if (std::find(names.begin(), names.end(), b->GetName()) == names.end())
                    names.push_back(b->GetName());
        return names;
    };
    CCharacter& me = bed.Me(10, 10);
    CCharacter& orc = bed.Add(1300, 11, 10, 1305);
    CCharacter& other = bed.Add(1301, 10, 11, 905);
    orc.OrderAttack(&me, 0);
    bed.Frame(4);
    // The orc's attack on me loads its species' attack sound, the swing and my hit sound; the
    // swing's name is compared as stored, with its upper-case extension.
    EXPECT_EQ(loaded(), (std::vector<std::string>{"anpisatt.wav", "swing.WAV", "man1hit.wav"}));
    other.OrderAttack(&me, 0);
    bed.Frame(20);
    // Kind 905 loads no new sound even though 905att.wav is in the archive.
    EXPECT_EQ(loaded().size(), 3u) << "class 905 has no species";
    orc.GetCharRecord().SetU32(CharacterRecord::kHp, 1);
    me.OrderAttack(&orc, 0);
    bed.Frame(5);
    // My killing swing adds the orc's hit and death sounds and 0.wav.
    EXPECT_EQ(loaded(), (std::vector<std::string>{"anpisatt.wav", "swing.WAV", "man1hit.wav", "anpishit.wav",
                                                  "0.wav", "anpisdie.wav"}));
}

TEST(CreatureAttack, ClassesTwoAndThreeChargeFromStepFiveAndPlayersWearTheirPiecesAtTheAttachPointUnlessHidden)
{
    constexpr int kPieceFrames = 8;
    constexpr int kChargeFrames = 2;
    CArchiveBuilder archive = CTestArchive::MinimalGame();
    std::vector<TileDef> charge;
    for (int i = 0; i < kChargeFrames; ++i)
        charge.push_back({0, CRleEncoder::Encode(CRleEncoder::Pattern(6, 4, static_cast<uint32_t>(30 + i)))});
    archive.Add("charge.tle", CSpriteWriter::TileFile("charge", charge));
    for (const char* name : {"WHIP.TLR", "esperatt.TLR"}) {
        std::vector<SpriteFrameDef> frames, second;
        for (int i = 0; i < kPieceFrames; ++i) {
            frames.push_back(CSpriteWriter::Frame(CRleEncoder::Encode(CRleEncoder::Pattern(5, 5, 40u + i))));
            second.push_back(CSpriteWriter::Frame(CRleEncoder::Encode(CRleEncoder::Pattern(3, 3, 9, true))));
        }
        archive.Add(name, CSpriteWriter::EffectFile(name, frames, second, {}));
    }
    CreatureSetOptions options;
    options.attackSteps = kPieceFrames;
    options.attachPoint = {6, 1};
    CCreatureBed bed(64, options, archive);
    ResOpenArchive();
    ASSERT_EQ(g_turnGaugeSet.Load("data\\charge.tle"), 0);
    InitGameData();
    CCharacter& me = bed.Me(10, 10);             // class 0, class group 0
    CCharacter& esper = bed.Add(200, 20, 20, 1);  // class 2, class group 1
    CCharacter& orc = bed.Add(1000, 11, 10, 1305);
    CCharacter& orc2 = bed.Add(1001, 21, 20, 1305);

    for (auto [attacker, target, pieces, charges] : {std::tuple{&esper, &orc2, &g_esperAttSet, true},
                                                      std::tuple{&me, &orc, &g_whipSet, false}}) {
        SCOPED_TRACE(attacker->GetServerId());
        attacker->OrderAttack(target, 1);
        for (int tick = 0; tick < 2 * kPieceFrames; ++tick) {
            bed.Frame();
            // Each of the 8 attack steps lasts 2 ticks, so the piece frame drawn matches tick / 2.
            const int step = tick / 2;
            int sx = 0, sy = 0;
            bed.Ground().WorldToScreen(attacker->GetPixelX(), attacker->GetPixelY(), sx, sy);
            int chargeFrame = -1, piece = 0, shadow = 0;
            const CDrawList& list = bed.Layer().DrawList();
            for (int i = 0; i < list.GetCount(); ++i) {
                const DrawEntry& d = list.GetEntry(i);
                if (d.owner != attacker)
                    continue;
                for (int f = 0; f < kChargeFrames; ++f)
                    if (d.image == g_turnGaugeSet.GetFrame(f)) {
                        chargeFrame = f;
                        EXPECT_EQ(d.x, sx);
                    }
                // Hot spot (4, 7), attach point (6, 1).
                const bool atPoint = d.x == sx - 4 + 6 && d.y == sy - 7 + 1;
                // The piece is drawn in mode 0 and its second frame in mode 5, both at the attach
                // point, exactly once per tick.
                piece += d.image == pieces->GetFrame(step) && d.mode == 0 && atPoint;
                shadow += d.image == pieces->GetSecondFrame(step) && d.mode == 5 && atPoint;
            }
            // Only the esper's swing shows the charge, and only on steps 5 and 6, drawn at the
            // body's own screen x.
            const bool charging = charges && step >= 5 && step - 5 < kChargeFrames;
            EXPECT_EQ(chargeFrame, charging ? step - 5 : -1) << "step " << step;
            EXPECT_EQ(piece, 1) << "step " << step;
            EXPECT_EQ(shadow, 1) << "step " << step;
        }
        bed.Frame();
        EXPECT_NE(attacker->GetAction(), CCreature::orderAttack) << "the swing is over";
    }
    // Hidden in a battle, the esper of another group swings unseen: no
    // body, no piece, no shadow, no charge gives it away.
    bed.Layer().m_inBattle = 1;
    esper.SetHidden(true);
    CCharacter& orc3 = bed.Add(1002, 20, 21, 1305);
    esper.OrderAttack(&orc3, 1);
    int swinging = 0;
    for (int tick = 0; tick <= 2 * kPieceFrames; ++tick) {
        bed.Frame();
        swinging += esper.GetAction() == CCreature::orderAttack;
        const CDrawList& list = bed.Layer().DrawList();
        for (int i = 0; i < list.GetCount(); ++i)
            EXPECT_NE(list.GetEntry(i).owner, &esper) << "tick " << tick;
    }
    // Nothing hidden was drawn, yet the swing still ran at least 15 of the 17 ticks.
    EXPECT_GE(swinging, 2 * kPieceFrames - 1) << "the whole swing ran";
    EXPECT_TRUE(esper.IsHidden());
    bed.Layer().m_inBattle = 0;
    // The charge frames and game data were loaded for this test alone and are freed at its end.
    g_turnGaugeSet.FreeFrames();
    FreeGameData();
}
