// The sample world read as a new user reads it, in the presented frames,
// palette and all: the texts the client writes in colours of its own (a
// whisper's answer in the chat window, the damage numbers and the misses
// over the battle's shaded ground) stand out from what lies under them; a
// disabled button's lettering is greyed out; the option page holds the
// controls the client puts on it; the cell display ends inside the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <vector>

#include "app/QuillonView.h"
#include "core/TextLayer.h"
#include "demoserver/DemoBattle.h"
#include "social/BoardListWin.h"
#include "support/SampleTown.h"
#include "tools/MonsterBattle.h"
#include "ui/SliderWidget.h"
#include "ui/WidgetContainer.h"
#include "windows/DaradirUzedo.h"
#include "world/BGLayer.h"
#include "world/Character.h"
#include "world/ObjLayer.h"

namespace {

constexpr uint8_t kShift = 42, k1 = 2, kEnter = 28, kSpace = 57, kCtrl = 29, kY = 21;
constexpr uint8_t kA = 30, kN = 49, kD = 32, kR = 19, kE = 18, kW = 17, kH = 35, kI = 23;
// The client's colours: a whisper from another, another creature's loss,
// my own loss and a miss.
constexpr uint8_t kWhisper = 222, kLoss = 233, kMyLoss = 20, kMiss = 60;
// The field above the chat window, right of the battle bar; the chat
// window's lines.
constexpr int kFieldLeft = 110, kFieldBottom = 418, kChatTop = 448;

double Luminance(const plat::PresentRecord& shown, uint8_t entry)
{
    double sum = 0;
    const double weights[3] = {0.2126, 0.7152, 0.0722};
    for (size_t k = 0; k < 3; ++k) {
        const double c = shown.palette[size_t{entry} * 4 + k] / 255.0;
        sum += weights[k] * (c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
    }
    return sum;
}

// The contrast ratio of two luminances.
double Ratio(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

// The contrast ratio between the letters of one colour inside the box and
// the middle of what lies around them (the rest of the letters' box and a
// pixel round it); 0 when the box holds no letters of it.
double InkContrast(const plat::PresentRecord& shown, uint8_t colour, int left, int top, int right, int bottom)
{
    int x0 = right, y0 = bottom, x1 = -1, y1 = -1, ink = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            if (shown.pixels[static_cast<size_t>(y) * 800 + static_cast<size_t>(x)] == colour) {
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
                ++ink;
            }
    if (ink < 10)
        return 0;
    std::vector<double> ground;
    for (int y = std::max(y0 - 1, 0); y <= std::min(y1 + 1, 599); ++y)
        for (int x = std::max(x0 - 1, 0); x <= std::min(x1 + 1, 799); ++x)
            if (const uint8_t c = shown.pixels[static_cast<size_t>(y) * 800 + static_cast<size_t>(x)]; c != colour)
                ground.push_back(Luminance(shown, c));
    std::nth_element(ground.begin(), ground.begin() + static_cast<long>(ground.size() / 2), ground.end());
    return Ratio(Luminance(shown, colour), ground[ground.size() / 2]);
}

double Contrast(const plat::PresentRecord& shown, uint8_t a, uint8_t b)
{
    return Ratio(Luminance(shown, a), Luminance(shown, b));
}

// The pointer out of the way (its tooltips and its lit looks with it),
// then a few frames.
void Park(CSampleTown& town)
{
    town.h.MouseMove(790, 590);
    town.h.RunForMs(400);
}

std::vector<uint8_t> Pixels(CSampleTown& town) { return town.h.Platform().video.lastPresent.pixels; }

// A button's lettering as shown: its letters are what differs from its
// face (the commonest colour inside its edge).
struct Lettering {
    int ink = 0;
    double contrast = 0;
};

Lettering LetteringShown(const plat::PresentRecord& shown, int left, int top, int w, int h)
{
    std::map<uint8_t, int> count;
    for (int y = top + 2; y < top + h - 2; ++y)
        for (int x = left + 2; x < left + w - 2; ++x)
            ++count[shown.pixels[static_cast<size_t>(y) * 800 + static_cast<size_t>(x)]];
    if (count.size() < 2)
        return {};
    auto byCount = [](const auto& a, const auto& b) { return a.second < b.second; };
    const uint8_t face = std::max_element(count.begin(), count.end(), byCount)->first;
    count.erase(face);
    const auto ink = std::max_element(count.begin(), count.end(), byCount);
    return {ink->second, Contrast(shown, ink->first, face)};
}

}  // namespace

// The notice board's WRITE is disabled for a player and works for a game
// master: the same word, white on the button's face for the one, greyed
// out (nearer the face, still there) for the other.
TEST(SampleWorldReadability, ADisabledButtonsLetteringIsGreyedOut)
{
    constexpr int kBoardX = 96, kBoardY = 76;
    auto writeShown = [](bool gameMaster) {
        CSampleTown town;
        if (!town.LogIn(gameMaster))
            return Lettering{};
        town.ClickCell(178, 295);
        if (!town.Opens(CBullWin::kId))
            return Lettering{};
        Park(town);
        town.h.RunForMs(600);
        const CWidget* write = CSampleTown::Win(CBullWin::kId)->FindChild(CBoardListWin::kWriteButtonId);
        const CPoint* at = write->GetPos();
        EXPECT_EQ(std::pair(at->x, at->y), std::pair(kBoardX + 360, kBoardY + 370));
        return LetteringShown(town.h.Platform().video.lastPresent, at->x, at->y, write->GetSprite()->GetWidth(),
                              write->GetSprite()->GetHeight());
    };
    const Lettering player = writeShown(false);
    const Lettering master = writeShown(true);
    ASSERT_GT(master.ink, 20) << "the game master's WRITE";
    EXPECT_EQ(player.ink, master.ink) << "the same word";
    EXPECT_GE(master.contrast, 2.5);
    EXPECT_GT(player.contrast, 1.1) << "still there";
    EXPECT_LT(player.contrast, master.contrast / 2) << "greyed out";
}

// Game menu, OPTIONS: the sliders' knobs at both ends of their tracks and
// the stage effects' box ticked and not, each shown twice. What shows of a
// control in one state is what differs from the other state and is the
// same both times (the town's people walk meanwhile); round it, in the box
// it fills grown by a margin, the field (where it kept still) shows nowhere.
TEST(SampleWorldReadability, TheOptionsPageHoldsItsControls)
{
    CSampleTown town;
    ASSERT_TRUE(town.LogIn(false));
    Park(town);
    const std::vector<uint8_t> field = Pixels(town);
    town.h.RunForMs(500);
    const std::vector<uint8_t> fieldLater = Pixels(town);
    // Ctrl+Y, then OPTIONS, the game menu's first item, at (300, 200).
    town.Chord({kCtrl, kY});
    ASSERT_TRUE(town.Opens(35));
    town.ClickAt(300 + 50, 200 + 16);
    for (int32_t id : {37, 38, 39, 40, 41})
        ASSERT_TRUE(town.Opens(id)) << id;
    Park(town);

    struct Box {
        int x0, y0, x1, y1;
    };
    // shown[0] and shown[2] in one state, shown[1] in the other; the
    // control is looked for inside `in`.
    auto held = [&](const std::vector<uint8_t> (&shown)[3], Box in, int margin, const std::string& what) {
        SCOPED_TRACE(what);
        const std::vector<uint8_t>& a = shown[0];
        std::vector<bool> control(a.size());
        Box box{800, 600, -1, -1};
        for (int y = std::max(in.y0, 0); y < std::min(in.y1, 600); ++y)
            for (int x = std::max(in.x0, 0); x < std::min(in.x1, 800); ++x) {
                const size_t i = static_cast<size_t>(y) * 800 + static_cast<size_t>(x);
                if (a[i] == shown[1][i] || a[i] != shown[2][i])
                    continue;
                control[i] = true;
                box = {std::min(box.x0, x), std::min(box.y0, y), std::max(box.x1, x), std::max(box.y1, y)};
            }
        ASSERT_LE(box.x0, box.x1) << "the control shows";
        int fieldShows = 0;
        for (int y = std::max(box.y0 - margin, 0); y <= std::min(box.y1 + margin, 599); ++y)
            for (int x = std::max(box.x0 - margin, 0); x <= std::min(box.x1 + margin, 799); ++x) {
                const size_t i = static_cast<size_t>(y) * 800 + static_cast<size_t>(x);
                fieldShows += !control[i] && field[i] == fieldLater[i] && a[i] == field[i] ? 1 : 0;
            }
        EXPECT_EQ(fieldShows, 0) << "round the control at " << box.x0 << "," << box.y0 << ".." << box.x1 << ","
                                 << box.y1;
    };

    // A click on a track's ends sets 0 and 100; the knob is looked for
    // where the client puts it.
    for (int32_t id : {37, 38, 39}) {
        auto* slider = dynamic_cast<CSliderWidget*>(CSampleTown::Win(id));
        ASSERT_NE(slider, nullptr);
        const CPoint at = *slider->GetPos();
        std::vector<uint8_t> shown[4];
        Box knobs[2];
        for (int k = 0; k < 4; ++k) {
            town.ClickAt(at.x + (k % 2 ? 218 : 3), at.y + 61);
            Park(town);
            shown[k] = Pixels(town);
            const CWidget* knob = slider->GetKnob();
            knobs[k % 2] = {knob->GetPos()->x, knob->GetPos()->y, knob->GetPos()->x + knob->GetSprite()->GetWidth(),
                            knob->GetPos()->y + knob->GetSprite()->GetHeight()};
        }
        held({shown[0], shown[1], shown[2]}, knobs[0], 1, "slider " + std::to_string(id) + " at 0");
        held({shown[1], shown[2], shown[3]}, knobs[1], 1, "slider " + std::to_string(id) + " at 100");
    }

    // A click on the stage effects' button flips its box, drawn left of it.
    const CPoint at = *CSampleTown::Win(40)->GetPos();
    std::vector<uint8_t> shown[3];
    for (int k = 0; k < 3; ++k) {
        shown[k] = Pixels(town);
        town.ClickAt(at.x + 100, at.y + 12);
        Park(town);
    }
    held(shown, Box{at.x - 48, at.y - 24, at.x, at.y + 48}, 6, "the stage effects' box");
}

// The client ends its cell display, "<%3d,%3d>", 6 pixels a character from
// the screen's right edge, in whichever style its text was left in: the
// widest, "<511,511>", with or without the shadow, stays inside 800.
TEST(SampleWorldReadability, TheCellDisplayEndsInsideTheScreen)
{
    constexpr uint8_t kCellColour = 15;
    constexpr int kTop = 16;
    CSampleTown town;
    ASSERT_TRUE(town.LogIn(false));
    const char* here = "<175,298>";
    const int left = 800 - static_cast<int>(std::strlen(here)) * 6;
    ASSERT_EQ(town.Shown(here, left, kTop, kCellColour), 1.0) << "the client's display, in the sample font";

    CTextLayer* text = g_pTextLayer;
    const uint32_t style = text->GetStyle();
    for (uint32_t shadow : {0u, 1u}) {
        // Drawn on a strip wider than the screen, nothing past it is cut.
        std::vector<uint8_t> strip(832 * 40, 0);
        text->SetTarget(strip.data(), 832, 40);
        text->SetColor(shadow);
        text->DrawTextColored(left, kTop, "<511,511>", kCellColour, CTextLayer::kTransparent, 0);
        int inside = 0, beyond = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 832; ++x)
                if (strip[static_cast<size_t>(y) * 832 + static_cast<size_t>(x)])
                    ++(x < 800 ? inside : beyond);
        EXPECT_GT(inside, 0);
        EXPECT_EQ(beyond, 0) << (shadow ? "with" : "without") << " the shadow";
    }
    text->SetColor(style);
}

TEST(SampleWorldReadability, WhispersAndDamageNumbersStandOutFromWhatLiesUnderThem)
{
    CSampleTown town;
    ASSERT_TRUE(town.LogIn(false));
    const plat::PresentRecord& shown = town.h.Platform().video.lastPresent;

    // "!andrew hi": Andrew's answer in the chat window.
    town.h.KeyDown(kShift);
    town.Key(k1);
    town.h.KeyUp(kShift);
    town.Type({kA, kN, kD, kR, kE, kW, kSpace, kH, kI}, true);
    town.Key(kEnter);
    town.h.RunForMs(800);
    ASSERT_EQ(town.Shown("From Andrew : Hello! The merchant by the crossing sells blades.", 25, kChatTop + 21 + 14 * 4,
                         kWhisper),
              1.0);
    EXPECT_GE(InkContrast(shown, kWhisper, 0, kChatTop, 590, 600), 4.5);

    // The slime fought by clicks; every damage number and miss on screen
    // is measured on the ground it crosses.
    ASSERT_TRUE(ChallengeTheTideSlime(town));
    CObjLayer* layer = g_pView->m_pObjLayer;
    CCharacter* monster = layer->FindCharacterById(DemoMonster::kId);
    ASSERT_NE(monster, nullptr);
    std::map<uint8_t, int> seen;
    std::map<uint8_t, double> worst;
    auto look = [&] {
        for (uint8_t colour : {kLoss, kMyLoss, kMiss})
            if (const double c = InkContrast(shown, colour, kFieldLeft, 0, 800, kFieldBottom); c > 0) {
                ++seen[colour];
                worst[colour] = seen[colour] == 1 ? c : std::min(worst[colour], c);
            }
    };
    for (int clicks = 0; clicks < 40 && layer->m_battleOver == 0; ++clicks) {
        for (int i = 0; i < 400 && !(layer->GetMyCharacter()->GetAction() == CCreature::orderStand &&
                                     monster->GetAction() == CCreature::orderStand);
             ++i) {
            town.h.RunForMs(50);
            look();
        }
        int sx = 0, sy = 0;
        BodyOnScreen(*monster, sx, sy);
        town.ClickAt(sx, sy);
        for (int i = 0; i < 30; ++i) {
            town.h.RunForMs(50);
            look();
        }
    }
    ASSERT_EQ(layer->m_battleOver, 1);
    // Its losses went up over it; its attacks on me each showed my loss or
    // a miss.
    EXPECT_GT(seen[kLoss], 0);
    EXPECT_GT(seen[kMyLoss] + seen[kMiss], 0);
    for (const auto& [colour, contrast] : worst)
        EXPECT_GE(contrast, 3.5) << "colour " << int{colour} << ", seen " << seen[colour] << " times";
}

// A game master's F2 sends the chat window down off the screen, and the
// field then reaches the screen's bottom: once the window has gone no row
// of 448..599 in any presented frame is a row of its picture, a click there
// walks, and those rows show the ground moving as the character walks. F2
// brings the window back over them, and a click on it walks no more.
TEST(SampleWorldReadability, AGameMastersClosedChatWindowLeavesTheField)
{
    constexpr uint8_t kF2 = 60;
    constexpr int kChat = 2, kPanelTop = kChatTop - 29, kBottom = 600;
    // Left of the gauges, which are drawn in place while the window slides.
    constexpr size_t kRowPart = 590;
    CSampleTown town;
    ASSERT_TRUE(town.LogIn(true));
    plat::CHeadlessVideo& video = town.h.Platform().video;
    const plat::PresentRecord& shown = video.lastPresent;
    town.h.MouseMove(400, 120);
    town.h.RunForMs(400);
    CCharacter* me = g_pView->m_pObjLayer->GetMyCharacter();
    auto cell = [me] { return std::pair(me->GetTileX(), me->GetTileY()); };

    // The open window's picture, its panel above it with it.
    auto row = [](const std::vector<uint8_t>& px, int y) {
        const auto at = px.begin() + static_cast<long>(y) * 800;
        return std::vector<uint8_t>(at, at + static_cast<long>(kRowPart));
    };
    std::set<std::vector<uint8_t>> chatRows;
    for (int y = kPanelTop; y < kBottom; ++y)
        chatRows.insert(row(shown.pixels, y));
    auto chatRowsShown = [&] {
        int n = 0;
        for (int y = kChatTop; y < kBottom; ++y)
            n += static_cast<int>(chatRows.count(row(shown.pixels, y)));
        return n;
    };
    std::vector<uint8_t> band;
    auto bandChanged = [&] {
        int n = 0;
        for (size_t i = kChatTop * 800; i < kBottom * 800; ++i)
            n += shown.pixels[i] != band[i - kChatTop * 800];
        return n;
    };
    // Runs until pred, noting for each presented frame how many rows of the
    // window's picture it shows, as the window slides or once it is closed.
    std::vector<int> sliding, closed;
    auto watch = [&](const std::function<bool()>& pred) {
        uint64_t seen = video.presents;
        return town.h.RunUntil([&] {
            if (video.presents != seen) {
                seen = video.presents;
                (CSampleTown::Win(kChat)->GetState() == CWidget::kClosed ? closed : sliding).push_back(chatRowsShown());
            }
            return pred();
        });
    };

    const auto home = cell();
    town.ClickAt(300, 520);
    town.h.RunForMs(1000);
    EXPECT_EQ(cell(), home) << "the open window takes the click";

    town.h.KeyDown(kF2);
    town.h.RunForMs(40);
    town.h.KeyUp(kF2);
    ASSERT_TRUE(watch([&] { return closed.size() >= 30; }));
    ASSERT_FALSE(sliding.empty());
    EXPECT_GT(*std::max_element(sliding.begin(), sliding.end()), 100) << "the window is seen going";
    EXPECT_EQ(*std::max_element(closed.begin(), closed.end()), 0) << "and once gone, seen no more";

    // A click under where the window was walks there; the rows follow the
    // ground.
    band.assign(shown.pixels.begin() + kChatTop * 800, shown.pixels.end());
    int tx = 0, ty = 0;
    g_pView->m_pBGLayer->ScreenToTile(300, 520, tx, ty);
    closed.clear();
    town.ClickAt(300, 520);
    ASSERT_TRUE(watch([&] { return cell() == std::pair(tx, ty); }));
    town.h.RunForMs(500);
    EXPECT_GT(bandChanged(), (kBottom - kChatTop) * 800 / 4);
    ASSERT_FALSE(closed.empty());
    EXPECT_EQ(*std::max_element(closed.begin(), closed.end()), 0);

    town.h.MouseMove(400, 120);
    town.Key(kF2);
    ASSERT_TRUE(town.Opens(kChat));
    town.h.RunForMs(400);
    EXPECT_GT(chatRowsShown(), 100) << "the window is back";
    const auto there = cell();
    town.ClickAt(500, 520);
    town.h.RunForMs(1000);
    EXPECT_EQ(cell(), there) << "the open window takes the click";
}
