// A new character's first steps in the sample world, as a new user takes
// them: made on the empty second card and played, its card and its sheet,
// the tide slime beaten, the armour dealer's helmet bought with the reward.
// The real client against the in-process demo server, driven by clicks and
// keys; what the player sees is read off the presented frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "demoserver/DemoBattle.h"
#include "sampleworld/SampleLettering.h"
#include "support/SampleTown.h"
#include "tools/MonsterBattle.h"
#include "ui/WidgetContainer.h"
#include "windows/DaradirUzedo.h"
#include "world/Character.h"
#include "world/CharacterRecord.h"

namespace {

constexpr uint8_t kCtrl = 29, kS = 31, kV = 47, kEscape = 1;
constexpr uint8_t kM = 50, kI = 23, kR = 19, kA = 30;
// Text the client writes on the cards and the sheet is colour 60; the
// sample world letters its item icons in white.
constexpr uint8_t kValueColour = 60, kWhite = 215;
// The names under the characters on the field.
constexpr uint8_t kLabelColour = 15;
// The side panels stand at x 528; the status values are centred on x 174.
constexpr int kPanelX = 528, kValueX = 174;
// The inventory grid: 3 x 2 cells of 73 x 52 from y 445, each icon 24 x 24
// centred on x 55 + 73 c of the panel, its top on the cell's.
constexpr int kIconSide = 24, kGridTop = 445, kCellW = 73, kCellH = 52, kFirstIconX = 55;
// The grid's scroll arrows, and the equipment box of the body.
constexpr int kArrowX = 247 + 6, kUpArrowY = 441 + 6, kDownArrowY = 535 + 6, kBodyBoxX = 100 + 30, kBodyBoxY = 90 + 30;
// The sample world's items by their icons' letters; "" is no icon.
constexpr std::array<const char*, 13> kLabels = {"",    "SWD", "SHD", "POT", "LSW", "AXE", "HLM",
                                                 "MAL", "ETH", "CLB", "STF", "TUN", "WND"};
// A warrior's first items: the tunic, the sword, the shield, the potion and
// the club.
constexpr uint16_t kSword = 1, kShield = 2, kPotion = 3, kHelmet = 6, kClub = 60, kTunic = 96;
constexpr int kBodyBox = 3;

using Grid = std::array<std::string, 6>;

// The six cells of the open inventory's grid as the last presented frame
// shows them: each icon's letters, "" for a cell that shows no icon, "?"
// for one whose white is no item's letters.
Grid GridShown(CSampleTown& town)
{
    const std::vector<uint8_t>& shown = town.h.Platform().video.lastPresent.pixels;
    Grid cells;
    if (shown.size() != 800u * 600u) {
        cells.fill("?");
        return cells;
    }
    for (size_t cell = 0; cell < cells.size(); ++cell) {
        const int left = kPanelX + kFirstIconX + kCellW * static_cast<int>(cell % 3) - kIconSide / 2;
        const int top = kGridTop + kCellH * static_cast<int>(cell / 3);
        auto white = [&](int x, int y) {
            return shown[static_cast<size_t>(top + y) * 800 + static_cast<size_t>(left + x)] == kWhite;
        };
        cells[cell] = "?";
        for (const char* label : kLabels) {
            PixelMatrix letters(kIconSide, kIconSide, 0);
            CSampleLettering::DrawCentred(letters, kIconSide / 2, kIconSide / 2, label, 1);
            bool same = true;
            for (int y = 0; y < kIconSide && same; ++y)
                for (int x = 0; x < kIconSide && same; ++x)
                    same = white(x, y) == (letters.At(static_cast<uint32_t>(x), static_cast<uint32_t>(y)) == 1);
            if (same) {
                cells[cell] = label;
                break;
            }
        }
    }
    return cells;
}

// Ctrl+V: the inventory, opened and read with the pointer away from the
// grid, then put away.
Grid InventoryShown(CSampleTown& town)
{
    town.Chord({kCtrl, kV});
    if (!town.Opens(9))
        return {"?", "?", "?", "?", "?", "?"};
    town.h.MouseMove(300, 300);
    town.h.RunForMs(2500);
    const Grid cells = GridShown(town);
    town.Chord({kCtrl, kV});
    town.h.RunUntil([] { return CSampleTown::Win(9)->GetState() == CWidget::kClosed; }, 20000);
    return cells;
}

// A press held for a few frames, as a hand clicks, or one that comes up
// before the next frame, as a scripted click does.
void PressAt(CSampleTown& town, int x, int y, bool held)
{
    town.h.MouseMove(x, y);
    town.h.RunForMs(70);
    town.h.MouseDown(1, x, y);
    if (held)
        town.h.RunForMs(70);
    town.h.MouseUp(1, x, y);
    town.h.RunForMs(70);
    town.h.MouseMove(300, 300);
    town.h.RunForMs(300);
}

using Items = std::array<uint16_t, 8>;

Items ServerItems(const CDemoServer& game)
{
    Items first{};
    for (size_t i = 0; i < first.size(); ++i)
        first[i] = game.Items()[i];
    return first;
}

// The character screen reached and "mira" made on the second card.
void MakeMira(CSampleTown& town)
{
    ASSERT_TRUE(town.ToCharacterScreen(false));
    ASSERT_TRUE(town.MakeCharacter({kM, kI, kR, kA}));
}

}  // namespace

// The card says the level the chooser gives a new character, the sheet the
// level its record's parameters make: both 1, and the server keeps 1. On
// the field its name stands under it, as every character's does.
TEST(NewCharacter, PlaysAtLevelOneUnderItsName)
{
    CSampleTown town;
    MakeMira(town);
    EXPECT_EQ(town.Shown("1", 360, 559, kValueColour), 1.0) << "LEVEL 1 on the second card";
    ASSERT_TRUE(town.Play(2));
    ASSERT_NE(CSampleTown::Me(), nullptr);
    int sx = 0, sy = 0;
    CSampleTown::CellOnScreen(CSampleTown::Me()->GetTileX(), CSampleTown::Me()->GetTileY(), sx, sy);
    const std::string name = "mira";
    EXPECT_EQ(town.Shown(name, sx - 3 * static_cast<int>(name.size()), sy, kLabelColour), 1.0)
        << "its name under it";
    std::array<uint8_t, 12> reported{};
    for (const std::vector<uint8_t>& field : town.game.Taken(53))
        if (field.size() == 2 + 436 && field[1] == 50)
            std::copy_n(field.begin() + 2, reported.size(), reported.begin());
    EXPECT_EQ(reported, (std::array<uint8_t, 12>{'m', 'i', 'r', 'a'})) << "the record it reports";

    town.Chord({kCtrl, kS});
    ASSERT_TRUE(town.Opens(6));
    town.h.RunForMs(300);
    const std::string level = "1 (0/4)";
    EXPECT_EQ(town.Shown(level, kPanelX + kValueX - static_cast<int>(level.size()) * 3, 98 - 7, kValueColour), 1.0)
        << "the sheet's level row";
    town.Key(kEscape);
    EXPECT_EQ(town.game.Record().U32(CharacterRecord::kLevel), 1u);
}

// The grid shows the list from its first cell: the five items a new
// warrior is given, the slime's potion after them, the helmet bought after
// that on the next row; the first cell gives what it shows.
TEST(NewCharacter, ItsItemsFillTheGridFromTheFirstCell)
{
    CSampleTown town;
    MakeMira(town);
    ASSERT_TRUE(town.Play(2));
    // The inventory's first opening: one click on the lower arrow shows the
    // second row, one on the upper arrow the first again.
    town.Chord({kCtrl, kV});
    ASSERT_TRUE(town.Opens(9));
    town.h.MouseMove(300, 300);
    town.h.RunForMs(2500);
    EXPECT_EQ(GridShown(town), (Grid{"TUN", "SWD", "SHD", "POT", "CLB", ""}));
    PressAt(town, kPanelX + kArrowX, kDownArrowY, false);
    EXPECT_EQ(GridShown(town), (Grid{"POT", "CLB", "", "", "", ""}));
    PressAt(town, kPanelX + kArrowX, kUpArrowY, false);
    EXPECT_EQ(GridShown(town), (Grid{"TUN", "SWD", "SHD", "POT", "CLB", ""}));
    town.Chord({kCtrl, kV});
    town.h.RunUntil([] { return CSampleTown::Win(9)->GetState() == CWidget::kClosed; }, 20000);
    EXPECT_EQ(ServerItems(town.game), (Items{kTunic, kSword, kShield, kPotion, kClub, 0, 0, 0}));

    FightTheTideSlime(town);
    EXPECT_EQ(InventoryShown(town), (Grid{"TUN", "SWD", "SHD", "POT", "CLB", "POT"}));

    // The armour dealer's market: the helmet, its second row, for the
    // slime's 150 juno.
    WalkByRoad(town, 196, 270);
    ASSERT_TRUE(town.ClickNpcAt(198, 268));
    ASSERT_TRUE(town.Opens(103));
    town.h.RunForMs(200);
    town.ClickAt(240 + 47 + 20, 123 + 85 + 10);
    ASSERT_TRUE(town.Opens(58));
    town.h.RunForMs(300);
    town.ClickAt(170 + 16 + 60, 100 + 93 + 5 + 14 + 7);
    town.ClickAt(170 + 25 + 30, 100 + 381 + 10);
    town.h.RunForMs(300);
    EXPECT_EQ(town.game.Record().I32(CharacterRecord::kMoney), 0);
    town.ClickAt(170 + 220 + 30, 100 + 381 + 10);
    town.h.RunUntil([] { return CSampleTown::Win(58)->GetState() == CWidget::kClosed; }, 200000);
    EXPECT_EQ(InventoryShown(town), (Grid{"TUN", "SWD", "SHD", "POT", "CLB", "POT"}));
    EXPECT_EQ(ServerItems(town.game),
              (Items{kTunic, kSword, kShield, kPotion, kClub, DemoMonster::kItem, kHelmet, 0}));

    // One click on an arrow, however short, moves the grid a row: down, the
    // helmet follows the potion; up again, the first cell's tunic dragged
    // onto the body's box is worn and the rest move up.
    town.Chord({kCtrl, kV});
    ASSERT_TRUE(town.Opens(9));
    town.h.RunForMs(2500);
    PressAt(town, kPanelX + kArrowX, kDownArrowY, false);
    EXPECT_EQ(GridShown(town), (Grid{"POT", "CLB", "POT", "HLM", "", ""}));
    PressAt(town, kPanelX + kArrowX, kUpArrowY, true);
    EXPECT_EQ(GridShown(town), (Grid{"TUN", "SWD", "SHD", "POT", "CLB", "POT"}));
    const int fromX = kPanelX + 18 + 36, fromY = kGridTop + 26, toX = kPanelX + kBodyBoxX, toY = kBodyBoxY;
    town.h.MouseMove(fromX, fromY);
    town.h.RunForMs(70);
    town.h.MouseDown(1, fromX, fromY);
    town.h.RunForMs(100);
    town.h.MouseMove(toX, toY);
    town.h.RunForMs(100);
    town.h.MouseUp(1, toX, toY);
    town.h.RunForMs(200);
    town.h.MouseMove(300, 300);
    town.h.RunForMs(300);
    EXPECT_EQ(GridShown(town), (Grid{"SWD", "SHD", "POT", "CLB", "POT", "HLM"}));
    EXPECT_EQ(town.game.Record().Equip(kBodyBox), kTunic);
    EXPECT_EQ(ServerItems(town.game), (Items{kSword, kShield, kPotion, kClub, DemoMonster::kItem, kHelmet, 0, 0}));
}
