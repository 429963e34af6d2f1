/*
 * Checks how the client reads its object files and stage maps at start-up by building an archive
 * with chosen files replaced, cut short or removed, running the harness to the first frame, and
 * then inspecting the object layer, the ground layer, the message boxes shown and the exit state.
 * Each test makes a Client from a changed CArchiveBuilder and must call Start before using Layer
 * or Ground. Stage maps are loaded afterwards by calling LoadStage directly. Between failing
 * loads, ResetExitState clears the exit flag so each failure is judged on its own.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/ExitGame.h"
#include "app/FrameClock.h"
#include "app/QuillonView.h"
#include "app/StringTable.h"
#include "core/AnimSpriteSet.h"
#include "fixtures/IntroArchive.h"
#include "datafiles/MapFileBuilder.h"
#include "datafiles/ObrBuilder.h"
#include "fixtures/TestArchive.h"
#include "support/Harness.h"
#include "world/BGLayer.h"
#include "world/ObjLayer.h"
#include "world/ObrEntry.h"
#include "world/ObrItemEntry.h"
#include "world/StageHolder.h"
#include "world/StageLoader.h"

namespace {

// Builds the text the client shows for an unreadable file from the same game string, so the
// expected box text follows any change to that string.
std::string FileUnreadable(const char* path)
{
    // snprintf truncates anything longer than 159 characters, which the short archive paths used
    // here never reach.
    char text[160];
    std::snprintf(text, sizeof text, GetGameString(IDS_FILE_UNREADABLE), path);
    return text;
}

// The client up to its first frame on an archive with these changes.
struct Client {
    explicit Client(CArchiveBuilder b) : archive(b, false) {}
    bool Start()
    {
        // The checks short-circuit in order: the harness starts, frames run until the first one is
        // done, and only then are the view and its object layer tested for null. Layer and Ground
        // dereference them without checking, so they are only usable after Start returned true.
        return h.Start() && h.RunUntil([] { return g_firstFrameDone != 0; }) && g_pView && g_pView->m_pObjLayer;
    }
    CObjLayer& Layer() { return *g_pView->m_pObjLayer; }
    CBGLayer& Ground() { return *g_pView->m_pBGLayer; }

    // Members are built in declaration order, so the archive exists before the harness is
    // constructed and outlives it.
    CTestArchive archive;
    CHarness h{5000};
};

}  // namespace

TEST(FieldStartUp, TheObjectFilesAreReadOnceAtStart)
{
    CArchiveBuilder b = CIntroArchive::Game();
    CObrBuilder eric("CHR");
    eric.Character("eric", CObrBuilder::CharRecord("0", 0, 0, 12)).AnimSet("eric");
    b.Replace("eric.obr", eric.Build());
    CObrBuilder orc("CHR");
    // Kind 1305 is looked up by id below and must map to character set 1, the second one loaded.
    orc.Character("orc", CObrBuilder::CharRecord("1305", 3, 5, 8, "Orc")).AnimSet("orc").SecondVersion(259);
    b.Replace("remora.obr", orc.Build());
    CObrBuilder items("ITM");
    // Two items in file order, so GetItemEntry(1) is the potion.
    items.Item("none", "p").Item("potion", "p", {{100, 10}, {104, 50}}).AnimSet("p").Prefix(23);
    b.Replace("item.obr", items.Build());
    Client c(b);
    ASSERT_TRUE(c.Start());

    CObjLayer& layer = c.Layer();
    EXPECT_EQ(layer.GetCharEntryCount(), 2);
    EXPECT_EQ(layer.GetCharSetCount(), 2);
    EXPECT_EQ(layer.m_itemEntryCount, 2u);
    EXPECT_EQ(layer.GetItemEntry(1)->GetName(), "potion");
    EXPECT_EQ(layer.FindSpriteSetById(1305)->GetSpriteSet(), layer.GetCharSet(1));
    for (int i = 0; i < layer.GetCharSetCount(); ++i) {
        EXPECT_EQ(layer.GetCharSet(i)->GetAnimIndex(0), 0) << "WALK_0 is selected in slot 0";
        EXPECT_EQ(layer.GetCharSet(i)->GetAnimIndex(1), -1) << "the other 83 slots are empty";
        EXPECT_EQ(layer.GetCharSet(i)->GetAnimIndex(84), 0) << "beyond the table";
    }
    // My record starts as the record of the first character entry, and the first template points
    // at that same record.
    EXPECT_EQ(layer.MyRecord().bytes, layer.GetCharEntry(0)->GetCharRecord().bytes) << "the first character";
    EXPECT_EQ(layer.GetCharTemplate(0), &layer.GetCharEntry(0)->GetCharRecord());
    EXPECT_TRUE(c.h.Boxes().empty());
    EXPECT_FALSE(IsExiting());

    // The stage map: planes and objects from the archive's "1stage.map".
    ASSERT_EQ(LoadStage(0), 1);
    EXPECT_EQ(c.Ground().GetMapWidth(), 8);
    EXPECT_EQ(c.Ground().GetCellFlags(3, 3), 17);
    EXPECT_EQ(layer.GetMapName(), "stage 1");
    EXPECT_EQ(g_lastLoadedStage, 0);
}

TEST(FieldStartUp, AMissingObjectFileIsNamedAndEndsTheGame)
{
    CArchiveBuilder b = CIntroArchive::Game();
    // The message names the missing file with its "data\" prefix, and no character entries are
    // counted.
    b.Remove("berue.obr");
    Client c(b);
    ASSERT_TRUE(c.Start());
    ASSERT_EQ(c.h.Boxes().size(), 1u);
    EXPECT_EQ(c.h.Boxes()[0].text, FileUnreadable("data\\berue.obr"));
    EXPECT_TRUE(IsExiting());
    EXPECT_EQ(c.Layer().GetCharEntryCount(), 0) << "the empty sections before it";
}

TEST(FieldStartUp, ADamagedObjectFileIsNamedAndEndsTheGame)
{
    CArchiveBuilder b = CIntroArchive::Game();
    // The header declares two entries but the file holds none, which the client treats as
    // unreadable.
    b.Replace("julia.obr", CObrBuilder("CHR").DeclaredEntries(2).Build());
    Client c(b);
    ASSERT_TRUE(c.Start());
    ASSERT_EQ(c.h.Boxes().size(), 1u);
    EXPECT_EQ(c.h.Boxes()[0].text, FileUnreadable("data\\julia.obr"));
    EXPECT_TRUE(IsExiting());
}

TEST(FieldStartUp, ADamagedStageMapIsNeverPlayed)
{
    CArchiveBuilder b = CIntroArchive::Game();
    // An 8 by 8 map cut 10 bytes short, so it ends inside its object section, replaces stage 2's
    // file, while stage 3's file is removed outright.
    CMapFileBuilder map(8, 8);
    map.Fill(1, 0, 0);
    Bytes cut = map.Build();
    cut.resize(cut.size() - 10);  // into the object section
    b.Replace("3stage.map", cut);
    b.Remove("4stage.map");
    Client c(b);
    ASSERT_TRUE(c.Start());
    // Stage n reads "(n+1)stage.map". Stage 0 is loaded first each time so the checks show that a
    // failed load leaves the ground empty instead of keeping the previous map.
    for (auto [stage, path] : {std::pair{2, "data\\3stage.map"}, {3, "data\\4stage.map"}}) {
        ResetExitState();
        ASSERT_EQ(LoadStage(0), 1);
        EXPECT_EQ(LoadStage(stage), 0) << path;
        EXPECT_EQ(c.Ground().GetMapWidth(), 0) << path;
        EXPECT_EQ(c.Ground().GetCellFlags(3, 3), 0) << path;
        ASSERT_FALSE(c.h.Boxes().empty());
        EXPECT_EQ(c.h.Boxes().back().text, FileUnreadable(path));
        EXPECT_TRUE(IsExiting()) << path;
    }
    // A stage outside the tables is refused before anything is read or shown.
    ResetExitState();
    ASSERT_EQ(LoadStage(0), 1);
    const size_t boxes = c.h.Boxes().size();
    // Out-of-range stages, negative or past the table, return 0 with no new box and no exit.
    for (int stage : {-1, 7, 9}) {
        EXPECT_EQ(LoadStage(stage), 0) << stage;
        EXPECT_EQ(c.h.Boxes().size(), boxes) << stage;
        EXPECT_FALSE(IsExiting()) << stage;
    }
    EXPECT_GT(c.Ground().GetMapWidth(), 0) << "stage 0 stays loaded";
}
