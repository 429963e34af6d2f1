/*
 * Tests CPlayerInfo's static slot and equipment accessors on a bare CharacterRecord, then the
 * global g_playerInfo working on the test world's own record: removing an item with the packet it
 * sends, and the list-full and weight checks. SetUp opens the test socket and drains it, so
 * TakeSentPackets returns only what each test sends, and TearDown closes it again.
 */
#include <gtest/gtest.h>

#include <climits>

#include "app/ReceiveDispatch.h"
#include "datafiles/ItemRecordWriter.h"
#include "support/SentPackets.h"
#include "support/TestWorld.h"
#include "windows/PlayerInfo.h"

namespace {

class PlayerInfoTest : public testing::Test {
protected:
    void SetUp() override
    {
        OpenTestMainSocket();
        TakeSentPackets();
    }
    void TearDown() override { CloseTestMainSocket(); }
    // Writes the ids into consecutive slots from 0 and leaves every later slot as it was.
    void Carry(std::initializer_list<int> ids)
    {
        int slot = 0;
        for (int id : ids)
            CPlayerInfo::SetItem(world.MyRecord(), slot++, id);
    }
    CTestWorld world;
};

// Setting an item outside slots 0 to 99, or an id outside 0 to 32767, stores nothing, and reading
// an invalid slot gives 0. Equipment slot 7 stores a value, while slot 8 does not.
TEST_F(PlayerInfoTest, SlotAndIdChecks)
{
    CharacterRecord r;
    CPlayerInfo::SetItem(r, 0, 5);
    CPlayerInfo::SetItem(r, 99, 32767);
    CPlayerInfo::SetItem(r, 100, 7);   // past the list
    CPlayerInfo::SetItem(r, -1, 7);
    CPlayerInfo::SetItem(r, 1, -3);    // negative ids are not stored
    CPlayerInfo::SetItem(r, 2, 40000); // would read back negative
    EXPECT_EQ(CPlayerInfo::GetItem(r, 0), 5);
    EXPECT_EQ(CPlayerInfo::GetItem(r, 99), 32767);
    EXPECT_EQ(CPlayerInfo::GetItem(r, 1), 0);
    EXPECT_EQ(CPlayerInfo::GetItem(r, 2), 0);
    EXPECT_EQ(CPlayerInfo::GetItem(r, 100), 0);
    EXPECT_EQ(CPlayerInfo::GetItem(r, INT_MIN), 0);
    CPlayerInfo::SetEquip(r, 7, 9);
    CPlayerInfo::SetEquip(r, 8, 9);
    EXPECT_EQ(CPlayerInfo::GetEquip(r, 7), 9);
    EXPECT_EQ(CPlayerInfo::GetEquip(r, 8), 0);
    r.SetEquip(6, 0xFFFF);
    EXPECT_EQ(CPlayerInfo::GetEquip(r, 6), -1);  // read as signed 16-bit
    EXPECT_EQ(CPlayerInfo::GetItemList(r)[0], 5);
    EXPECT_EQ(CPlayerInfo::GetEquipList(r)[14], 9);

    // The character id is read from g_myId. Class 6 yields zero stats.
    g_myId = 321;
    EXPECT_EQ(g_playerInfo.GetCharId(), 321);
    g_playerInfo.SetClass(2);
    EXPECT_EQ(g_playerInfo.GetClassStats()[3], 17);
    g_playerInfo.SetClass(6);
    EXPECT_EQ(g_playerInfo.GetClassStats()[0], 0);
}

// RemoveItem(14) finds 14 in slot 3, moves the last entry (20, in slot 9) into that gap and clears
// slot 9. The packet names the filled slot, the id moved into it and the emptied slot.
TEST_F(PlayerInfoTest, RemoveItemFillsTheGapWithTheLastEntryAndSendsField52)
{
    Carry({11, 12, 13, 14, 15, 16, 17, 18, 19, 20});
    EXPECT_TRUE(g_playerInfo.RemoveItem(14));
    EXPECT_EQ(TakeSentPackets(), (std::vector<SentPacket>{{53, 52, 3, 20, 0, 9, 0, 0}}));
    EXPECT_EQ(CPlayerInfo::GetItem(world.MyRecord(), 3), 20);
    EXPECT_EQ(CPlayerInfo::GetItem(world.MyRecord(), 9), 0);
    EXPECT_TRUE(g_playerInfo.RemoveItem(19));  // now the last entry: the same slot twice
    EXPECT_EQ(TakeSentPackets(), (std::vector<SentPacket>{{53, 52, 8, 0, 0, 8, 0, 0}}));
    // An id that is not carried, or id 0, gives false and sends nothing.
    EXPECT_FALSE(g_playerInfo.RemoveItem(99));
    EXPECT_FALSE(g_playerInfo.RemoveItem(0));
    EXPECT_TRUE(TakeSentPackets().empty());
}

TEST_F(PlayerInfoTest, CarryLimitAndWeight)
{
    // Strength 6, group 0: carrying limit 60 + 350.
    CharacterRecord& me = world.MyRecord();
    me.SetU32(CharacterRecord::kStrength, 6);
    ItemRecord light = MakeItemRecord("", "Feather");
    light.weight = 1;
    ItemRecord heavy = MakeItemRecord("", "Anvil");
    heavy.weight = 300;
    world.AddItem(1, light);
    world.AddItem(2, heavy);
    // 79 feathers weigh 79 against the limit of 410.
    for (int i = 0; i < 79; ++i)
        CPlayerInfo::SetItem(me, i, 1);
    EXPECT_FALSE(g_playerInfo.IsListFull());
    EXPECT_EQ(g_playerInfo.IsOverWeight(1), 0);
    CPlayerInfo::SetEquip(me, 2, 2);           // 79 + 300 + 1 = 380
    EXPECT_EQ(g_playerInfo.IsOverWeight(1), 0);
    // The return value tells the refusals apart: 2 when the weight is too high, and 1 (below) when
    // the list is full.
    EXPECT_EQ(g_playerInfo.IsOverWeight(2), 2);  // 79 + 300 + 300
    ItemRecord exact = heavy;
    // 79 plus 300 plus 31 makes exactly 410.
    exact.weight = 410 - 379;
    world.AddItem(3, exact);
    EXPECT_EQ(g_playerInfo.IsOverWeight(3), 0);  // reaching the limit is allowed
    CPlayerInfo::SetItem(me, 79, 1);
    EXPECT_TRUE(g_playerInfo.IsListFull());
    // Slot 79 is now filled, so 80 entries make the list full and even a feather is refused.
    EXPECT_EQ(g_playerInfo.IsOverWeight(1), 1);
    // Only the packed run from slot 0 counts.
    CPlayerInfo::SetItem(me, 40, 0);
    EXPECT_FALSE(g_playerInfo.IsListFull());
}

}  // namespace
