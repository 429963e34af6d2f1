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
    // where a base would stand too far; the quick click is judged where it
    // lands.
    const ScreenPoint hq = g_simTerrain.MapToScreen(0, 0);
    ClickAt(hq.x, hq.y);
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
    QuickClickAt(spot.x, spot.y);
    h.RunForMs(500);
    EXPECT_EQ(game.Taken('g'), (std::vector<Bytes>{Bytes{'g', 45, 0xF8, 0xFF, 3, 0}}));
}

}  // namespace
