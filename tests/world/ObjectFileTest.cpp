/*
 * Tests how CObjLayer reads OBR sections (characters, items, buildings) and a map's object section
 * from byte buffers built by CObrBuilder and CMapFileBuilder, plus one load through an archive.
 * The Read and ReadObjects helpers wrap a buffer in a CByteReader and return the layer's result: 0
 * when accepted and -1 when refused in every case here. ObjectFileTest gives each test a
 * background layer and an object layer bound to it. MapObjectsTest first reads an 8 x 8 map into
 * that background and one building kind into the layer, since placing structures needs both. Many
 * cases also check that a refused read leaves the lists or structures as they were.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/AnimSpriteSet.h"
#include "core/ByteReader.h"
#include "core/ItemSpriteSet.h"
#include "fixtures/TestArchive.h"
#include "datafiles/MapFileBuilder.h"
#include "datafiles/ObrBuilder.h"
#include "platform/headless/HeadlessPlatform.h"
#include "rules/CalcData.h"
#include "world/BGLayer.h"
#include "world/Character.h"
#include "world/ObjLayer.h"
#include "world/ObrEntry.h"
#include "world/ObrItemEntry.h"
#include "world/StructureObj.h"

namespace {

// Reads one OBR section from the start of bytes; the reader covers exactly the buffer, so a cut
// buffer runs out mid-section.
int Read(CObjLayer& layer, const Bytes& bytes)
{
    CByteReader r(bytes.data(), bytes.size());
    return layer.ReadObr(r);
}

// Like Read, but for a map's object section, whose placement checks use the background map bound
// to the layer.
int ReadObjects(CObjLayer& layer, const Bytes& bytes)
{
    CByteReader r(bytes.data(), bytes.size());
    return layer.ReadMapObjects(r);
}

class ObjectFileTest : public testing::Test {
protected:
    std::unique_ptr<CBGLayer> bg = std::make_unique<CBGLayer>(nullptr);
    // The object layer holds bg's pointer; bg is declared first, so it is destroyed after the
    // layer.
    std::unique_ptr<CObjLayer> layer = std::make_unique<CObjLayer>(nullptr, bg.get());
};

}  // namespace

// Sets are numbered across files in the order read: orc 0, troll 1 and orc 2 from the first file,
// then elf 3 and troll 4 from the second. Entry 1001 (orc) gets set 2, the later orc. Entry 7
// (elf) finds no elf set in its own file and stays unlinked, though set 3 comes later. Entry 8
// (troll) gets set 4, not the first file's troll set 1.
TEST_F(ObjectFileTest, SetsLinkByNameWithinTheirSectionAndTheLastOneWins)
{
    CObrBuilder first("CHR");
    first.Character("orc", CObrBuilder::CharRecord("1001", 3, 5)).Character("elf", CObrBuilder::CharRecord("7", 0, 1));
    first.AnimSet("orc").AnimSet("troll").AnimSet("orc");
    ASSERT_EQ(Read(*layer, first.Build()), 0);
    CObrBuilder second("CHR");
    second.Character("troll", CObrBuilder::CharRecord("8", 1, 2)).AnimSet("elf").AnimSet("troll");
    ASSERT_EQ(Read(*layer, second.Build()), 0);

    ASSERT_EQ(layer->GetCharEntryCount(), 3);
    ASSERT_EQ(layer->GetCharSetCount(), 5);
    EXPECT_EQ(layer->FindSpriteSetById(1001)->GetSpriteSet(), layer->GetCharSet(2)) << "the second set of the name";
    EXPECT_EQ(layer->FindSpriteSetById(7)->GetSpriteSet(), nullptr) << "a later file's set links nothing earlier";
    EXPECT_EQ(layer->FindSpriteSetById(8)->GetSpriteSet(), layer->GetCharSet(4));
    EXPECT_EQ(layer->FindSpriteSetById(9), nullptr);
    EXPECT_EQ(layer->GetCharSet(2)->FindAnimation("walk_0"), 0);
}

// Each case reads a header-only file into a fresh layer: CHR accepts second versions 256 to 259,
// ITM only 256 of those tried, BLD 256 but not 259, and an unknown tag none.
TEST_F(ObjectFileTest, SecondHeaderVersionsAndTags)
{
    const struct {
        const char* tag;
        uint32_t version;
        int result;
    } cases[] = {
        {"CHR", 255, -1}, {"CHR", 256, 0}, {"CHR", 259, 0}, {"CHR", 260, -1}, {"ITM", 256, 0}, {"ITM", 257, -1},
        {"BLD", 256, 0},  {"BLD", 259, -1}, {"XYZ", 256, -1},
    };
    for (const auto& c : cases) {
        auto fresh = std::make_unique<CObjLayer>(nullptr, nullptr);
        CObrBuilder b(c.tag);
        b.SecondVersion(c.version);
        EXPECT_EQ(Read(*fresh, b.Build()), c.result) << c.tag << " " << c.version;
    }
}

// Groups 0 to 2 are completed: HP and MP become the computed maxima and the first five item slots
// get fixed items per group. Group 3 keeps the file's HP, gets MP 0, zeros in those slots, and the
// name passed to CharRecord. In every group, game time, experience and jail are cleared, fame
// becomes 1000, level and speed class are computed, and slot 7 is kept.
TEST_F(ObjectFileTest, CharacterEntriesAreCompletedByClassGroup)
{
    const struct {
        uint8_t group;
        std::vector<uint16_t> items;
    } cases[] = {
        {0, {96, 1, 2, 3, 60}}, {1, {96, 1, 2, 3, 97}}, {2, {96, 1, 2, 3, 73}}, {3, {0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        auto fresh = std::make_unique<CObjLayer>(nullptr, nullptr);
        CharacterRecord file = CObrBuilder::CharRecord("42", c.group, 1, 12, "Harbour master");
        // Writes Somebody with its NUL into the record's first bytes; this is the name groups 0 to
        // 2 keep.
        std::copy_n("Somebody", 9, file.bytes.begin());
        // These fields are set so the checks below show whether loading overwrote them (game time,
        // experience, jail, HP for groups 0 to 2) or kept them (slot 7, HP for group 3).
        file.SetU32(CharacterRecord::kHp, 5);
        file.SetU32(CharacterRecord::kGameTime, 77);
        file.SetU32(CharacterRecord::kExperience, 9);
        file.SetU16(CharacterRecord::kJailed, 4);
        file.SetItem(7, 55);
        ASSERT_EQ(Read(*fresh, CObrBuilder("CHR").Character("x", file).Build()), 0);
        const CObrCharEntry* e = fresh->GetCharEntry(0);
        ASSERT_NE(e, nullptr);
        const CharacterRecord& rec = e->GetCharRecord();
        EXPECT_EQ(e->GetId(), 42);
        EXPECT_EQ(e->GetName(), "42") << "the type name";
        EXPECT_EQ(e->GetSpriteSetName(), "x");
        EXPECT_EQ(rec.I32(CharacterRecord::kHp), c.group == 3 ? 5 : CalcMaxHp(file)) << int{c.group};
        EXPECT_EQ(rec.I32(CharacterRecord::kMp), c.group == 3 ? 0 : CalcMaxMp(file)) << int{c.group};
        EXPECT_EQ(rec.U32(CharacterRecord::kGameTime), 0u);
        EXPECT_EQ(rec.U32(CharacterRecord::kServerValue28), 100u);
        EXPECT_EQ(rec.I16(CharacterRecord::kFame), 1000);
        EXPECT_EQ(rec.U32(CharacterRecord::kExperience), 0u);
        EXPECT_EQ(rec.U16(CharacterRecord::kInputA), 1);
        EXPECT_EQ(rec.I16(CharacterRecord::kJailed), 0);
        EXPECT_EQ(rec.U16(CharacterRecord::kInputB), 1);
        EXPECT_EQ(rec.I32(CharacterRecord::kLevel), CalcLevelFromStats(rec));
        EXPECT_EQ(rec.I32(CharacterRecord::kSpeedClass), GetClassBaseValue(rec));
        EXPECT_EQ(rec.Name(), c.group == 3 ? "Harbour master" : "Somebody");
        for (int slot = 0; slot < 5; ++slot)
            EXPECT_EQ(rec.Item(slot), c.items[static_cast<size_t>(slot)]) << int{c.group} << " slot " << slot;
        EXPECT_EQ(rec.Item(7), 55);
    }
}

// The lists hold 1000 characters, 10000 items and 4096 building sets; any declared count past
// that, up to 0xFFFFFFFF, is refused.
TEST_F(ObjectFileTest, CountsBeyondWhatTheListsHoldAreRefusedAndNothingStays)
{
    EXPECT_EQ(Read(*layer, CObrBuilder("CHR").DeclaredEntries(1001).Build()), -1);
    EXPECT_EQ(Read(*layer, CObrBuilder("ITM").DeclaredEntries(10001).Build()), -1);
    EXPECT_EQ(Read(*layer, CObrBuilder("BLD").DeclaredSets(4097).Build()), -1);
    EXPECT_EQ(Read(*layer, CObrBuilder("CHR").DeclaredEntries(0xFFFFFFFFu).Build()), -1);

    CObrBuilder many("CHR");
    for (int i = 0; i < 999; ++i)
        many.Character("s", CObrBuilder::CharRecord(std::to_string(i), 0, 0));
    ASSERT_EQ(Read(*layer, many.Build()), 0);
    CObrBuilder two("CHR");
    // With 999 entries held, 2 more would make 1001, so the whole file is refused and none of its
    // entries stay. One more then reaches exactly 1000 and loads.
    two.Character("s", CObrBuilder::CharRecord("5000", 0, 0)).Character("s", CObrBuilder::CharRecord("5001", 0, 0));
    EXPECT_EQ(Read(*layer, two.Build()), -1) << "two more than the 1000 the list holds";
    EXPECT_EQ(layer->GetCharEntryCount(), 999);
    EXPECT_EQ(Read(*layer, CObrBuilder("CHR").Character("s", CObrBuilder::CharRecord("5002", 0, 0)).Build()), 0);
    EXPECT_EQ(layer->GetCharEntryCount(), 1000);
}

// Every prefix of each file, from empty to one byte short, must fail and leave all lists empty.
// The same layer is reused, so anything a failed read left behind would show at the next cut.
TEST_F(ObjectFileTest, ADamagedFileAtAnyCutLeavesTheListsAsTheyWere)
{
    CObrBuilder chr("CHR");
    chr.Character("orc", CObrBuilder::CharRecord("3", 0, 0)).AnimSet("orc");
    CObrBuilder bld("BLD");
    bld.Building("house", "h").ItemSet("h", 2, 2, {0, 1, 2, 255}, {1, 0, 0, 1});
    CObrBuilder itm("ITM");
    itm.Item("sword", "w").AnimSet("w");
    for (const Bytes& file : {chr.Build(), bld.Build(), itm.Build()}) {
        for (size_t cut = 0; cut < file.size(); ++cut) {
            const Bytes shortFile(file.begin(), file.begin() + static_cast<long>(cut));
            ASSERT_EQ(Read(*layer, shortFile), -1) << cut;
            ASSERT_EQ(layer->GetCharEntryCount() + layer->GetCharSetCount() + layer->GetBuildingEntryCount() +
                          layer->GetBuildingSetCount() + layer->GetItemSetCount(),
                      0);
            ASSERT_EQ(layer->m_itemEntryCount, 0u);
        }
        // The full file must load, and freeing its lists returns the layer to empty before the
        // next file's cuts.
        ASSERT_EQ(Read(*layer, file), 0);
        layer->FreeCharLists();
        layer->FreeBuildingLists();
        layer->FreeItemLists();
    }
}

// item.obr is read after a 23-byte prefix, while every other file is read from byte 0, so the same
// bytes under another name fail. Item indexes run from 0 to count - 1, so 3 and -1 give null. An
// item whose set name has no loaded set, here none, keeps a null sprite set.
TEST(ObjectFileLoad, TheItemFileIsReadFromByte23AndGivesTheItemCount)
{
    plat::CHeadlessPlatform platform;
    CObrBuilder items("ITM");
    items.Item("zero", "pics").Item("sword", "pics", {{100, 10}, {104, 30}}).Item("shield", "none").AnimSet("pics");
    CArchiveBuilder b;
    b.Add("item.obr", items.Prefix(23).Build());
    b.Add("other.obr", items.Prefix(23).Build());
    CTestArchive archive(b);
    auto layer = std::make_unique<CObjLayer>(nullptr, nullptr);
    EXPECT_EQ(layer->LoadObr("data\\other.obr"), -1) << "every other file starts at byte 0";
    EXPECT_EQ(layer->LoadObr("data\\missing.obr"), -1);
    ASSERT_EQ(layer->LoadObr("data\\item.obr"), 0) << "the check trailer after the section is left alone";
    EXPECT_EQ(layer->m_itemEntryCount, 3u);
    ASSERT_NE(layer->GetItemEntry(1), nullptr);
    EXPECT_EQ(layer->GetItemEntry(1)->GetName(), "sword");
    EXPECT_EQ(layer->GetItemEntry(1)->GetRecord().kind1, 10);
    EXPECT_EQ(layer->GetItemEntry(1)->GetRecord().value1, 30);
    EXPECT_NE(layer->GetItemEntry(1)->GetSpriteSet(), nullptr);
    EXPECT_EQ(layer->GetItemEntry(2)->GetSpriteSet(), nullptr);
    EXPECT_EQ(layer->GetItemEntry(3), nullptr);
    EXPECT_EQ(layer->GetItemEntry(-1), nullptr);
    // Freeing resets the count, so a later lookup finds no entries instead of freed ones.
    layer->FreeItemLists();
    EXPECT_EQ(layer->m_itemEntryCount, 0u);
    EXPECT_EQ(layer->GetItemEntry(0), nullptr);
}

namespace {

// A map of 8 x 8 with blocked cells and a building kind of a 3 x 2
// footprint, solid in two cells.
class MapObjectsTest : public ObjectFileTest {
protected:
    // Cell (5, 5) inside the map and cells (0, 4) and (7, 7) on its border get values other than
    // the fill; the tests show only the inner one becomes blocked. Of house's six footprint cells,
    // the second list marks the first and last as solid, which are (0, 0) and (2, 1) in rows of 3.
    void SetUp() override
    {
        CMapFileBuilder m(8, 8);
        m.Fill(1, 0, 0).Cell(5, 5, 3, 0, 0).Cell(0, 4, 2, 0, 0).Cell(7, 7, 2, 0, 0);
        const Bytes planes = m.Planes();
        CByteReader r(planes.data(), planes.size());
        ASSERT_EQ(bg->ReadMap(r), 0);
        CObrBuilder bld("BLD");
        bld.Building("bld1", "house").ItemSet("house", 3, 2, {0, 255, 1, 2, 255, 255}, {1, 0, 0, 0, 0, 1});
        ASSERT_EQ(Read(*layer, bld.Build()), 0);
    }
    // Counts in-use slots over the whole fixed table, not only the slots a read touched.
    int ActiveStructures()
    {
        int n = 0;
        for (int i = 0; i < CObjLayer::kStructures; ++i)
            n += layer->StructureSlot(i).IsActive();
        return n;
    }
};

}  // namespace

// Of the five objects, only the hut is placed: far lies at x 8 on an 8-wide map, and unknown names
// no loaded building. The hut at (3, 3) has its 3 x 2 footprint start at (2, 2), and only its two
// solid cells take its handle in the object grid.
TEST_F(MapObjectsTest, StructuresArePlacedAndBlockedCellsMarkedInsideAFreeBorder)
{
    const std::string longText(300, 'T');
    CMapFileBuilder m(8, 8);
    m.MapName("harbour").MapText(longText);
    m.Structure("hut", 3, 3, "bld1", {0x00, 0x21}, "a sign");
    m.NpcPlace("guard", 2, 2, 5, 6, "hello");
    m.OtherObject(7);
    m.Structure("far", 8, 2, "bld1", {});                      // off the map
    m.Structure("unknown", 4, 4, "nosuch", {});                // no such building
    ASSERT_EQ(ReadObjects(*layer, m.Objects()), 0);
    EXPECT_EQ(layer->GetMapName(), "harbour");
    EXPECT_EQ(layer->GetMapText(), longText) << "a text of 255 bytes or more has a u16 length";
    ASSERT_EQ(ActiveStructures(), 1);
    CStructureObj& hut = layer->StructureSlot(0);
    EXPECT_EQ(hut.GetName(), "hut");
    EXPECT_EQ(hut.GetFootprintCount(), 2);
    // Footprint 3 x 2 from (2, 2): solid at (2, 2) and (4, 3); far corner (4, 3).
    EXPECT_EQ(layer->GetObjectCell(2, 2), hut.GetHandle());
    EXPECT_EQ(layer->GetObjectCell(4, 3), hut.GetHandle());
    EXPECT_EQ(layer->GetObjectCell(3, 2), kCellEmpty);
    EXPECT_EQ(layer->GetStructureCell(4, 3), hut.GetHandle());
    EXPECT_EQ(layer->ResolveHandle(hut.GetHandle()), &hut);
    EXPECT_EQ(bg->GetCellFlags(4, 3) & kFlagDrawn, 0) << "the footprint starts unmarked";
    EXPECT_EQ(bg->GetCellFlags(2, 2) & kFlagDrawn, 0) << "0x21: two back in x, one back in y";
    EXPECT_EQ(bg->GetCellFlags(3, 3) & kFlagDrawn, kFlagDrawn);
    // MarkFootprint(1) sets the drawn flag on (2, 2), which placement left clear.
    hut.MarkFootprint(1);
    EXPECT_EQ(bg->GetCellFlags(2, 2) & kFlagDrawn, kFlagDrawn);
    // The inner cell that the map marks is blocked, and ResolveHandle maps that marker to no
    // structure.
    EXPECT_EQ(layer->GetObjectCell(5, 5), kCellBlocked);
    EXPECT_EQ(layer->GetObjectCell(0, 4), kCellEmpty) << "the border stays free";
    EXPECT_EQ(layer->GetObjectCell(7, 7), kCellEmpty) << "the border stays free";
    EXPECT_EQ(layer->ResolveHandle(kCellBlocked), nullptr);

    // A slot given up keeps nothing of a building kind that goes later.
    layer->ResetMap();
    EXPECT_EQ(hut.GetDescriptor(), nullptr);
    // Once the building lists are freed, a second reset leaves no active slot.
    layer->FreeBuildingLists();
    layer->ResetMap();
    EXPECT_EQ(ActiveStructures(), 0);
}

// A structure with 256 bytes of data fails the whole section; both the hut read before it and the
// blocked mark at (5, 5) are undone.
TEST_F(MapObjectsTest, ABadObjectSectionLeavesNoObjects)
{
    CMapFileBuilder tooLong(8, 8);
    tooLong.Structure("hut", 3, 3, "bld1", {}).Structure("big", 4, 4, "bld1", Bytes(256, 0));
    EXPECT_EQ(ReadObjects(*layer, tooLong.Objects()), -1) << "a data length over 255";
    EXPECT_EQ(ActiveStructures(), 0);
    EXPECT_EQ(layer->GetObjectCell(5, 5), kCellEmpty);

    CMapFileBuilder good(8, 8);
    good.MapText("x").Structure("hut", 3, 3, "bld1", {1, 2}, "t").NpcPlace("n", 1, 1, 0, 0, "hi").OtherObject(9);
    const Bytes objects = good.Objects();
    // Each cut of a good section fails with no structure left; the layer is reused, so leftovers
    // from any cut would show.
    for (size_t cut = 0; cut < objects.size(); ++cut) {
        const Bytes shortSection(objects.begin(), objects.begin() + static_cast<long>(cut));
        ASSERT_EQ(ReadObjects(*layer, shortSection), -1) << cut;
        ASSERT_EQ(ActiveStructures(), 0) << cut;
    }
    // A declared object count of 0x40000000 is refused, and after all those failures the full
    // section still places its one structure.
    EXPECT_EQ(ReadObjects(*layer, CMapFileBuilder(8, 8).DeclaredObjects(0x40000000).Objects()), -1);
    ASSERT_EQ(ReadObjects(*layer, objects), 0);
    EXPECT_EQ(ActiveStructures(), 1);
}
