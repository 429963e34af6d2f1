/*
 * Checks the scrolling list, its variant with its own image, the market list and the scroll bar.
 * They share a list fixture whose text starts at (125, 125), with rows 14 pixels apart and 10 rows
 * shown. Fill rebuilds the rows as r0, r1, ... with values 100 upward, so a selected value of 100
 * + i names row i. A row click writes its value into selection. The scroll bar reads and moves the
 * list it is bound to.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/RleFrame.h"
#include "datafiles/FontBuilder.h"
#include "fixtures/WidgetSprites.h"
#include "ui/ListWidgetEx.h"
#include "ui/MarketList.h"
#include "ui/ScrollBarWidget.h"
#include "ui/UiTestEnv.h"
#include "world/ObjLayer.h"
#include "ui/WidgetWindow.h"

namespace {

// The owner window rests open at (100, 100) with its image loaded; a list
// on it at offset (20, 20) with its text 5 pixels in, 10 rows shown.
class Lists : public UiTest {
protected:
    Lists()
    {
        owner.LoadImageOnDemand();
        owner.SetState(CWidget::kOpen);
    }
    void Fill(CListWidget& l, int rows)
    {
        names.clear();
        for (int i = 0; i < rows; ++i)
            names.push_back("r" + std::to_string(i));
        l.Clear();
        for (int i = 0; i < rows; ++i)
            l.AddRow(names[static_cast<size_t>(i)].c_str(), 100 + i);
    }
    // A point on row r of the shown rows.
    static CPoint OnRow(int r) { return CPoint{125 + 3, 125 + 14 * r + 3}; }

    CWidgetWindow owner{50, kWindow, 100, 100, 100, 100, 0};
    int32_t selection = -1;
    CListWidget list{&owner, 20, 20, 0, 0, 0, 0, 5, 5, 10, &selection};
    std::vector<std::string> names;
};

struct ScrollCase {
    int rows;
    double fraction;  // SetScrollFraction, unless NaN
    int topIndex;     // then SetTopIndex, unless -99
    int top;
    // a and b: the expected GetScrollFraction pair.
    double a;
    double b;
};

TEST_F(Lists, ScrollOperationsHoldTheTopRowInRange)
{
    const double none = std::numeric_limits<double>::quiet_NaN();
    // With 30 rows and 10 shown the top can be 0 to 20: fraction 0.5 gives 15, 0.999 gives 29.97
    // clamped to 20, and negatives give 0; 0 rows give top 0 and fractions 0.
    const std::vector<ScrollCase> cases = {
        {30, 1.0, -99, 20, 20.0 / 30, 1.0},        {30, 0.5, -99, 15, 0.5, 25.0 / 30},
        {30, 0.999, -99, 20, 20.0 / 30, 1.0},      {30, -0.4, -99, 0, 0.0, 10.0 / 30},
        {30, 1e300, -99, 20, 20.0 / 30, 1.0},      {30, none, 99, 20, 20.0 / 30, 1.0},
        {30, none, -3, 0, 0.0, 10.0 / 30},         {5, none, 3, 0, 0.0, 1.0},
        {0, 0.7, -99, 0, 0.0, 0.0},                {128, 0.5, -99, 64, 0.5, 74.0 / 128},
    };
    for (const ScrollCase& c : cases) {
        Fill(list, c.rows);
        list.SetTopIndex(0);
        if (!std::isnan(c.fraction))
            list.SetScrollFraction(c.fraction);
        if (c.topIndex != -99)
            list.SetTopIndex(c.topIndex);
        EXPECT_EQ(list.GetTopIndex(), c.top) << c.rows << " rows, " << c.fraction << ", " << c.topIndex;
        double a = -1, b = -1;
        // a is top / rows and b is (top + 10) / rows capped at 1, e.g. 74/128 for top 64; an empty
        // list reports 0 and 0.
        list.GetScrollFraction(&a, &b);
        EXPECT_DOUBLE_EQ(a, c.a);
        EXPECT_DOUBLE_EQ(b, c.b);
    }
    // A NaN fraction sets the top to 0, not keeping 64 from the last case.
    list.SetScrollFraction(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(list.GetTopIndex(), 0);
    Fill(list, 12);
    // 12 rows allow tops 0 to 2, so five steps stop at 2.
    for (int i = 0; i < 5; ++i)
        list.ScrollDown();
    EXPECT_EQ(list.GetTopIndex(), 2);
    for (int i = 0; i < 5; ++i)
        list.ScrollUp();
    EXPECT_EQ(list.GetTopIndex(), 0);
    // The row count stops at 128.
    for (int i = 0; i < 200; ++i)
        list.AddRow("x", i);
    EXPECT_EQ(list.GetRowCount(), 128);
}

TEST_F(Lists, ARowClickSelectsItsValueAndPostsCommandOne)
{
    Fill(list, 12);
    // With top 2, shown row 3 is row 5, value 105.
    list.SetTopIndex(2);
    CPoint p = OnRow(3);
    EXPECT_EQ(list.OnLButtonDown(p.x, p.y), 1);
    EXPECT_EQ(selection, 105);
    EXPECT_EQ(Commands(), (std::vector<int32_t>{1}));
    // Up to 13 pixels above the first row the row number truncates to 0.
    EXPECT_EQ(list.OnLButtonDown(130, 125 - 5), 1);
    EXPECT_EQ(selection, 102);
    // 14 pixels above gives row -1 and misses.
    EXPECT_EQ(list.OnLButtonDown(130, 125 - 14), 0);
    EXPECT_EQ(list.OnLButtonDown(124, 130), 0) << "left of the text";
    EXPECT_EQ(list.OnLButtonDown(125 + 800, 130), 0);
    p = OnRow(10);
    EXPECT_EQ(list.OnLButtonDown(p.x, p.y), 0) << "below the shown rows";
    list.SetTopIndex(0);
    Fill(list, 3);
    p = OnRow(3);
    EXPECT_EQ(list.OnLButtonDown(p.x, p.y), 0) << "below the last row";
    Commands();

    // While the market window (58) is open a click selects but posts nothing.
    Root().AddChild(new CWidget(58));
    // Found through the root container, which is created and hooked on first use.
    Root().FindChild(58)->SetState(CWidget::kOpen);
    p = OnRow(1);
    EXPECT_EQ(list.OnLButtonDown(p.x, p.y), 1);
    EXPECT_EQ(selection, 101);
    EXPECT_TRUE(Commands().empty());
}

TEST_F(Lists, ListWithItsOwnImageDrawsTheShownRowsIntoIt)
{
    // A 60 by 50 image cut from the owner's sprite at (20, 20), with three rows shown.
    CListWidgetEx ex(&owner, 20, 20, owner.GetSprite(), 20, 20, 60, 50, 5, 5, 3, &selection);
    const CSlrList& bg = ex.GetBackground();
    ASSERT_TRUE(bg.IsLoaded());
    EXPECT_EQ(RleFrameWidth(bg.GetFrame(0), bg.GetFrameSize(0)), 60u);
    Fill(ex, 6);
    ex.SetTopIndex(1);
    selection = 102;
    // Reads a pixel of the list's own image, skipping the frame's first 8 bytes, with rows 60
    // bytes wide.
    auto at = [&](int x, int y) { return ex.GetSprite()->GetFrame(0)[8 + static_cast<size_t>(y) * 60 + static_cast<size_t>(x)]; };
    const uint8_t before = at(5, 5 + 14);
    owner.SetState(CWidget::kClosed);
    ex.Refresh();
    EXPECT_EQ(at(5, 5 + 14), before) << "a list on a closed window is not redrawn";
    // Its window opening, before the list has drawn and taken its state.
    owner.SetState(CWidget::kOpening);
    ASSERT_EQ(ex.GetState(), CWidget::kClosed);
    // An opening owner is enough for Refresh, although the list itself is still closed.
    ex.Refresh();
    EXPECT_EQ(at(5, 5), 162) << "row 1";
    // The selected row is drawn in 60, the others in 162.
    EXPECT_EQ(at(5, 5 + 14), 60) << "row 2, selected";
    EXPECT_EQ(at(5, 5 + 28), 162);
    ex.SetState(CWidget::kOpen);
    // Restored from the background before each redraw.
    selection = 101;
    ex.Refresh();
    EXPECT_EQ(at(5, 5), 60);
    EXPECT_EQ(at(5, 5 + 14), 162);
    Frames(ex, 1);
    EXPECT_EQ(Pixel(125, 125), 60) << "the list's image at owner + offset";

    // A row ends at its line feed: the next line ("pq", back at the row's
    // start) is not drawn over it.
    const std::string page = "ab\npq\n";
    ex.Clear();
    ex.AddRow(page.c_str(), 101);
    ex.SetTopIndex(0);
    ex.Refresh();
    ClearScreen();
    Frames(ex, 1);
    uint16_t rows[16];
    // Reads the 8-wide cell at the row's start and decodes its glyph.
    CFontBuilder::ReadCell(Screen(), 800, 125, 125, 8, 60, rows);
    EXPECT_EQ(CFontBuilder::DecodeAscii(rows), 'a');
}

TEST_F(Lists, MarketListDrawsItsRowsOntoTheScreen)
{
    CMarketList market(&owner, 20, 20, 0, 0, 0, 0, 5, 5, 4, &selection);
    Fill(market, 6);
    selection = 101;
    market.SetTopIndex(1);
    Frames(market, 1);
    EXPECT_EQ(Pixel(125, 125), 0) << "closed";
    market.SetState(CWidget::kOpen);
    Frames(market, 1);
    EXPECT_EQ(Pixel(125, 125), 60);
    EXPECT_EQ(Pixel(125, 139), 162);
    // Only four rows are shown, so nothing is drawn where a fifth would be.
    EXPECT_EQ(Pixel(125, 125 + 14 * 4), 0) << "four rows shown";
}

// A scroll bar on the owner: arrows at (150, 20) and (150, 120), the track
// from (150, 32) to (164, 120), 88 pixels.
class ScrollBar : public Lists {
protected:
    ScrollBar()
    {
        Fill(list, 30);
        bar.SetState(CWidget::kOpen);
        Frames(bar, 1);  // places the arrows
    }
    CScrollBarWidget bar{&owner, 150, 20, 150, 120, 150, 32, 164, 120, &list};
};

TEST_F(ScrollBar, ThumbShowsTheShownPartAndNeverShrinksBelowTen)
{
    // For 30 rows with 10 shown the thumb is 88 * 10 / 30 = 29 tall; at top 20 it starts at 88 *
    // 20 / 30 = 58 and ends at the track's end, 88.
    bar.Refresh();
    EXPECT_EQ(bar.GetThumbTop(), 0);
    EXPECT_EQ(bar.GetThumbBottom(), 29);
    list.SetTopIndex(20);
    bar.Refresh();
    EXPECT_EQ(bar.GetThumbTop(), 58);
    EXPECT_EQ(bar.GetThumbBottom(), 88);
    Fill(list, 0);
    // No rows still gives the minimum height of 10.
    bar.Refresh();
    EXPECT_EQ(bar.GetThumbTop(), 0);
    EXPECT_EQ(bar.GetThumbBottom(), 10);
    Fill(list, 128);
    list.SetTopIndex(118);
    bar.Refresh();
    EXPECT_EQ(bar.GetThumbBottom() - bar.GetThumbTop(), 10);
    // 88 * 10 / 128 is under 10, so the thumb is 10 tall and its top spreads over the remaining 78
    // pixels: 78 * 118 / 128 = 71.
    EXPECT_EQ(bar.GetThumbBottom(), 10 + static_cast<int>(78 * (118.0 / 128)));
    ClearScreen();
    Frames(bar, 1);
    EXPECT_EQ(Pixel(247, 132 + bar.GetThumbTop()), CWidgetSprites::kThumb.colour);
}

TEST_F(ScrollBar, DraggingFarBesideTheTrackSpringsTheListBack)
{
    list.SetTopIndex(4);
    // y 176 is 44 of the track's 88 pixels; half of 30 rows gives top 15, and the drag remembers
    // the 4 it began from.
    EXPECT_EQ(bar.OnLButtonDown(257, 132 + 44), 1);  // the middle of the track
    EXPECT_EQ(list.GetTopIndex(), 15);
    EXPECT_EQ(bar.IsDragging(), 1);
    // x 289 is 25 past the track's right edge at 264, which is too far, so the list springs back.
    EXPECT_EQ(bar.OnMouseMove(100 + 164 + 25, 132 + 66), 1);
    EXPECT_EQ(list.GetTopIndex(), 4) << "back where the drag began";
    // 19 past still counts; 66 of 88 pixels gives 22.5 rows, clamped to the last top, 20.
    EXPECT_EQ(bar.OnMouseMove(100 + 164 + 19, 132 + 66), 1);
    EXPECT_EQ(list.GetTopIndex(), 20);
    EXPECT_EQ(bar.GetThumbTop(), 58);
    EXPECT_EQ(bar.OnLButtonUp(283, 198), 0);
    EXPECT_EQ(bar.OnMouseMove(257, 140), 0);
    EXPECT_EQ(list.GetTopIndex(), 20);
    // x 250 is the track's left edge, and an edge does not count as inside.
    EXPECT_EQ(bar.OnLButtonDown(250, 150), 0) << "the track's edge is outside";
}

TEST_F(ScrollBar, HoldingAnArrowScrollsAtOnceThenFromTheEleventhFrame)
{
    g_frameClock = 0;
    // The down arrow sits at (250, 220); the press returns 0 but holds the arrow pressed.
    EXPECT_EQ(bar.OnLButtonDown(255, 225), 0);  // the down arrow
    ASSERT_EQ(bar.GetDownArrow()->GetPressState(), CButtonWidget::kLookPressed);
    std::vector<int32_t> tops;
    for (int frame = 1; frame <= 15; ++frame) {
        bar.Draw(Screen());
        tops.push_back(list.GetTopIndex());
    }
    // The first draw scrolls once, draws 2 to 10 wait, and from draw 11 on each draw scrolls one
    // row.
    EXPECT_EQ(tops, (std::vector<int32_t>{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 3, 4, 5, 6}));
    bar.OnLButtonUp(255, 225);
    EXPECT_EQ(Commands(), std::vector<int32_t>{-1}) << "the arrow's command code, queued like any";
    bar.Draw(Screen());
    EXPECT_EQ(list.GetTopIndex(), 6);

    g_frameClock = 50;
    bar.OnLButtonDown(255, 125);  // the up arrow
    // A new hold scrolls at its first draw again.
    bar.Draw(Screen());
    EXPECT_EQ(list.GetTopIndex(), 5);
    bar.SetState(CWidget::kClosing);
    bar.Draw(Screen());
    EXPECT_EQ(list.GetTopIndex(), 0) << "a bar whose window is not open keeps its list at the top";
    EXPECT_EQ(bar.GetThumbTop(), 0);
}

}  // namespace
