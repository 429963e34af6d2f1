// Clicks as a quick hand, a touchpad's tap or a desktop automation tool
// makes them: the pointer moves, presses and releases within one frame,
// after resting somewhere else. Each acts on what lies under it, and a
// press on a window never walks my character. The real client on the
// sample world, driven by the platform's events only.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/ExitGame.h"
#include "app/QuillonView.h"
#include "colony/ColonyPanel.h"
#include "colony/SimColony.h"
#include "colony/SimCursor.h"
#include "colony/SimTerrain.h"
#include "core/Blit.h"
#include "core/SlrList.h"
#include "sampleworld/SampleWorld.h"
#include "scriptc/ScriptCompiler.h"
#include "support/SampleTown.h"
#include "ui/CheckBox.h"
#include "ui/IconList.h"
#include "windows/DispatchCommands.h"
#include "windows/DaradirUzedo.h"
#include "world/Character.h"
#include "world/ObjLayer.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint8_t kCtrl = 29, kS = 31;
// The main tabs down the left edge, 70 pixels apart, and the windows they
// open: status, ability pages, inventory, group, game menu.
constexpr int kTabX = 15, kTabY = 35, kTabPitch = 70;
constexpr int32_t kTabWindows[5] = {6, 8, 9, 12, 35};
// The ability pages' own tabs.
constexpr int kAbilityTabX = 524;
// The game menu's items where they rest: options, delete the character,
// leave the game.
constexpr int kMenuX = 400, kMenuY[3] = {212, 252, 292};
// The are-you-sure box's answers and its question.
constexpr int kYesX = 230 + 240, kNoX = 230 + 280, kAnswerY = 240 + 15, kQuestionX = 300, kQuestionY = 300;

class QuickClick : public testing::Test, protected CSampleTown {
protected:
    // The pointer rests on the open ground for a while.
    void Rest()
    {
        h.MouseMove(400, 330);
        h.RunForMs(300);
    }
    // The window settled open (or closed).
    bool Settles(int32_t id, int32_t state)
    {
        return h.RunUntil([&] { return Win(id) && Win(id)->GetState() == state; }, 5000);
    }
    std::pair<int, int> Tile() { return {Me()->GetTileX(), Me()->GetTileY()}; }
    // close() sends the open side panel `id` away; frames run until it has
    // gone, frame() looking at each presented one. Counts the frames in
    // which a column left of the panel, above the chat window, shows a
    // column of the panel as it stood open: a strip of it left behind.
    int StripsAsItGoes(int32_t id, const std::function<void()>& close, const std::function<void()>& frame = {})
    {
        // The chat window's panel stands 29 rows above its top (448).
        constexpr int kAboveChat = 448 - 29;
        const plat::CHeadlessVideo& video = h.Platform().video;
        const std::vector<uint8_t>& shown = video.lastPresent.pixels;
        auto column = [&](int x) {
            std::vector<uint8_t> c(kAboveChat);
            for (int y = 0; y < kAboveChat; ++y)
                c[static_cast<size_t>(y)] = shown[static_cast<size_t>(y * 800 + x)];
            return c;
        };
        const int open = Win(id)->GetPos()->x;
        std::set<std::vector<uint8_t>> panel;
        for (int x = open; x < 800; ++x)
            panel.insert(column(x));
        close();
        int strips = 0;
        uint64_t seen = video.presents;
        EXPECT_TRUE(h.RunUntil(
            [&] {
                if (video.presents != seen) {
                    seen = video.presents;
                    const int at = std::min(800, Win(id)->GetPos()->x);
                    for (int x = open; x < at; ++x)
                        if (panel.count(column(x))) {
                            ++strips;
                            break;
                        }
                    if (frame)
                        frame();
                }
                return Win(id)->GetState() == CWidget::kClosed;
            },
            50000));
        return strips;
    }
    int32_t FrontPage() { return static_cast<CIconList*>(Win(8))->GetOrder(0); }
    // Whether the presented frame shows the game menu's pointer, any of its
    // steps, where it stands beside one of the items.
    bool MenuPointerShown()
    {
        const plat::PresentRecord& shown = h.Platform().video.lastPresent;
        if (shown.depth != 8 || shown.width != 800 || shown.height != 600)
            return false;
        CSlrList pointer;
        pointer.Load("data\\MenuPointer.slr");
        std::vector<uint8_t> on0(800 * 600), on1(800 * 600);
        for (const int itemY : kMenuY)
            for (int f = 0; f < pointer.GetFrameCount(); ++f) {
                std::fill(on0.begin(), on0.end(), uint8_t{0});
                std::fill(on1.begin(), on1.end(), uint8_t{255});
                pointer.Draw(f, 300 - 65, itemY - 12 - 15, ScreenTarget(on0.data()));
                pointer.Draw(f, 300 - 65, itemY - 12 - 15, ScreenTarget(on1.data()));
                size_t drawn = 0, same = 0;
                for (size_t i = 0; i < on0.size(); ++i)
                    if (on0[i] == on1[i]) {
                        ++drawn;
                        same += shown.pixels[i] == on0[i];
                    }
                if (drawn > 0 && same * 10 >= drawn * 9)
                    return true;
            }
        return false;
    }
};

TEST_F(QuickClick, TabsMenuItemsAndTheBoxActWhereTheyLand)
{
    ASSERT_TRUE(LogIn(false));
    const size_t walks = game.Taken(10).size();
    const std::pair<int, int> start = Tile();

    // Each main tab from the field, then each again straight after the one
    // before: its own window, whatever the previous press hovered.
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < 5; ++i) {
            if (round == 0)
                Rest();
            QuickClickAt(kTabX, kTabY + kTabPitch * i);
            EXPECT_TRUE(Settles(kTabWindows[i], CWidget::kOpen)) << "tab " << i << ", round " << round;
            if (round == 1) {
                // Closed again by its own tab (not so soon that the two
                // make a double click) before the next.
                h.RunForMs(600);
                QuickClickAt(kTabX, kTabY + kTabPitch * i);
                EXPECT_TRUE(Settles(kTabWindows[i], CWidget::kClosed)) << "tab " << i;
            }
        }

    // The ability pages' tabs in turn, one after another, then from the field.
    QuickClickAt(kTabX, kTabY + kTabPitch);
    ASSERT_TRUE(Settles(8, CWidget::kOpen));
    for (const int page : {1, 2, 0, 2, 1, 0}) {
        QuickClickAt(kAbilityTabX, kTabY + kTabPitch * page);
        EXPECT_EQ(FrontPage(), page);
    }
    for (const int page : {2, 1}) {
        Rest();
        QuickClickAt(kAbilityTabX, kTabY + kTabPitch * page);
        EXPECT_EQ(FrontPage(), page);
    }

    // The game menu: OPTIONS; the stage-effects mark, left of its label,
    // toggles once a click; PREVIOUS brings the menu back.
    QuickClickAt(kTabX, kTabY + kTabPitch * 4);
    ASSERT_TRUE(Settles(35, CWidget::kOpen));
    Rest();
    h.MouseMove(kMenuX, kMenuY[0]);
    h.RunForMs(100);
    ASSERT_TRUE(MenuPointerShown()) << "the pointer beside a hovered item";
    Rest();
    QuickClickAt(kMenuX, kMenuY[0]);
    ASSERT_TRUE(Settles(40, CWidget::kOpen));
    auto* stageEffects = static_cast<CCheckBox*>(Win(40));
    ASSERT_EQ(stageEffects->IsTicked(), 1);
    // The music slider's lettering, off its track: the slider's, and the
    // volume stays.
    const int32_t music = g_musicVolume;
    QuickClickAt(300 + 110, 100 + 35);
    EXPECT_EQ(g_musicVolume, music);
    for (const int ticked : {0, 1, 0}) {
        QuickClickAt(300 - 12, 325 + 12);
        h.RunForMs(600);  // past the box's repeat interval
        EXPECT_EQ(stageEffects->IsTicked(), ticked);
    }
    QuickClickAt(300 + 40, 325 + 12);
    EXPECT_EQ(stageEffects->IsTicked(), 1) << "the label toggles it too";
    QuickClickAt(300 + 30, 400 + 10);
    ASSERT_TRUE(Settles(35, CWidget::kOpen));
    EXPECT_TRUE(Settles(40, CWidget::kClosed));
    h.RunForMs(200);
    EXPECT_FALSE(MenuPointerShown()) << "no item hovered while the pointer rests on PREVIOUS";

    // LEAVE THE GAME and DELETE CHARACTER ask; a press on the question is
    // the box's; NO brings the menu back.
    for (const int item : {2, 1}) {
        Rest();
        QuickClickAt(kMenuX, kMenuY[item]);
        ASSERT_TRUE(Settles(36, CWidget::kOpen)) << item;
        Rest();
        QuickClickAt(kQuestionX, kQuestionY);
        EXPECT_EQ(Win(36)->GetState(), CWidget::kOpen);
        QuickClickAt(kNoX, kAnswerY);
        EXPECT_TRUE(Settles(36, CWidget::kClosed)) << item;
        EXPECT_TRUE(Settles(35, CWidget::kOpen)) << item;
        h.RunForMs(200);
        EXPECT_FALSE(MenuPointerShown()) << item;
    }
    // DELETE CHARACTER, YES: the deletion form.
    Rest();
    QuickClickAt(kMenuX, kMenuY[1]);
    ASSERT_TRUE(Settles(36, CWidget::kOpen));
    Rest();
    QuickClickAt(kYesX, kAnswerY);
    EXPECT_TRUE(Settles(83, CWidget::kOpen));

    h.RunForMs(1000);
    EXPECT_EQ(game.Taken(10).size(), walks) << "no click above walked";
    EXPECT_EQ(Tile(), start);
    EXPECT_FALSE(IsExiting());
}

TEST_F(QuickClick, PressesOnAWindowsPictureNeverWalk)
{
    ASSERT_TRUE(LogIn(false));
    // Quick and held presses at each point.
    auto pressAt = [&](int x, int y) {
        QuickClickAt(x, y);
        h.HeldClick(x, y, 300);
    };
    // The banker, his bank.
    WalkTo(175, 305);
    WalkTo(175, 312);
    WalkTo(184, 313);
    ASSERT_TRUE(ClickNpcAt(186, 314));
    ASSERT_TRUE(Opens(94));
    h.RunForMs(1000);
    const size_t walks = game.Taken(10).size();
    const std::pair<int, int> here = Tile();

    // The chat window's panel above its lines, the bank's body, a side
    // panel, and the cabinet with the bar above its grid.
    pressAt(400, 432);
    pressAt(233 + 20, 93 + 150);
    Chord({kCtrl, kS});
    ASSERT_TRUE(Opens(6));
    pressAt(528 + 250, 440);
    // The status panel slides out over the field, which follows it.
    EXPECT_EQ(StripsAsItGoes(6, [&] { Chord({kCtrl, kS}); }), 0);
    ClickAt(233 + 180 + 50, 93 + 85 + 12);
    ASSERT_TRUE(Opens(98));
    h.RunForMs(500);
    pressAt(133 + 60, 93 - 12);
    pressAt(133 + 5, 93 + 150);

    h.RunForMs(1000);
    EXPECT_EQ(game.Taken(10).size(), walks);
    EXPECT_EQ(Tile(), here);
    EXPECT_EQ(Win(98)->GetState(), CWidget::kOpen);
}

// The hand moves on within the frame of its click: the frame sees the
// pointer elsewhere, and the press acts where it was made. The walk goes
// to the pressed cell; MENU, the game menu's OPTIONS and the option page's
// BACK answer, each pressed on its picture's first column (MENU's is the
// screen's edge).
TEST_F(QuickClick, APressActsWhereItWasMadeThoughThePointerMovesOn)
{
    ASSERT_TRUE(LogIn(false));
    // Down the road from the start; the pointer moves on over the grass.
    int ax = 0, ay = 0, bx = 0, by = 0;
    CellOnScreen(175, 302, ax, ay);
    CellOnScreen(171, 298, bx, by);
    QuickClickAndMoveOn(ax, ay, bx, by);
    h.RunForMs(3000);
    EXPECT_EQ(Tile(), std::pair(175, 302));

    Rest();
    QuickClickAndMoveOn(0, kTabY + kTabPitch * 4, 400, 330);
    ASSERT_TRUE(Settles(35, CWidget::kOpen));
    Rest();
    QuickClickAndMoveOn(300, kMenuY[0], 400, 330);
    ASSERT_TRUE(Settles(40, CWidget::kOpen));
    QuickClickAndMoveOn(300, 400 + 10, 400, 330);
    EXPECT_TRUE(Settles(35, CWidget::kOpen));
}

// Presses on a window's picture beside its controls: the hair-colour
// window (the start-of-game script opens it; 384 x 300 at (208, 100), its
// swatches' area down to row 315) below its swatches and on its first
// column; the notice board's tab, 35 rows above the board at (96, 76).
// Each is the window's and walks no one.
TEST(QuickClickOnPictures, APressBesideAWindowsControlsWalksNoOne)
{
    CArchiveBuilder world = CSampleWorld::Builder();
    for (const char* start : {"AutoExec.scr", "AutoExec0000.scr"})
        world.Replace(start, CompileScript("proc Main() { call PushCommand(116); } ;"));
    CSampleTown town(world);
    ASSERT_TRUE(town.LogIn(false));
    ASSERT_TRUE(town.Opens(87));
    auto pressAt = [&](int x, int y) {
        const size_t walks = town.game.Taken(10).size();
        town.QuickClickAt(x, y);
        town.h.HeldClick(x, y, 300);
        town.h.RunForMs(500);
        EXPECT_EQ(town.game.Taken(10).size(), walks) << "a press at " << x << "," << y;
    };
    pressAt(208 + 100, 100 + 280);
    pressAt(208, 100 + 280);
    town.ClickAt(208 + 282 + 40, 100 + 131 + 12);  // CANCEL
    ASSERT_TRUE(town.h.RunUntil([] { return CSampleTown::Win(87)->GetState() == CWidget::kClosed; }, 20000));
    town.ClickCell(178, 295);
    ASSERT_TRUE(town.Opens(52));
    pressAt(96 + 35, 76 - 35 + 16);
}

TEST_F(QuickClick, AColonyBaseStandsWherePressed)
{
    ASSERT_TRUE(LogIn(false));
    WalkTo(200, 312);
    WalkTo(213, 307);
    ASSERT_TRUE(ClickNpcAt(215, 309));
    ASSERT_TRUE(Opens(101));
    h.RunForMs(200);
    ClickAt(240 + 47 + 20, 123 + 85 + 10);
    ASSERT_TRUE(h.RunUntil([] { return g_colonyMode == 1u; }, 20000));
    h.RunForMs(1000);
    // The tabs take quick clicks in the colony too: STATUS.
    h.MouseMove(400, 330);
    h.RunForMs(300);
    QuickClickAt(kTabX, kTabY);
    EXPECT_TRUE(Settles(6, CWidget::kOpen));
    h.RunForMs(600);  // not a double click
    QuickClickAt(kTabX, kTabY);
    EXPECT_TRUE(Settles(6, CWidget::kClosed));

    // The headquarters' panel, BUILD; the pointer rests far from the centre,
    // where a base would stand too far. The quick clicks on the
    // headquarters and the base's place are judged where they land, though
    // the pointer moves on to its rest in their frames.
    const ScreenPoint hq = g_simTerrain.MapToScreen(0, 0);
    QuickClickAndMoveOn(hq.x, hq.y, 60, 560);
    ASSERT_TRUE(Opens(60));
    // It slides out over the ground, which follows it, the rate in its box
    // all the way.
    const std::string rate = std::to_string(g_simColony.m_rate);
    int frames = 0, rateShown = 0;
    auto rateInItsBox = [&] {
        const int x = Win(60)->GetPos()->x + 190;
        if (x + 6 * static_cast<int>(rate.size()) > 800)
            return;
        ++frames;
        rateShown += Shown(rate, x, 175, CColonyPanel::kTextColour) == 1.0;
    };
    EXPECT_EQ(StripsAsItGoes(60, [&] { ClickAt(528 + 15 + 10, 540 + 10); }, rateInItsBox), 0);
    ASSERT_EQ(g_simCursor.GetMode(), CSimCursor::kPlace);
    EXPECT_GT(frames, 10);
    EXPECT_EQ(rateShown, frames);
    h.MouseMove(60, 560);
    h.RunForMs(500);
    const ScreenPoint spot = g_simTerrain.MapToScreen(-8, 3);
    QuickClickAndMoveOn(spot.x, spot.y, 60, 560);
    h.RunForMs(500);
    EXPECT_EQ(game.Taken('g'), (std::vector<Bytes>{Bytes{'g', 45, 0xF8, 0xFF, 3, 0}}));

    // The base's panel, RECIPE: the tech-cube box over the headquarters.
    // Escape sends it away; a press on it while it slides is the box's,
    // and picks nothing under it.
    constexpr uint8_t kEsc = 1;
    ClickAt(spot.x, spot.y);
    ASSERT_TRUE(Opens(61));
    ClickAt(528 + 31 + 20, 98 + 20);
    ASSERT_TRUE(Opens(65));
    const ScreenPoint under = g_simTerrain.MapToScreen(0, 0);
    h.KeyDown(kEsc);
    ASSERT_TRUE(h.RunUntil([&] { return Win(65)->GetState() == CWidget::kClosing; }, 1000));
    QuickClickAt(under.x, under.y);
    h.KeyUp(kEsc);
    h.RunForMs(1000);
    EXPECT_EQ(Win(60)->GetState(), CWidget::kClosed) << "the headquarters were picked";
}

}  // namespace
