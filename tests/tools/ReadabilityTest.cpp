// The sample world read as a new user reads it, in the presented frames,
// palette and all: the texts the client writes in colours of its own (a
// whisper's answer in the chat window, an NPC's lines over the town's
// ground, the damage numbers and the misses over the battle's shaded
// ground) stand out from what lies under them; a
// disabled button's lettering is greyed out; the option page holds the
// controls the client puts on it; the cell display ends inside the screen;
// a window shows what it holds on every frame from the first one it is seen
// in, however it was opened; with the chat window closed the field fills the
// screen's bottom.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "app/QuillonView.h"
#include "core/TextLayer.h"
#include "demoserver/DemoBattle.h"
#include "rules/CalcData.h"
#include "sampleworld/SampleWorld.h"
#include "scriptc/ScriptCompiler.h"
#include "social/BoardListWin.h"
#include "social/Ranking.h"
#include "support/SampleTown.h"
#include "tools/MonsterBattle.h"
#include "ui/IconList.h"
#include "ui/ListWidgetEx.h"
#include "ui/ScrollBarWidget.h"
#include "ui/SliderWidget.h"
#include "ui/WidgetContainer.h"
#include "windows/DaradirUzedo.h"
#include "windows/HelpWin.h"
#include "windows/MarketWin.h"
#include "world/BGLayer.h"
#include "world/Character.h"
#include "world/CharacterRecord.h"
#include "world/ObjLayer.h"

namespace {

constexpr uint8_t kShift = 42, k1 = 2, kEnter = 28, kSpace = 57, kCtrl = 29, kY = 21, kF1 = 59, kF2 = 60, kF4 = 62;
constexpr uint8_t kA = 30, kN = 49, kD = 32, kR = 19, kE = 18, kW = 17, kH = 35, kI = 23;
// The client's colours: a whisper from another, an NPC's line, another
// creature's loss, my own loss and a miss.
constexpr uint8_t kWhisper = 222, kNpcLine = 197, kLoss = 233, kMyLoss = 20, kMiss = 60;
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
// pixel round it), and that middle's colour; 0 when the box holds no
// letters of it.
struct Ink {
    double contrast = 0;
    uint8_t ground = 0;
};

Ink InkOn(const plat::PresentRecord& shown, uint8_t colour, int left, int top, int right, int bottom)
{
    int x0 = right, y0 = bottom, x1 = -1, y1 = -1, ink = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            if (shown.pixels[static_cast<size_t>(y) * 800 + static_cast<size_t>(x)] == colour) {
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
                ++ink;
            }
    if (ink < 10)
        return {};
    std::vector<std::pair<double, uint8_t>> ground;
    for (int y = std::max(y0 - 1, 0); y <= std::min(y1 + 1, 599); ++y)
        for (int x = std::max(x0 - 1, 0); x <= std::min(x1 + 1, 799); ++x)
            if (const uint8_t c = shown.pixels[static_cast<size_t>(y) * 800 + static_cast<size_t>(x)]; c != colour)
                ground.emplace_back(Luminance(shown, c), c);
    std::nth_element(ground.begin(), ground.begin() + static_cast<long>(ground.size() / 2), ground.end());
    const auto& middle = ground[ground.size() / 2];
    return {Ratio(Luminance(shown, colour), middle.first), middle.second};
}

double InkContrast(const plat::PresentRecord& shown, uint8_t colour, int left, int top, int right, int bottom)
{
    return InkOn(shown, colour, left, top, right, bottom).contrast;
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

// ---- what a window shows from its first frame -------------------------------------

// A list's rows are drawn in its two colours (the chosen one in the other);
// the profile's and the panels' values, the chat's own lines.
const std::vector<uint8_t> kListColours = {60, 162};
const std::vector<uint8_t> kValueColours = {60};
constexpr uint8_t kChatColour = 69;

// A text a window writes, placed from the window's position.
struct SWritten {
    std::string text;
    int dx, dy;
};

// The keys go down until the window's state changes (the frame that runs
// the command still draws it as it was), then up.
void PressUntilItMoves(CSampleTown& town, std::initializer_list<uint8_t> keys, int32_t id)
{
    const int32_t was = CSampleTown::Win(id)->GetState();
    for (uint8_t k : keys)
        town.h.KeyDown(k);
    EXPECT_TRUE(town.h.RunUntil([id, was] { return CSampleTown::Win(id)->GetState() != was; }, 2000)) << id;
    for (uint8_t k : keys)
        town.h.KeyUp(k);
}

// What a window should show; the frames in which a text of it was looked
// at, and those in which one was not as it should be.
struct SShows {
    SShows(int32_t window, std::vector<SWritten> written, std::vector<uint8_t> inks, bool visible = true)
        : id(window), texts(std::move(written)), colours(std::move(inks)), shown(visible)
    {
    }
    int32_t id;
    std::vector<SWritten> texts;
    std::vector<uint8_t> colours;
    bool shown;
    int looked = 0;
    int missed = 0;
    std::string firstMiss;
};

// Frame by frame until every window has stood open for `rest` frames: each
// presented frame that draws a window shows each of its texts whose place
// lies on the screen in full, in one of its colours (or none of it, when
// `shown` is false). A window that missed is reported once.
void EveryFrameShows(CSampleTown& town, std::vector<SShows>& windows, int rest = 10)
{
    const plat::CHeadlessVideo& video = town.h.Platform().video;
    uint64_t presents = video.presents;
    int rested = 0;
    for (int step = 0; step < 40000 && rested < rest; ++step) {
        town.h.Step();
        if (video.presents == presents)
            continue;
        presents = video.presents;
        bool allOpen = true;
        for (SShows& s : windows) {
            const CWidget* w = CSampleTown::Win(s.id);
            allOpen = allOpen && w->GetState() == CWidget::kOpen;
            if (w->GetState() == CWidget::kClosed)
                continue;
            bool any = false, miss = false;
            for (const SWritten& t : s.texts) {
                const int x = w->GetPos()->x + t.dx, y = w->GetPos()->y + t.dy;
                if (x < 0 || y < 0 || x + 6 * static_cast<int>(t.text.size()) > 800 || y + 14 > 600)
                    continue;
                double share = 0;
                for (uint8_t c : s.colours)
                    share = std::max(share, town.Shown(t.text, x, y, c));
                any = true;
                if (s.shown ? share == 1.0 : share < 0.5)
                    continue;
                if (!miss && s.missed == 0)
                    s.firstMiss = "\"" + t.text + "\" at " + std::to_string(x) + "," + std::to_string(y) +
                                  " shows " + std::to_string(share) + " in frame " + std::to_string(s.looked);
                miss = true;
            }
            s.looked += any ? 1 : 0;
            s.missed += miss ? 1 : 0;
        }
        rested += allOpen ? 1 : 0;
    }
    for (const SShows& s : windows)
        EXPECT_EQ(s.missed, 0) << "window " << s.id << (s.shown ? "" : ", hidden,") << " missed in " << s.missed
                               << " of " << s.looked << " frames; first: " << s.firstMiss;
}

// One window's texts: the frames in which one was looked at.
int EveryFrameShows(CSampleTown& town, int32_t id, const std::vector<SWritten>& texts,
                    const std::vector<uint8_t>& colours, bool shown = true, int rest = 10)
{
    std::vector<SShows> windows = {SShows(id, texts, colours, shown)};
    EveryFrameShows(town, windows, rest);
    return windows[0].looked;
}

// A click, the frames until `done` holds, the pointer parked.
void ClickUntil(CSampleTown& town, int x, int y, const std::function<bool()>& done)
{
    town.h.MouseMove(x, y);
    town.h.RunForMs(70);
    town.h.Click(1, x, y);
    EXPECT_TRUE(town.h.RunUntil(done, 2000)) << "after a click at " << x << "," << y;
    town.h.MouseMove(790, 590);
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

// F1's help, page by page through its seven topic buttons: every line that
// names a key ("Ctrl+V: the inventory.") names one that opens what it says.
TEST(SampleWorldReadability, EveryKeyTheHelpNamesOpensWhatItSays)
{
    constexpr uint8_t kF1 = 59, kEscape = 1;
    const std::map<std::string, int32_t> windows = {{"the inventory", 9}, {"status", 6},       {"abilities", 8},
                                                    {"the game menu", 35}, {"this help", 10}, {"the big chat", 3}};
    // Set-1 scan codes of the letters and the function keys.
    auto scanOf = [](const std::string& key) -> int {
        const std::string rows[3] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
        const int first[3] = {16, 30, 44};
        if (key.size() == 1)
            for (int r = 0; r < 3; ++r)
                if (const size_t at = rows[r].find(key); at != std::string::npos)
                    return first[r] + static_cast<int>(at);
        if (key.size() == 2 && key[0] == 'F' && key[1] >= '1' && key[1] <= '9')
            return 58 + (key[1] - '0');
        return -1;
    };
    CSampleTown town;
    ASSERT_TRUE(town.LogIn(false));
    town.Key(kF1);
    ASSERT_TRUE(town.Opens(CHelpWin::kId));
    auto* help = dynamic_cast<CHelpWin*>(CSampleTown::Win(CHelpWin::kId));
    ASSERT_NE(help, nullptr);
    // (ctrl, key, what it opens)
    std::vector<std::tuple<bool, std::string, std::string>> named;
    const std::pair<int, int> topics[] = {{31, 285},  {94, 285},  {157, 285}, {31, 313},
                                          {94, 313}, {157, 313}, {31, 341}};
    for (const auto& [x, y] : topics) {
        town.ClickAt(help->GetPos()->x + x + 20, y + 12);
        town.h.RunForMs(200);
        const CListWidgetEx* list = help->GetList();
        for (int i = 0; i < list->GetRowCount(); ++i) {
            std::string line = list->GetRow(i).text;
            line = line.substr(0, line.find('\n'));
            const size_t colon = line.find(": ");
            const bool ctrl = line.rfind("Ctrl+", 0) == 0;
            const std::string key = line.substr(ctrl ? 5 : 0, colon - (ctrl ? 5 : 0));
            if (colon == std::string::npos || scanOf(key) < 0)
                continue;
            named.emplace_back(ctrl, key, line.substr(colon + 2, line.find('.') - colon - 2));
        }
    }
    ASSERT_EQ(named.size(), windows.size());
    for (const auto& [ctrl, key, what] : named) {
        SCOPED_TRACE(key + ": " + what);
        ASSERT_EQ(windows.count(what), 1u);
        const int32_t id = windows.at(what);
        if (CSampleTown::Win(id)->GetState() != CWidget::kClosed) {
            town.Key(kEscape);
            town.h.RunUntil([&] { return CSampleTown::Win(id)->GetState() == CWidget::kClosed; }, 20000);
        }
        if (ctrl)
            town.Chord({29, static_cast<uint8_t>(scanOf(key))});
        else
            town.Key(static_cast<uint8_t>(scanOf(key)));
        EXPECT_TRUE(town.Opens(id));
    }
}

// The merchant's market (his ITEMS): each control the client puts on it
// (the column buttons, BUY, SELL, EXIT, the scroll bar's arrows and its
// thumb, at the top of its track) lies inside its picture, and none over
// another.
TEST(SampleWorldReadability, TheMarketHoldsItsControlsApart)
{
    CSampleTown town;
    ASSERT_TRUE(town.LogIn(false));
    ASSERT_TRUE(town.ClickNpcAt(179, 292));
    ASSERT_TRUE(town.Opens(102));
    town.h.RunForMs(200);
    town.ClickAt(240 + 47 + 20, 123 + 85 + 10);
    ASSERT_TRUE(town.Opens(CMarketWin::kId));
    Park(town);

    struct Box {
        int x0, y0, x1, y1;
    };
    auto boxOf = [](const CWidget* w) {
        const CPoint* at = w->GetPos();
        return Box{at->x, at->y, at->x + w->GetSprite()->GetWidth(), at->y + w->GetSprite()->GetHeight()};
    };
    auto* market = dynamic_cast<CWidgetContainer*>(CSampleTown::Win(CMarketWin::kId));
    ASSERT_NE(market, nullptr);
    const Box window = boxOf(market);
    std::vector<std::pair<Box, std::string>> controls;
    for (int i = 0; i < market->GetChildCount(); ++i) {
        const CWidget* child = market->GetChild(i);
        if (child->GetSprite()->GetWidth() == 0)
            continue;  // the list draws no picture of its own
        controls.emplace_back(boxOf(child), "child " + std::to_string(i));
        if (const auto* bar = dynamic_cast<const CScrollBarWidget*>(child)) {
            controls.emplace_back(boxOf(bar->GetUpArrow()), "the up arrow");
            controls.emplace_back(boxOf(bar->GetDownArrow()), "the down arrow");
        }
    }
    ASSERT_EQ(controls.size(), 10u) << "four column buttons, three buttons, the thumb and two arrows";
    for (size_t i = 0; i < controls.size(); ++i) {
        const auto& [a, what] = controls[i];
        EXPECT_TRUE(a.x0 >= window.x0 && a.y0 >= window.y0 && a.x1 <= window.x1 && a.y1 <= window.y1)
            << what << " at " << a.x0 - window.x0 << "," << a.y0 - window.y0 << ".." << a.x1 - window.x0 << ","
            << a.y1 - window.y0 << " in " << window.x1 - window.x0 << " x " << window.y1 - window.y0;
        for (size_t j = 0; j < i; ++j) {
            const Box& b = controls[j].first;
            EXPECT_FALSE(a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1)
                << what << " over " << controls[j].second;
        }
    }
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

// The RANKING board's page, its rows in whichever colour the client left
// its text in (the chat window's free points' while that window stands
// open, the field's once a game master has closed it), and the cell
// display over the pond's water: each stands out from what lies under it.
// The rows' shadow fills the holes of 0, 3, 8 and 9: it vanishes on the
// table, or those digits read alike (the field's mid blue reaches 3.4 on
// black, the most it can on a ground dark enough for that).
TEST(SampleWorldReadability, TheRankingsRowsAndTheCellDisplayOverWaterStandOut)
{
    constexpr uint8_t kCellColour = 15, kF2 = 60, kEscape = 1;
    CSampleTown town;
    ASSERT_TRUE(town.LogIn(true));
    const plat::PresentRecord& shown = town.h.Platform().video.lastPresent;

    // From the start the board's cell lies under the chat window.
    town.WalkTo(183, 299);
    town.ClickCell(185, 301);
    ASSERT_TRUE(town.Opens(67));
    Park(town);
    const CPoint at = *CSampleTown::Win(67)->GetPos();
    // A row's name is written 31 characters in, under NAME; the rows 25
    // pixels apart from y 100.
    auto rowInk = [&] {
        for (int c = 0; c < 256; ++c) {
            bool all = true;
            for (int i = 0; i < 6 && all; ++i)
                all = town.Shown(GetRankingEntry(i).name, at.x + 10 + 31 * 6, at.y + 100 + 25 * i,
                                 static_cast<uint8_t>(c)) == 1.0;
            if (all)
                return c;
        }
        return -1;
    };
    for (const bool chatOpen : {true, false}) {
        if (!chatOpen) {
            town.Key(kF2);
            ASSERT_TRUE(town.h.RunUntil([] { return CSampleTown::Win(2)->GetState() == CWidget::kClosed; }, 20000));
            town.h.RunForMs(12000);
        }
        const int ink = rowInk();
        ASSERT_GE(ink, 0) << (chatOpen ? "with" : "without") << " the chat window";
        const Ink rows = InkOn(shown, static_cast<uint8_t>(ink), at.x, at.y + 95, at.x + 460, at.y + 250);
        EXPECT_GE(rows.contrast, 3.0) << "colour " << ink << (chatOpen ? ", with" : ", without") << " the chat window";
        EXPECT_LT(Contrast(shown, CTextLayer::kShadowColour, rows.ground), 1.2) << "the shadow on the table";
    }
    town.Key(kEscape);
    ASSERT_TRUE(town.h.RunUntil([] { return CSampleTown::Win(67)->GetState() == CWidget::kClosed; }, 20000));

    // West of the town's wall the pond lies up to the right, under the
    // display (a game master's at y 48).
    town.WalkTo(158, 292);
    ASSERT_EQ(std::pair(CSampleTown::Me()->GetTileX(), CSampleTown::Me()->GetTileY()), std::pair(158, 292));
    Park(town);
    const Ink cell = InkOn(shown, kCellColour, 800 - 9 * 6, 48, 800, 48 + 14);
    const uint8_t* rgb = &shown.palette[size_t{cell.ground} * 4];
    EXPECT_TRUE(rgb[2] > rgb[0] + 40 && rgb[1] > rgb[0] + 40) << "water under the display";
    EXPECT_GE(cell.contrast, 4.5);
}

TEST(SampleWorldReadability, WhispersNpcLinesAndDamageNumbersStandOutFromWhatLiesUnderThem)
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

    // The merchant's TALK: his lines go up the top of the field from (50,
    // 110), 20 pixels apart, across the road's grey and the grass. Measured
    // piece by piece along them while they go up, on either ground.
    ASSERT_TRUE(town.ClickNpcAt(179, 292));
    ASSERT_TRUE(town.Opens(102));
    town.h.RunForMs(200);
    town.ClickAt(240 + 181 + 20, 123 + 85 + 10);
    std::map<std::string, std::pair<int, double>> onGround;  // times seen, worst contrast
    for (int i = 0; i < 16; ++i) {
        town.h.RunForMs(500);
        for (int x = 0; x < 800; x += 60) {
            const Ink ink = InkOn(shown, kNpcLine, x, 30, std::min(x + 60, 800), 130);
            const uint8_t* rgb = &shown.palette[size_t{ink.ground} * 4];
            const std::string ground = rgb[1] > rgb[0] + 40 && rgb[1] > rgb[2] + 40           ? "grass"
                                       : std::abs(rgb[0] - rgb[1]) + std::abs(rgb[1] - rgb[2]) < 32 ? "stone"
                                                                                                    : "";
            if (ink.contrast == 0 || ground.empty())
                continue;
            auto& [seen, worst] = onGround[ground];
            worst = ++seen == 1 ? ink.contrast : std::min(worst, ink.contrast);
        }
    }
    for (const char* ground : {"grass", "stone"}) {
        EXPECT_GT(onGround[ground].first, 5) << ground;
        EXPECT_GE(onGround[ground].second, 4.5) << ground;
    }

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

// Ctrl+A: the action page's two lists of Hero's abilities, on every frame
// from the first in which their rows come on the screen; the tabs bring a
// page to the front with the frame after the click, the action page with
// its rows. F1: the help on its first page, MOVE; CHAT and MOVE again.
TEST(SampleWorldReadability, TheAbilityPagesAndTheHelpShowTheirRowsFromTheirFirstFrame)
{
    CSampleTown town;
    ASSERT_TRUE(town.LogIn(false));
    Park(town);
    const std::vector<SWritten> action = {{"PowerBreak", 33, 80},    {"GuardBreak", 33, 94}, {"CounterBreak", 33, 108},
                                          {"PowerBreakII", 33, 122}, {"Escape", 33, 210},    {"CounterGuard", 33, 224}};
    PressUntilItMoves(town, {kCtrl, kA}, 8);
    EXPECT_GE(EveryFrameShows(town, 8, action, kListColours), 12) << "from its first frames on the screen";

    // The tabs at (509, 0), 70 pixels apart: REACTION, ACTION, SUPPORT.
    auto* stack = dynamic_cast<CIconList*>(CSampleTown::Win(8));
    ASSERT_NE(stack, nullptr);
    for (int page : {1, 0, 2, 0}) {
        ClickUntil(town, 509 + 16, 35 + 70 * page, [&] { return stack->GetOrder(0) == page; });
        EXPECT_EQ(EveryFrameShows(town, 8, action, kListColours, page == 0), 10) << "page " << page;
    }
    PressUntilItMoves(town, {kCtrl, kA}, 8);
    ASSERT_TRUE(town.h.RunUntil([] { return CSampleTown::Win(8)->GetState() == CWidget::kClosed; }, 20000));

    // The help's list at (36, 80) of its window, its rows from (5, 5).
    const std::vector<SWritten> move = {{"Left click: walk there.", 41, 85}, {"Double click: run.", 41, 99}};
    PressUntilItMoves(town, {kF1}, CHelpWin::kId);
    EXPECT_GE(EveryFrameShows(town, CHelpWin::kId, move, kListColours), 12);
    const auto* help = static_cast<const CHelpWin*>(CSampleTown::Win(CHelpWin::kId));
    ClickUntil(town, 528 + 94 + 30, 285 + 12, [&] { return help->GetLoadedPage() == 3; });
    EXPECT_EQ(EveryFrameShows(town, CHelpWin::kId, {{"Enter: type a line.", 41, 85}}, kListColours), 10);
    ClickUntil(town, 528 + 31 + 30, 285 + 12, [&] { return help->GetLoadedPage() == 9; });
    EXPECT_EQ(EveryFrameShows(town, CHelpWin::kId, move, kListColours), 10);
}

// F4: my profile with its year, its death-match counts and its MCP, on
// every frame of its coming. Quick clicks on INVITE, JOIN and DUEL (none
// does anything on my own profile), ACCEPT (which closes it), clicks where
// the buttons had been (walks), long enough for the closed window to drop
// its picture: F4 shows the values again at once, and keeps them.
TEST(SampleWorldReadability, MyProfileShowsItsValuesEachTimeItOpens)
{
    CSampleTown town;
    ASSERT_TRUE(town.LogIn(false));
    Park(town);
    const CharacterRecord& me = town.game.Record();
    char year[16], matches[64], mcp[32];
    std::snprintf(year, sizeof year, "%d", GetGameYear(me));
    std::snprintf(matches, sizeof matches, "Death Match : %d/%d/%d", me.I16(CharacterRecord::kKills),
                  me.I16(CharacterRecord::kProfileValue), me.I16(CharacterRecord::kBattleLogouts));
    std::snprintf(mcp, sizeof mcp, "MCP : %d", me.I16(CharacterRecord::kFame));
    // Written on the picture at (130, 47) centred, (125, 77) and (125, 92).
    const std::vector<SWritten> values = {
        {year, 130 - static_cast<int>(std::strlen(year)) * 3, 47 - 7}, {matches, 125, 77}, {mcp, 125, 92}};
    constexpr int kProfileX = 200, kButtonsY = 93 + 135 + 12;

    PressUntilItMoves(town, {kF4}, 26);
    EXPECT_GE(EveryFrameShows(town, 26, values, kValueColours), 12);
    for (int x : {20, 90, 160, 230})
        town.ClickAt(kProfileX + x + 32, kButtonsY);
    ASSERT_TRUE(town.h.RunUntil([] { return CSampleTown::Win(26)->GetState() == CWidget::kClosed; }, 20000));
    for (int i = 0; i < 4; ++i) {
        town.ClickAt(kProfileX + 20 + 70 * i + 32, kButtonsY);
        town.h.RunForMs(3000);
    }
    for (int opening = 0; opening < 3; ++opening) {
        PressUntilItMoves(town, {kF4}, 26);
        EXPECT_GE(EveryFrameShows(town, 26, values, kValueColours, true, 90), 90) << "opening " << opening;
        PressUntilItMoves(town, {kF4}, 26);
        ASSERT_TRUE(town.h.RunUntil([] { return CSampleTown::Win(26)->GetState() == CWidget::kClosed; }, 20000));
    }
}

// Windows a script opens: as the merchant's talk, the colony (45) and the
// tax-rate panel (47). A game master's chat window, closed long enough to
// drop its picture, comes back with the colony showing its line; the tax
// rate shows its three lines.
TEST(SampleWorldReadability, WindowsAScriptOpensShowWhatTheyHoldFromTheirFirstFrame)
{
    CArchiveBuilder world = CSampleWorld::Builder();
    world.Replace("WepMerc.scr", CompileScript("proc Main() { call PushCommand(45); call PushCommand(47); } ;"));
    CSampleTown town(world);
    ASSERT_TRUE(town.LogIn(true));
    town.Type({kH, kI}, false);
    town.Key(kEnter);
    town.h.RunForMs(800);
    // My line, the newest of the chat window at (0, 448).
    const std::vector<SWritten> said = {{"[Hero] hi", 25, 21 + 14 * 4}};
    Park(town);
    ASSERT_EQ(town.Shown(said[0].text, said[0].dx, kChatTop + said[0].dy, kChatColour), 1.0);
    town.Key(kF2);
    ASSERT_TRUE(town.h.RunUntil([] { return CSampleTown::Win(2)->GetState() == CWidget::kClosed; }, 20000));
    town.h.RunForMs(12000);

    // The merchant's shop, TALK.
    ASSERT_TRUE(town.ClickNpcAt(179, 292));
    ASSERT_TRUE(town.Opens(102));
    town.h.RunForMs(200);
    town.ClickAt(240 + 181 + 20, 123 + 85 + 10);
    town.h.MouseMove(790, 590);
    ASSERT_TRUE(town.h.RunUntil([] { return CSampleTown::Win(51)->GetState() != CWidget::kClosed; }, 20000));
    EXPECT_EQ(g_colonyMode, 1u);
    const std::vector<SWritten> tax = {
        {"Import  : 500", 50, 200}, {"Export  : 550", 50, 220}, {"Total   : -50", 50, 240}};
    std::vector<SShows> windows = {SShows(2, said, {kChatColour}), SShows(51, tax, kValueColours)};
    EveryFrameShows(town, windows);
    EXPECT_GE(windows[0].looked, 12) << "the chat window";
    EXPECT_GE(windows[1].looked, 12) << "the tax rate";
}
