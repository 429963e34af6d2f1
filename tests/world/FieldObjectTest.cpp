/*
 * Tests how structures and NPCs are put into the layer's draw list on each frame and how they mark
 * the object and structure grids. LoadBuildings feeds a built object-resource file to the layer
 * before any structure is added, and PiecesOf reduces the draw list left by the last Frame to one
 * object's Piece values. Each test builds a CCreatureBed, places my character, adds objects, runs
 * Frame and compares screen points, draw modes or cell handles. State set on an object or the
 * ground, such as see-through, battle or sight, only shows after the next Frame.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/ByteReader.h"
#include "datafiles/ObrBuilder.h"
#include "world/BGLayer.h"
#include "support/CreatureBed.h"
#include "world/Npc.h"
#include "world/ObjLayer.h"
#include "world/StructureObj.h"

namespace {

// One draw entry reduced to what the tests compare: screen point, draw mode and its parameter. The
// defaulted equality lets EXPECT_EQ compare whole vectors of pieces.
struct Piece {
    int x, y, mode;
    uint32_t param;
    bool operator==(const Piece&) const = default;
};

// Lets gtest print a failing vector of pieces readably.
std::ostream& operator<<(std::ostream& os, const Piece& p)
{
    return os << "(" << p.x << "," << p.y << " mode " << p.mode << "/" << p.param << ")";
}

// Keeps, in draw-list order, each entry whose owner is the given object, so the order of the
// expected vectors matters. Coordinates pass through int16_t so they compare as signed screen
// positions.
std::vector<Piece> PiecesOf(CCreatureBed& bed, const CObj* owner)
{
    std::vector<Piece> out;
    const CDrawList& list = bed.Layer().DrawList();
    for (int i = 0; i < list.GetCount(); ++i) {
        const DrawEntry& e = list.GetEntry(i);
        if (e.owner == owner)
            out.push_back({static_cast<int16_t>(e.x), static_cast<int16_t>(e.y), e.mode, e.param});
    }
    return out;
}

// Building kinds of a 3 x 2 footprint with one piece picture: "house"
// with pieces in three cells (one beyond the set's frames), "ghost" with
// none; both solid in two cells.
void LoadBuildings(CObjLayer& layer)
{
    CObrBuilder bld("BLD");
    // Piece and solid lists run row by row over the 3 x 2 cells: pieces 0, 255, 0 on row 0 and 0,
    // 7, 255 on row 1, so cells (0,0), (2,0) and (0,1) draw. Solid cells are the first, (0,0), and
    // the last, (2,1).
    bld.Building("house", "h").ItemSet("h", 3, 2, {0, 255, 0, 0, 7, 255}, {1, 0, 0, 0, 0, 1});
    bld.Building("ghost", "g").ItemSet("g", 3, 2, {}, {1, 0, 0, 0, 0, 1});
    const Bytes file = bld.Build();
    CByteReader r(file.data(), file.size());
    // An ASSERT here returns only from this helper, and the test goes on.
    ASSERT_EQ(layer.ReadObr(r), 0);
}

}  // namespace

TEST(StructureDraw, OnePiecePerCellAlongTheDiamondRowsInItsMode)
{
    CCreatureBed bed;
    LoadBuildings(bed.Layer());
    bed.Me(20, 20);
    // Placed at (21, 21), the 3 x 2 footprint starts one cell left and up, at (20, 20). With no
    // footprint bytes the kind's solid cells apply: the ghost at (24, 21) blocks (23, 20) and (25,
    // 21), as checked below.
    CStructureObj* house = bed.Layer().AddStructure("hut", 21, 21, "house", nullptr, 0);
    CStructureObj* ghost = bed.Layer().AddStructure("wall", 24, 21, "ghost", nullptr, 0);
    ASSERT_TRUE(house && ghost);
    bed.Frame();
    // Cells from (20, 20): piece (r, c) at the centre of (20 + c, 20 + r).
    auto at = [&](int c, int r, int mode, uint32_t param) {
        int sx = 0, sy = 0;
        bed.Ground().TileToScreen(20 + c, 20 + r, sx, sy);
        return Piece{sx + 32, sy + 16, mode, param};
    };
    // The house's 255 at (1,0) and its 7 at (1,1) add no entry, so three pieces remain, in row
    // order.
    EXPECT_EQ(PiecesOf(bed, house), (std::vector<Piece>{at(0, 0, 0, 0), at(2, 0, 0, 0), at(0, 1, 0, 0)}))
        << "255 and a frame the set lacks draw nothing";
    EXPECT_TRUE(PiecesOf(bed, ghost).empty());
    EXPECT_EQ(bed.Layer().GetObjectCell(23, 20), ghost->GetHandle()) << "a structure without pieces still blocks";
    EXPECT_EQ(bed.Layer().GetObjectCell(25, 21), ghost->GetHandle());
    EXPECT_EQ(bed.Layer().GetObjectCell(24, 20), kCellEmpty);

    // See-through puts every piece in mode 2 with parameter 0.
    house->SetSeeThrough(1);
    bed.Frame();
    EXPECT_EQ(PiecesOf(bed, house), (std::vector<Piece>{at(0, 0, 2, 0), at(2, 0, 2, 0), at(0, 1, 2, 0)}));
    // In battle each piece takes its mode from its cell's sight, and see-through no longer shows:
    // at sight 8 a piece draws in mode 0, while (22, 20), piece (2,0), at sight 6 draws in mode 3
    // with parameter 6.
    bed.Layer().m_inBattle = 1;
    for (int x = 18; x < 26; ++x)
        for (int y = 18; y < 24; ++y)
            bed.Ground().SetSight(x, y, 8);
    bed.Ground().SetSight(22, 20, 6);
    bed.Frame();
    EXPECT_EQ(PiecesOf(bed, house), (std::vector<Piece>{at(0, 0, 0, 0), at(2, 0, 3, 6), at(0, 1, 0, 0)}))
        << "in battle by the light of each cell";

    // Far from the view nothing is added.
    bed.Ground().ScrollTo(0, 0);
    bed.Frame();
    EXPECT_TRUE(PiecesOf(bed, house).empty());
}

TEST(StructureDraw, ANearOriginStructureWritesNothingOffTheMap)
{
    CCreatureBed bed;
    LoadBuildings(bed.Layer());
    bed.Me(10, 10);
    // The footprint bytes replace the kind's solid cells for this structure.
    const Bytes footprint = {0x00, 0x11, 0x21, 0xFF, 0x5A, 0xF0};
    CStructureObj* s = bed.Layer().AddStructure("edge", 0, 0, "house", footprint.data(), 6);
    ASSERT_NE(s, nullptr);
    // The footprint runs from (-1, -1); its far corner is (1, 0).
    EXPECT_EQ(bed.Layer().GetStructureCell(1, 0), s->GetHandle());
    EXPECT_EQ(bed.Layer().GetObjectCell(1, 0), s->GetHandle());
    // Cell (1, 0) on the map has kFlagDrawn cleared, while (0, 0) keeps it because the byte that
    // would reach it points off the map.
    EXPECT_EQ(bed.Ground().GetCellFlags(1, 0) & kFlagDrawn, 0);
    EXPECT_EQ(bed.Ground().GetCellFlags(0, 0) & kFlagDrawn, kFlagDrawn) << "0x11 is (0, -1), off the map";
    // Marks the footprint again and draws a frame with the view at the origin before removal, so a
    // near-origin structure goes through both paths.
    s->MarkFootprint(1);
    bed.Ground().ScrollTo(0, 0);
    bed.Frame();
    // Removal must clear the same cell from both the object grid and the structure grid.
    s->RemoveFromMap();
    EXPECT_EQ(bed.Layer().GetObjectCell(1, 0), kCellEmpty);
    EXPECT_EQ(bed.Layer().GetStructureCell(1, 0), kCellEmpty);
}

TEST(NpcUpdate, StandsNamesItselfUnderTheMouseAndMayLeaveWhenFar)
{
    CCreatureBed bed;
    // Records UI calls made during frames so AddFloatText labels can be counted.
    bed.ui.logFrameCalls = true;
    CCharacter& me = bed.Me(10, 10);
    CNpc* npc = bed.Layer().AddNpc("Keeper", 12, 10, 0, 0);
    ASSERT_NE(npc, nullptr);
    bed.Frame();
    int sx = 0, sy = 0;
    bed.Ground().WorldToScreen(npc->GetPixelX(), npc->GetPixelY(), sx, sy);
    // An NPC adds one entry at its own screen point in mode 0.
    EXPECT_EQ(PiecesOf(bed, npc), (std::vector<Piece>{{sx, sy, 0, 0}}));
    EXPECT_EQ(bed.ui.log.Count("AddFloatText"), 1) << "only my character's label";
    // Hovering the NPC adds its name label, which is the last UI call of the frame.
    bed.Layer().m_pHoverNpc = npc;
    bed.ui.log.Clear();
    bed.Frame();
    EXPECT_EQ(bed.ui.log.Calls().back(), CCallLog::Call("AddFloatText", sx, sy - 7, "Keeper")) << "above its frame";

    // At 13 cells away the NPC stays, as its remove-when-far flag is not yet set.
    me.PlaceAt(25, 10);
    bed.Frame();
    EXPECT_TRUE(npc->IsActive()) << "NPCs stay unless told to leave";
    npc->SetRemoveWhenFar(1);
    // At 12 cells (24 - 12) it stays; at 14 cells it is removed and its object cell is emptied.
    me.PlaceAt(24, 10);
    bed.Frame();
    EXPECT_TRUE(npc->IsActive()) << "12 cells";
    me.PlaceAt(26, 10);
    bed.Frame();
    EXPECT_FALSE(npc->IsActive());
    EXPECT_EQ(bed.Layer().GetObjectCell(12, 10), kCellEmpty);
}
