// The special abilities in a battle: the sub-command rows both ways, the
// player's choice, the first step of the ability action (payment and
// packets), the area hits and one ability seen from two clients.
#include <algorithm>
#include <map>
#include <set>

#include "app/StringTable.h"
#include "effects/EffectManager.h"
#include "effects/SpecialAbil.h"
#include "datafiles/ItemRecordWriter.h"
#include "platform/Crt.h"
#include "rules/AbilitySet.h"
#include "rules/AbilityTable.h"
#include "rules/CalcData.h"
#include "world/AbilityCommands.h"
#include "world/BattlePacketHeader.h"
#include "world/Npc.h"
#include "world/StructureObj.h"
#include "BattleBed.h"

namespace {

using W = CBattleWire;
using Bytes8 = std::vector<uint8_t>;

// One battle packet taken out of a received byte stream: its sub-command byte and a copy of its
// payload bytes.
struct Sent {
    int sub;
    Bytes8 payload;
};

// The battle packets in a byte stream; anything else ends it.
std::vector<Sent> SplitBattle(const Bytes8& b)
{
    // The header is read as: byte 0 the battle command, byte 4 the sub-command, bytes 5 and 6 a
    // little-endian payload length, payload from byte 7. For example, a packet with length 3 takes
    // 10 bytes and the next one starts 10 bytes on. Parsing stops at the first byte that is not
    // the battle command, when fewer than a header's worth of bytes remain, or when the stated
    // length runs past the end, so a cut-off packet is dropped rather than read short.
    std::vector<Sent> out;
    size_t i = 0;
    while (i + BattlePacketHeader::kSize <= b.size() && b[i] == BattlePacketHeader::kCommand) {
        const size_t len = b[i + 5] | (b[i + 6] << 8);
        if (i + 7 + len > b.size())
            break;
        out.push_back({b[i + 4], Bytes8(b.begin() + static_cast<long>(i + 7), b.begin() + static_cast<long>(i + 7 + len))});
        i += 7 + len;
    }
    return out;
}

// The sub-commands of the split packets in arrival order, so a whole exchange can be compared as
// one list such as {41, 7}.
std::vector<int> Subs(const std::vector<Sent>& sent)
{
    std::vector<int> subs;
    for (const Sent& s : sent)
        subs.push_back(s.sub);
    return subs;
}

// The battle fixture with a sword and a ring whose bonuses make the summed stats in the expected
// payloads differ from the plain record values.
class Ability : public BattleBed {
protected:
    static constexpr int kSword = 5;
    static constexpr int kRing = 6;

    void SetUp() override
    {
        BattleBed::SetUp();
        // The sword adds 7 strength and 5 wisdom, and the ring adds 3 agility and 4 courage.
        // Against the record set in Mine this gives the sums 47 (40+7), 33 (30+3), 24 (20+4) and
        // 65 (60+5) seen in the packets below.
        bed.world.AddItem(kSword, MakeItemRecord("", "Sword", 0, kBonusStrength, 7, kBonusWisdom, 5));
        bed.world.AddItem(kRing, MakeItemRecord("", "Ring", 9, kBonusAgility, 3, kBonusCourage, 4));
        // The character is placed in a battle before its record is filled, so every test starts
        // with battle sends enabled.
        InBattle();
        Mine(100, 100);
    }
    // My record: stats, HP and MP, the sword and the ring.
    void Mine(int hp, int mp)
    {
        CharacterRecord& r = me->GetCharRecord();
        r.SetU32(CharacterRecord::kStrength, 40);
        r.SetU32(CharacterRecord::kAgility, 30);
        r.SetU32(CharacterRecord::kConstitution, 50);
        r.SetU32(CharacterRecord::kWisdom, 60);
        r.SetU32(CharacterRecord::kCourage, 20);
        r.SetU32(CharacterRecord::kHp, static_cast<uint32_t>(hp));
        r.SetU32(CharacterRecord::kMp, static_cast<uint32_t>(mp));
        // These two words come back in payloads: 1990 closes sub 43 and 1500 closes sub 41.
        r.SetU16(CharacterRecord::kInputA, 1990);
        r.SetU16(CharacterRecord::kInputB, 1500);
        r.SetEquip(0, kSword);
        r.SetEquip(1, kRing);
        me->SetStatusFlags(0);
        me->PlaceAt(me->GetTileX(), me->GetTileY());
    }
    // Drains everything the bed has received since the last drain and splits it into battle
    // packets.
    std::vector<Sent> SentNow() { return SplitBattle(bed.Received()); }
};

// Each field of a row filled with a value of its own.
AbilityPacket Distinct(uint32_t seed)
{
    AbilityPacket k;
    // Set to sub + 1, which the round-trip test checks after decoding.
    k.caster = static_cast<uint16_t>(seed + 1);
    k.target = static_cast<uint16_t>(seed + 2);
    // Each goal value has four different bytes, so reading a goal in the wrong byte order changes
    // it.
    k.goalX = seed + 0x01020304u;
    k.goalY = seed + 0x05060708u;
    for (size_t i = 0; i < k.stat.size(); ++i)
        k.stat[i] = static_cast<uint32_t>(seed * 10 + i + 0x100);
    for (size_t i = 0; i < k.equip.size(); ++i)
        k.equip[i] = static_cast<uint16_t>(seed + 20 + i);
    k.amount = seed + 0xABCDu;
    k.byte = static_cast<uint8_t>(seed + 3);
    k.field20 = static_cast<uint16_t>(seed + 4);
    k.field26 = static_cast<uint16_t>(seed + 5);
    k.words = {seed + 6, seed + 7};
    return k;
}

}  // namespace

// For each row: its size matches the battle size table, encode then decode then encode gives the
// same bytes, and a row tied to an ability maps back from that ability. The set of sub-commands
// must match the listed set exactly, so a row may be neither missing nor extra.
TEST_F(Ability, EveryRowRoundTripsAtTheBattleSizeAndEachSenderWritesItsRow)
{
    std::set<int> subs;
    for (const AbilityCommandRow& row : AbilityCommandRows()) {
        SCOPED_TRACE(row.sub);
        subs.insert(row.sub);
        EXPECT_EQ(row.PayloadSize(), BattlePayloadSize(row.sub));
        CByteWriter w;
        EncodeAbilityPayload(row, Distinct(row.sub), w);
        // A wrong length here would make the decode below read past or short of the buffer, so the
        // test stops.
        ASSERT_EQ(static_cast<int>(w.Buffer().size()), row.PayloadSize());
        const AbilityPacket back = DecodeAbilityPayload(row, w.Buffer().data(), w.Buffer().size());
        CByteWriter again;
        EncodeAbilityPayload(row, back, again);
        EXPECT_EQ(again.Buffer(), w.Buffer());
        if (row.Has(AbilityField::caster)) {
            EXPECT_EQ(back.caster, row.sub + 1);
        }
        if (row.ability >= 0) {
            EXPECT_EQ(AbilitySubCommand(row.ability), row.sub);
        }
    }
    // Rows 30 to 39 and 42 are absent, so a sub-command in those gaps must have no row.
    EXPECT_EQ(subs, (std::set<int>{10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29,
                                   40, 41, 43, 44, 150, 151, 152, 153, 154, 200, 201}));
    EXPECT_EQ(AbilitySubCommand(-1), -1);
    // Both an id of -1 and an id of 24 give no sub-command.
    EXPECT_EQ(AbilitySubCommand(24), -1);

    // At the server: sums are record + equipment, plain values the record.
    struct Case {
        int sub;
        int target, x, y;
        uint32_t amount;
        int byte;
        Bytes8 payload;
    };
    const Case cases[] = {
        {13, 30, 0, 0, 0, 0, W().U16(30).U32(47).U32(33).U32(24).U16(kMe)},
        {11, 30, 0, 0, 0, 0, W().U16(kMe).U16(30).U32(47).U32(33).U32(24)},
        {14, 30, 0, 0, 0, 1, W().U16(kMe).U16(30).U32(47).U32(33).U32(24).U8(1)},
        {15, 0, 21, 22, 0, 0, W().U16(kMe).U32(21).U32(22).U32(47).U32(33).U32(24)},
        {17, 0, 3, 4, 0, 0,
         W().U16(kMe).U32(3).U32(4).U32(50).U32(60).U32(20).U16(kSword).U16(kRing).U16(0).U16(0).U16(0).U16(0).U16(0).U16(0)},
        {21, 30, 0, 0, 37, 0, W().U16(kMe).U16(30).U32(37)},
        {41, 30, 0, 0, 0, 11, W().U16(kMe).U16(30).U32(65).U32(33).U8(11).U16(1500)},
        {43, 30, 0, 0, 0, 0, W().U16(kMe).U16(30).U32(65).U16(1990)},
        {150, 30, 0, 0, 0, 0, W().U16(kMe).U16(30).U16(50).U16(65).U16(24)},
        {154, 0, 8, 9, 0, 0, W().U16(kMe).U32(8).U32(9).U32(47).U32(33).U32(24)},
        {200, 0, 0, 0, 0, 0, W().U16(kMe).U8(0)},
        {201, 1305, 0, 0, 0, 0, W().U16(1305)},
    };
    // Clears earlier traffic so each comparison below sees only the one packet its call sends.
    bed.Received();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sub);
        Layer().SendAbilityCommand(c.sub, *me, c.target, c.x, c.y, c.amount, c.byte);
        EXPECT_EQ(bed.Received(), W::Packet(c.sub, c.payload, kBattle));
    }
    // With the battle flag cleared the same call must produce no bytes at all.
    Layer().m_inBattle = 0;
    Layer().SendAbilityCommand(10, *me, 0);
    EXPECT_TRUE(bed.Received().empty()) << "outside a battle nothing is sent";
}

TEST_F(Ability, UseAbilityChecksTheTargetAndAnswersWithItsMessage)
{
    // Another player with id 30, and a monster with id 1400 that is used later for Freeze.
    CCharacter& other = Player(30, 22, 20, 30);
    CCharacter& monster = Monster(1400, 23, 21);
    // Per id: the outcome with no target, with me, with another player:
    // whether the ability starts and the message shown (0: none).
    struct Outcome {
        bool start;
        int message;
    };
    // S starts silently. Nothing neither starts nor shows a message, which is different from a
    // refusal that shows one.
    constexpr Outcome S{true, 0}, Nothing{false, 0};
    auto refuse = [](int m) { return Outcome{false, m}; };
    auto say = [](int m) { return Outcome{true, m}; };
    struct Row {
        std::set<int> ids;
        Outcome none, self, another;
    };
    // Ids 2, 7, 9, 10 and 17 start only on myself and show their own message. Ids 1, 3, 6 and the
    // others in that row refuse with 87 unless they have another target. Id 22 refuses another
    // player with 78.
    const Row rows[] = {
        {{0, 5, 8, 11, 19}, S, S, S},
        {{1, 3, 6, 14, 16, 20, 21, 23}, refuse(87), refuse(87), S},
        {{2}, refuse(49), say(46), refuse(49)},
        {{7}, refuse(49), say(1092), refuse(49)},
        {{9}, refuse(49), say(47), refuse(49)},
        {{10}, refuse(49), say(68), refuse(49)},
        {{17}, refuse(49), say(48), refuse(49)},
        {{4}, say(25), say(25), say(25)},
        {{12, 13}, refuse(87), S, S},
        {{15}, refuse(87), say(1096), say(1096)},
        {{18}, Nothing, Nothing, S},
        {{22}, Nothing, S, refuse(78)},
    };
    std::set<int> covered;
    for (const Row& row : rows) {
        for (int id : row.ids) {
            covered.insert(id);
            const Outcome expected[3] = {row.none, row.self, row.another};
            CCreature* targets[3] = {nullptr, me, &other};
            for (int t = 0; t < 3; ++t) {
                SCOPED_TRACE(testing::Message() << "id " << id << " target " << t);
                // MP and state are reset before each try so an earlier payment or start cannot
                // change the next outcome; Lines() first drains any old messages.
                Mine(100, 100);
                Lines();
                Layer().UseAbility(id, targets[t], 24, 25);
                // Counts as started only if the order is the ability order and the id is this one,
                // so a leftover order from another id does not pass.
                const bool started = me->GetOrder() == CCreature::orderAbility && me->GetAbilityId() == id;
                EXPECT_EQ(started, expected[t].start);
                const std::vector<std::string> lines = Lines();
                const std::vector<std::string> want =
                    expected[t].message ? std::vector<std::string>{GetGameString(expected[t].message)}
                                        : std::vector<std::string>{};
                EXPECT_EQ(lines, want);
                // The area ability 5 keeps me as its target even when started with no target or
                // with another player.
                if (started && id == 5) {
                    EXPECT_EQ(me->GetAbilityTarget(), me) << "the area caster";
                }
                // Ability 12 keeps the third argument, 24, as its value.
                if (started && id == 12) {
                    EXPECT_EQ(me->GetAbilityValue(), 24) << "the amount";
                }
            }
        }
    }
    // Every id from the table appears in one of the rows, so a new ability without an expected
    // outcome fails here.
    EXPECT_EQ(covered.size(), static_cast<size_t>(kAbilityCount));

    // CounterBreak is paid when chosen, with my status; Freeze on a monster
    // tells the server first.
    Mine(100, 100);
    bed.Received();
    // CounterBreak pays as soon as it is chosen: MP drops from 100 to 85, and sub 7 reports me, HP
    // 100, MP 85 and the plain values 50 and 60.
    Layer().UseAbility(4, nullptr, 0, 0);
    EXPECT_EQ(me->GetCharRecord().I32(CharacterRecord::kMp), 85);
    EXPECT_EQ(bed.Received(), W::Packet(7, W().U16(kMe).U16(100).U16(85).U16(50).U16(60), kBattle));
    Mine(100, 100);
    // Freeze on a monster first sends sub 201 with only the monster's id, and it still keeps the
    // monster as its target.
    Layer().UseAbility(18, &monster, 0, 0);
    EXPECT_EQ(bed.Received(), W::Packet(201, W().U16(1400), kBattle));
    EXPECT_EQ(me->GetAbilityTarget(), &monster);

    // Frozen or hidden: string 79 and no start, unless a Cure came.
    for (uint32_t bits : {CreatureStatusBits::kFrozen, CreatureStatusBits::kHidden}) {
        Mine(100, 100);
        me->SetStatusFlags(bits);
        Lines();
        Layer().UseAbility(0, nullptr, 1, 1);
        EXPECT_EQ(Lines(), std::vector<std::string>{GetGameString(79)});
        EXPECT_NE(me->GetOrder(), CCreature::orderAbility);
        Layer().m_cureReceived = 1;
        Layer().UseAbility(0, nullptr, 1, 1);
        EXPECT_EQ(me->GetOrder(), CCreature::orderAbility);
        Layer().m_cureReceived = 0;
    }
    // Ids outside the table, and a class of 7 or more, do nothing.
    Mine(100, 100);
    Lines();
    // Ids -1, 24 and 1000 are all outside the table. Together with class 7 below, none of them may
    // start or show any message.
    for (int id : {-1, 24, 1000})
        Layer().UseAbility(id, &other, 1, 1);
    me->GetCharRecord().SetU32(CharacterRecord::kClass, 7);
    Layer().UseAbility(0, nullptr, 1, 1);
    EXPECT_NE(me->GetOrder(), CCreature::orderAbility);
    EXPECT_TRUE(Lines().empty());
    me->GetCharRecord().SetU32(CharacterRecord::kClass, 0);

    // In the CounterBreak stance a second CounterBreak does nothing.
    Mine(100, 100);
    // A routine result of 0 keeps the ability running, so one frame is enough to reach
    // CounterBreak state 4.
    bed.fx.routineResult[kAbilityCounterBreak] = 0;
    Layer().UseAbility(4, nullptr, 0, 0);
    bed.Frame();
    ASSERT_EQ(me->GetCounterBreakState(), 4);
    Lines();
    bed.Received();
    // A second CounterBreak in state 4 shows no message, sends no packet and takes no MP, so MP
    // stays at 85.
    Layer().UseAbility(4, nullptr, 0, 0);
    EXPECT_TRUE(Lines().empty());
    EXPECT_TRUE(bed.Received().empty());
    EXPECT_EQ(me->GetCharRecord().I32(CharacterRecord::kMp), 85);
}

TEST_F(Ability, TheArmedAbilityStartsOnlyOnAnotherCreature)
{
    CCharacter& other = Player(30, 22, 20, 30);
    CNpc npc;
    CStructureObj structure;
    CCreature base;
    CAbilitySet& set = me->GetAbilitySet();
    // PowerBreak is selected once. Each row then arms or disarms category 1 before trying a
    // target.
    ASSERT_EQ(set.Select(kAbilityPowerBreak), 1);
    struct Row {
        const char* name;
        CObj* target;
        bool armed;
        int result;
    };
    // Only the last row, another character, is accepted. My own character, no target, a structure,
    // a bare creature and an NPC are all refused.
    const Row rows[] = {
        {"nothing armed", &other, false, 0},   {"my own character", me, true, 0},
        {"no target", nullptr, true, 0},       {"a structure", &structure, true, 0},
        {"a base creature", &base, true, 0},   {"an NPC, no creature", &npc, true, 0},
        {"another character", &other, true, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Stop puts me back to standing, so the order check below reflects only this row.
        me->Stop();
        set.ClearSelectedCategory();
        if (row.armed) {
            ASSERT_EQ(set.SelectCategory(1), 1);
        }
        EXPECT_EQ(set.StartSelectedAbility(row.target), row.result);
        EXPECT_EQ(me->GetOrder(), row.result ? CCreature::orderAbility : CCreature::orderStand);
        // An accepted start keeps category 1 armed; a refused one clears it to 0.
        EXPECT_EQ(set.GetSelectedCategory(), row.result ? 1 : 0) << "a refusal disarms";
    }
    // Only the last row started, so its id and target are the ones left.
    EXPECT_EQ(me->GetAbilityId(), kAbilityPowerBreak);
    EXPECT_EQ(me->GetAbilityTarget(), &other);
}

TEST_F(Ability, AMonsterSpecialComesOnlyInBattleAgainstMeOneTickInFifty)
{
    CCharacter& other = Player(30, 20, 22, 30);
    struct Row {
        const char* name;
        int cls;
        bool battle, atMe;
        const char* start;  // the effect call, null: none
    };
    // Only classes 1401 and 2801 attacking me in a battle produce a special. Class 1305, an attack
    // on another player, or no battle must produce none.
    const Row rows[] = {
        {"Poseidon over me", 1401, true, true, "StartPoseidon"},
        {"the quake over me", 2801, true, true, "StartDeathManSub"},
        {"another monster", 1305, true, true, nullptr},
        {"at another player", 2801, true, false, nullptr},
        {"outside a battle", 1401, false, true, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The monster id is always 1040. Only its class changes per row.
        CCharacter& monster = Monster(1040, 21, 20);
        monster.GetCharRecord().SetU32(CharacterRecord::kClass, static_cast<uint32_t>(row.cls));
        Layer().m_inBattle = row.battle ? 1 : 0;
        CCreature* target = row.atMe ? static_cast<CCreature*>(me) : &other;
        // A fixed seed makes the sequence of chances the same on every run.
        plat::SRand(11);
        bed.fx.log.Clear();
        bed.Received();
        Bytes8 sent;
        int attacks = 0;
        // The loop stops as soon as the expected effect call is logged, or after 40 attacks. For
        // rows with no special, "none" is never logged, so the loop always runs all 40 attacks.
        for (; attacks < 40 && bed.fx.log.Count(row.start ? row.start : "none") == 0; ++attacks) {
            Mine(1000, 100);
            monster.OrderAttack(target, 1);
            bed.Frame(1);
            // One attack is waited out, up to 60 frames, before the next one is ordered, and every
            // packet sent is added to one stream.
            bed.FramesUntil([&] { return monster.GetAction() != CCreature::orderAttack; }, 60);
            const Bytes8 now = bed.Received();
            sent.insert(sent.end(), now.begin(), now.end());
        }
        const int specials = bed.fx.log.Count("StartPoseidon") + bed.fx.log.Count("StartDeathManSub");
        // The relay of the monster's special: sub 154 with caster 1040, goal 20, 20 and the sums
        // 10, 10, 10.
        const Bytes8 relay = W::Packet(154, W().U16(1040).U32(20).U32(20).U32(10).U32(10).U32(10), kBattle);
        if (!row.start) {
            EXPECT_EQ(specials, 0);
            // Only the first five bytes are searched for, up to and including the sub-command, so
            // any sub-154 packet at all would fail a row that expects none.
            EXPECT_EQ(std::search(sent.begin(), sent.end(), relay.begin(), relay.begin() + 5), sent.end());
            continue;
        }
        ASSERT_EQ(specials, 1) << "within 40 attacks";
        // A special on the very first attack would mean no chance is rolled.
        EXPECT_GT(attacks, 1) << "not on every tick";
        // Poseidon is started at my pixel position with the monster's id. The quake is started at
        // my pixel position with 16, 30 and the monster object.
        const std::string call = row.cls == 1401
                                     ? CCallLog::Call("StartPoseidon", me->GetPixelX(), me->GetPixelY(), 1040)
                                     : CCallLog::Call("StartDeathManSub", me->GetPixelX(), me->GetPixelY(), 16, 30,
                                                      static_cast<const void*>(&monster));
        EXPECT_NE(std::find(bed.fx.log.Calls().begin(), bed.fx.log.Calls().end(), call), bed.fx.log.Calls().end());
        // The relay of its sums, then its quake's cell (my cell) with its
        // values and equipment.
        W cell;
        cell.U16(1040).U32(20).U32(20).U32(10).U32(10).U32(10);
        for (int i = 0; i < 8; ++i)
            cell.U16(0);
        const Bytes8 quake = W::Packet(20, cell, kBattle);
        // The quake packet must come right after the relay in the stream, with no packet between
        // them.
        const auto at = std::search(sent.begin(), sent.end(), relay.begin(), relay.end());
        ASSERT_NE(at, sent.end());
        EXPECT_EQ(Bytes8(at + static_cast<long>(relay.size()), at + static_cast<long>(relay.size() + quake.size())),
                  quake);
    }
    // The last row turned the battle flag off, so it is turned back on here.
    Layer().m_inBattle = 1;
}

TEST_F(Ability, TheDriverPaysOnceSendsTheRowThenTheStatusAndEndsWithTheRoutine)
{
    CCharacter& other = Player(30, 22, 20, 30);
    // Each id is driven for three frames while its routine keeps running, then ended.
    for (int id = 0; id < kAbilityCount; ++id) {
        SCOPED_TRACE(id);
        Mine(150, 100);
        const int maxHp = CalcMaxHp(me->GetCharRecord());
        // MagicHealing spends all MP left, so MP is set to 37 and both the cost and the sent
        // amount are 37.
        if (id == kAbilityMagicHealing)
            me->GetCharRecord().SetU32(CharacterRecord::kMp, 37);
        // Healing sets HP to the maximum even from above it.
        if (id == kAbilityHealing || id == kAbilityWarriorHealing)
            me->GetCharRecord().SetU32(CharacterRecord::kHp,
                                       static_cast<uint32_t>(id == kAbilityHealing ? maxHp + 20 : maxHp - 3));
        // The ids that start only on myself get me as target, and those that start on nothing get
        // null, the same split as in the choice table.
        CCreature* target = (id == 2 || id == 7 || id == 9 || id == 10 || id == 17) ? me : &other;
        if (id == 0 || id == 4 || id == 8 || id == 11 || id == 19)
            target = nullptr;
        const int mpBefore = me->GetCharRecord().I32(CharacterRecord::kMp);
        bed.fx.routineResult[id] = 0;
        bed.fx.log.Clear();
        bed.Received();
        me->StartAbility(id, target, 24, 23, 0, 0, id == 5 ? me : nullptr);
        ASSERT_EQ(me->GetOrder(), CCreature::orderAbility);
        bed.Frame(3);
        const CharacterRecord& r = me->GetCharRecord();
        EXPECT_EQ(me->GetAction(), CCreature::orderAbility);
        // The routine runs once per frame, 3 times in all. The last call gets this id and me.
        EXPECT_EQ(bed.fx.log.Count("RunAbilityRoutine"), 3);
        EXPECT_EQ(bed.fx.log.Calls().back(), CCallLog::Call("RunAbilityRoutine", id, static_cast<const void*>(me)));
        const std::vector<Sent> sent = SentNow();
        // Expected order: the ability's own row, then 200 for Hide, then the status packet 7.
        // CounterBreak sends nothing.
        std::vector<int> subs = {AbilitySubCommand(id)};
        if (id == kAbilityHide)
            subs.push_back(200);
        if (id != kAbilityCounterBreak)
            subs.push_back(7);
        if (id == kAbilityCounterBreak)
            subs.clear();  // the stance has no target: nothing is sent
        EXPECT_EQ(Subs(sent), subs);
        // Payment happens once even though the action ran for three frames.
        const int cost = id == kAbilityMagicHealing ? 37 : (id == kAbilityCounterBreak ? 0 : GetAbilityMpCost(id, r));
        EXPECT_EQ(r.I32(CharacterRecord::kMp), mpBefore - cost) << "paid once";
        if (!sent.empty() && sent.back().sub == 7) {
            // The status packet carries the HP and MP after paying, followed by the plain values
            // 50 and 60.
            EXPECT_EQ(sent.back().payload, Bytes8(W().U16(kMe).U16(r.I32(CharacterRecord::kHp)).U16(r.I32(CharacterRecord::kMp)).U16(50).U16(60)));
        }
        const int hp = r.I32(CharacterRecord::kHp);
        // Escape lowers HP from 150 to 130. Healing and WarriorHealing bring HP to the maximum
        // from above or below. Every other id leaves HP at 150.
        if (id == kAbilityEscape)
            EXPECT_EQ(hp, 130);
        else if (id == kAbilityHealing || id == kAbilityWarriorHealing)
            EXPECT_EQ(hp, maxHp) << "capped at the maximum";
        else
            EXPECT_EQ(hp, 150);
        // Only ids 2, 9 and 17 leave a status bit set on me.
        const uint32_t bits = id == 2 ? uint32_t{CreatureStatusBits::kCounterGuard}
                              : id == 9 ? CreatureStatusBits::kEvation
                              : id == 17 ? CreatureStatusBits::kAirOn : 0u;
        EXPECT_EQ(me->GetStatusFlags(), bits);
        if (id == kAbilityMagicHealing) {
            EXPECT_EQ(sent[0].payload, Bytes8(W().U16(kMe).U16(30).U32(37)));
        }
        if (id == kAbilityHide) {
            EXPECT_EQ(sent[1].payload, Bytes8(W().U16(kMe).U8(0)));
        }
        const CCreature::EffectGeometry& g = me->GetEffectGeometry();
        if (id == kAbilityFireStorm || id == kAbilityPowerBreak) {
            EXPECT_EQ(g.casterX, me->GetTileX());
            EXPECT_EQ(g.goalX, id == kAbilityFireStorm ? 24 : other.GetTileX());
        }
        // For every id except 7, 8, 10, 11 and 19, the effect geometry's target equals the ability
        // target.
        if (id != 7 && id != 8 && id != 10 && id != 11 && id != 19) {
            EXPECT_EQ(g.target, me->GetAbilityTarget());
        }
        // The routine's end ends the action.
        bed.fx.routineResult[id] = 1;
        bed.Frame();
        EXPECT_NE(me->GetAction(), CCreature::orderAbility);
        EXPECT_NE(me->GetOrder(), CCreature::orderAbility);
        EXPECT_TRUE(SentNow().empty());
        me->SetStatusFlags(0);
    }
    // Offline, and for a creature that is not mine, nothing is paid or sent.
    Mine(150, 100);
    other.GetCharRecord().SetU32(CharacterRecord::kMp, 100);
    // The sixth argument is 1 here instead of 0. The other player pays no MP and no packet is
    // sent.
    other.StartAbility(kAbilityPowerBreak, me, 0, 0, 0, 1, nullptr);
    bed.Frame();
    EXPECT_EQ(other.GetCharRecord().I32(CharacterRecord::kMp), 100);
    EXPECT_TRUE(SentNow().empty());
}

TEST_F(Ability, AreaHitsFallOffByChebyshevDistanceOnTheOtherGroup)
{
    // Other-group players at distances 0..4 of (30, 30), one of mine at 0.
    std::vector<CCharacter*> others;
    // Player d stands at (30+d, 30-(d%2)*d), which for d from 0 to 4 is (30,30), (31,29), (32,30),
    // (33,27) and (34,30). Their Chebyshev distances from (30,30) are therefore exactly 0, 1, 2, 3
    // and 4.
    for (int d = 0; d <= 4; ++d)
        others.push_back(&Player(30 + d, 30 + d, 30 - (d % 2) * d, 30));
    CCharacter& ally = Player(40, 31, 31, kMe);
    // The ally shares my group key, so neither area ability may touch it.
    ally.SetGroupKey(me->GetGroupKey());
    struct Case {
        int id;
        std::vector<int> percent;  // by distance; 0 untouched
    };
    // Each entry is a percentage of the full damage by distance. MaximumForce reaches distance 3
    // and ThunderBolt reaches distance 2.
    for (const Case& c : {Case{kAbilityMaximumForce, {120, 100, 100, 80, 0}}, Case{kAbilityThunderBolt, {110, 100, 90, 0, 0}}}) {
        SCOPED_TRACE(c.id);
        for (CCharacter* o : others)
            o->ResetPendingHit();
        ally.ResetPendingHit();
        // Reseeding with 77 before the area hit and again before the expected values makes both
        // draw the same numbers, with draws taken in distance order. A hit is stored as a negative
        // pending amount.
        plat::SRand(77);
        if (c.id == kAbilityMaximumForce)
            Layer().ApplyMaximumForceArea(30, 30, kMe);
        else
            Layer().ApplyThunderBoltArea(30, 30, kMe);
        plat::SRand(77);
        for (int d = 0; d <= 4; ++d) {
            const int p = c.percent[static_cast<size_t>(d)];
            const int expected = p ? me->CalcAbilityDamage(c.id, *others[static_cast<size_t>(d)]) * p / 100 : 0;
            EXPECT_EQ(others[static_cast<size_t>(d)]->GetPendingAmount(), -expected) << "distance " << d;
        }
        EXPECT_EQ(ally.GetPendingAmount(), 0);
    }
    // An unknown caster hits nobody.
    for (CCharacter* o : others)
        o->ResetPendingHit();
    // Caster id 999 matches no creature, so the player at the centre takes nothing.
    Layer().ApplyMaximumForceArea(30, 30, 999);
    EXPECT_EQ(others[0]->GetPendingAmount(), 0);
}

// One client casts, another takes the packet: with the same generator both
// compute the same damage, whatever the receiver thought the caster had.
TEST_F(Ability, TheReceiverComputesTheDamageTheSenderComputed)
{
    // 500 HP on the victim keeps it alive through every computed hit.
    CCharacter& victim = Player(30, 22, 20, 30);
    victim.GetCharRecord().SetU32(CharacterRecord::kHp, 500);
    for (int id : {1, 3, 4, 5, 6, 8, 11, 13, 14, 16, 19, 20, 21, 23}) {
        SCOPED_TRACE(id);
        // The caster as the receiving client knows it: the same class and
        // equipment (from its attacks), other stats.
        CCharacter& copy = Player(41, 25, 25, kMe);
        CharacterRecord& cr = copy.GetCharRecord();
        for (size_t off : {CharacterRecord::kStrength, CharacterRecord::kAgility, CharacterRecord::kWisdom,
                           CharacterRecord::kConstitution, CharacterRecord::kCourage})
            cr.SetU32(off, 3);
        cr.SetU32(CharacterRecord::kClass, me->GetCharRecord().U32(CharacterRecord::kClass));
        cr.SetEquip(0, kSword);
        cr.SetEquip(1, kRing);
        Mine(150, 100);
        plat::SRand(900 + static_cast<unsigned>(id));
        // My damage against the victim, drawn from this id's seed.
        const int sender = me->CalcAbilityDamage(id, victim);

        bed.Received();
        const int sub = AbilitySubCommand(id);
        // Psychicforce is sent with mode 1; every other id is sent with 0.
        Layer().SendAbilityCommand(sub, *me, 30, 22, 20, 0, id == kAbilityPsychicforce ? 1 : 0);
        const std::vector<Sent> sent = SentNow();
        ASSERT_EQ(sent.size(), 1u);
        // The server hands it on as the other client's caster 41.
        const AbilityCommandRow& row = *FindAbilityCommand(sub);
        // The sent payload is decoded and only the caster is changed to 41. It is then re-encoded
        // and received, as if the server had handed it on.
        AbilityPacket k = DecodeAbilityPayload(row, sent[0].payload.data(), sent[0].payload.size());
        k.caster = 41;
        CByteWriter w;
        EncodeAbilityPayload(row, k, w);
        Receive(sub, w.Buffer());
        plat::SRand(900 + static_cast<unsigned>(id));
        // With the same seed the copy computes my damage. This can only happen if the received
        // sums replace the copy's own stats of 3.
        EXPECT_EQ(copy.CalcAbilityDamage(id, victim), sender);
        EXPECT_GT(sender, 0);
    }
}

TEST_F(Ability, ReceiversStartTheCasterOnlyInBattleWithKnownIds)
{
    CCharacter& caster = Player(30, 22, 20, 30);
    CCharacter& other = Player(31, 23, 20, 30);
    // Sub 13 names the caster at offset 14; hostile sums are clamped.
    Receive(13, W().U16(31).U32(0xFFFFFFFFu).U32(12).U32(13).U16(30));
    EXPECT_EQ(caster.GetOrder(), CCreature::orderAbility);
    EXPECT_EQ(caster.GetAbilityId(), kAbilityGuardBreak);
    EXPECT_EQ(caster.GetAbilityTarget(), &other);
    const StatSums& sums = caster.GetRelayedSums();
    EXPECT_EQ(sums.value[StatSums::strength], StatSums::kMax);
    EXPECT_EQ(sums.value[StatSums::agility], 12);
    EXPECT_FALSE(sums.Has(StatSums::wisdom));

    // Unknown caster or target, my own id, or outside a battle: nothing.
    caster.PlaceAt(22, 20);
    // A caster of 99, a target of 99 and my own id as caster are each refused.
    for (const Bytes8& p : {Bytes8(W().U16(99).U16(31).U32(1).U32(2).U32(3)),
                            Bytes8(W().U16(30).U16(99).U32(1).U32(2).U32(3)),
                            Bytes8(W().U16(kMe).U16(31).U32(1).U32(2).U32(3))})
        Receive(11, p);
    Layer().m_inBattle = 0;
    Receive(11, W().U16(30).U16(31).U32(1).U32(2).U32(3));
    Layer().m_inBattle = 1;
    EXPECT_NE(caster.GetOrder(), CCreature::orderAbility);
    EXPECT_NE(me->GetOrder(), CCreature::orderAbility);
    // A goal cell off the map is refused.
    Receive(17, W().U16(30).U32(70000).U32(2).U32(1).U32(2).U32(3).U32(0).U32(0).U32(0).U32(0));
    EXPECT_NE(caster.GetOrder(), CCreature::orderAbility);

    // A network start on a busy creature puts it on its tile first.
    bed.fx.routineResult[kAbilityCounterGuard] = 0;
    Receive(12, W().U16(30));
    bed.Frame(2);
    ASSERT_EQ(caster.GetAction(), CCreature::orderAbility);
    ASSERT_EQ(caster.GetActionDone(), 0);
    Receive(10, W().U16(30));
    EXPECT_EQ(caster.GetOrder(), CCreature::orderAbility);
    EXPECT_EQ(caster.GetAbilityId(), kAbilityEscape);
    EXPECT_EQ(caster.GetActionDone(), 1);

    // Psychicforce mode 11 at me: pending and the caster's mark, so my next
    // hit goes out as sub 9 with mode 11.
    caster.PlaceAt(22, 20);
    // Mode 11 aimed at me sets the pending flag and the caster's mark, and stores 1500 as the
    // caster's kInputB.
    Receive(41, W().U16(30).U16(kMe).U32(80).U32(70).U8(11).U16(1500));
    EXPECT_EQ(Layer().m_psychicforcePending, 1u);
    EXPECT_EQ(caster.GetPsychicforceMark(), 1);
    EXPECT_EQ(caster.GetCharRecord().U16(CharacterRecord::kInputB), 1500);
    bed.Received();
    // My next hit on the caster goes out as sub 9 ending in mode byte 11, and that use clears both
    // the pending flag and the mark.
    me->SetPendingHit(&caster, 22, 20, -9, 1);
    me->ProcessPendingHit();
    me->ResetPendingHit();
    const std::vector<Sent> hit = SentNow();
    ASSERT_EQ(Subs(hit), std::vector<int>{9});
    EXPECT_EQ(hit[0].payload.back(), 11);
    EXPECT_EQ(Layer().m_psychicforcePending, 0u);
    EXPECT_EQ(caster.GetPsychicforceMark(), 0);

    // DevilHealing uses up the hit-stat flag; on my own report it raises
    // my field 20 and sends it.
    Layer().m_hitStatFlag = 1;
    // With the flag set, DevilHealing on my own report clears the flag, raises kInputA from 2000
    // to 2001 and sends something.
    me->GetCharRecord().SetU16(CharacterRecord::kInputA, 2000);
    Receive(43, W().U16(kMe).U16(30).U32(5).U16(1));
    EXPECT_EQ(Layer().m_hitStatFlag, 0u);
    EXPECT_EQ(me->GetCharRecord().U16(CharacterRecord::kInputA), 2001);
    EXPECT_FALSE(bed.Received().empty());

    // Cure sets the flag; the relay 150 stores its sums and starts the
    // fire at the target.
    caster.PlaceAt(22, 20);
    Receive(44, W().U16(30).U16(31));
    EXPECT_EQ(Layer().m_cureReceived, 1u);
    bed.fx.log.Clear();
    // Sub 150's second word is wisdom, so 55 is stored. The fire effect is started at the target's
    // pixel position with the caster object.
    Receive(150, W().U16(30).U16(31).U16(44).U16(55).U16(66));
    EXPECT_EQ(caster.GetRelayedSums().value[StatSums::wisdom], 55);
    EXPECT_EQ(bed.fx.log.Calls(), std::vector<std::string>{CCallLog::Call("StartFireStomMain", other.GetPixelX(),
                                                                          other.GetPixelY(), static_cast<const void*>(&caster))});
}

TEST_F(Ability, ThePsychicforceRepeatMarksALivingTargetAndThenPaysAndRelays)
{
    InstallAbilityHooks();
    CEffectManager effects(&bed.Layer());
    CSpecialAbil routine(effects);
    const int cost = GetAbilityMpCost(kAbilityPsychicforce, me->GetCharRecord());
    // A dead target gets no mark, no packet and no charge. A living one is marked, charged the
    // Psychicforce cost and told by sub 41 then status 7.
    for (bool alive : {false, true}) {
        SCOPED_TRACE(alive);
        CCharacter& other = Player(30, 22, 20, 30);
        if (!alive)
            other.OrderDie(nullptr);
        Mine(100, 100);
        // The mark flag is cleared first, so a 1 afterwards can only come from this tick.
        bed.Layer().m_deathMarkFlag = 0;
        bed.Received();
        routine.PsychicforceTick(*me, &other);
        const std::vector<Sent> sent = SentNow();
        if (!alive) {
            EXPECT_EQ(bed.Layer().m_deathMarkFlag, 0u);
            EXPECT_TRUE(sent.empty());
            EXPECT_EQ(me->GetCharRecord().I32(CharacterRecord::kMp), 100);
            continue;
        }
        EXPECT_EQ(bed.Layer().m_deathMarkFlag, 1u) << "the repeated hit holds its mark";
        EXPECT_EQ(me->GetCharRecord().I32(CharacterRecord::kMp), 100 - cost);
        ASSERT_EQ(Subs(sent), (std::vector<int>{41, 7}));
        const AbilityPacket k =
            DecodeAbilityPayload(*FindAbilityCommand(41), sent[0].payload.data(), sent[0].payload.size());
        EXPECT_EQ(k.caster, kMe);
        EXPECT_EQ(k.target, 30);
        EXPECT_EQ(k.byte, 11) << "a repeat goes out with mode 11";
    }
}

TEST_F(Ability, AStrikeBackFromTheCounterBreakStanceGoesOutWithStanceValueOne)
{
    // The stance itself has no target and tells nobody; the strike back is
    // told by the queued hit with stance value 1, then by the ability's
    // start with mode 0.
    CCharacter& other = Player(30, 22, 20, 30);
    // A routine result of 0 holds the stance open until state 4.
    bed.fx.routineResult[kAbilityCounterBreak] = 0;
    me->StartAbility(kAbilityCounterBreak, nullptr, 0, 0, 0, 0, nullptr);
    bed.Frame(2);
    ASSERT_EQ(me->GetCounterBreakState(), 4);
    bed.Received();
    // A hit of -12 queued on the other player while in the stance is sent out as the strike back.
    me->SetPendingHit(&other, other.GetTileX(), other.GetTileY(), -12, 0);
    bed.Frame(2);
    const std::vector<Sent> sent = SentNow();
    // Two sub-14 packets at target 30: the queued hit with stance value 1 first, then the ability
    // start with mode 0.
    ASSERT_EQ(Subs(sent), (std::vector<int>{14, 14}));
    for (size_t i = 0; i < 2; ++i) {
        const AbilityPacket k =
            DecodeAbilityPayload(*FindAbilityCommand(14), sent[i].payload.data(), sent[i].payload.size());
        EXPECT_EQ(k.target, 30);
        EXPECT_EQ(k.byte, i == 0 ? 1 : 0);
    }
}
