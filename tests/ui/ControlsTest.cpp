/*
 * Drives the button family and the containers built on it through direct mouse calls, then checks
 * return values, looks, press states, drawn pixels and the command codes they queue. Each test
 * builds its widgets on a window held open at (100, 100). Before each press it sets g_frameClock,
 * because a button takes a new press only 15 frames after its last accepted one. Frames draws the
 * widgets so their place, look and state are refreshed before pixels are read. Commands() drains
 * the queue, so each check sees only what was posted since the one before.
 */
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "fixtures/WidgetSprites.h"
#include "ui/ButtonRow.h"
#include "ui/ButtonWidget.h"
#include "ui/CheckBox.h"
#include "ui/IconList.h"
#include "ui/MenuFan.h"
#include "ui/ToggleButton.h"
#include "ui/TooltipArea.h"
#include "ui/UiTestEnv.h"
#include "world/ObjLayer.h"
#include "ui/WidgetWindow.h"

namespace {

// The owner window rests open at (100, 100); its controls take their place
// from it at their first drawn frame.
class Controls : public UiTest {
protected:
    Controls() { owner.SetState(CWidget::kOpen); }
    // A control becomes a child of the owner, which passes its state on.
    template <class T>
    T& Put(T* control)
    {
        owner.AddChild(control);
        // Copying the owner's state lets the control take input at once; later, a drawn frame is
        // what carries a changed owner state into it.
        control->SetState(owner.GetState());
        return *control;
    }
    // Press and release at one point, at a given object-layer frame.
    void Click(CWidget& w, int32_t x, int32_t y, uint32_t clock)
    {
        // Set before the press because a button measures its press interval against this clock.
        g_frameClock = clock;
        w.OnLButtonDown(x, y);
        w.OnLButtonUp(x, y);
    }
    CWidgetWindow owner{50, kWindow, 100, 100, 100, 100, 0};
};

TEST_F(Controls, ButtonPostsOnAReleaseOverItAfterAnAcceptedPress)
{
    CButtonWidget& b = Put(new CButtonWidget(0, kButton, &owner, 20, 30, 77, 15));
    // The first frame places the button at the owner's (100, 100) plus its offset (20, 30).
    Frames(b, 1);
    ASSERT_EQ(*b.GetPos(), (CPoint{120, 130}));
    ASSERT_EQ(b.GetState(), CWidget::kOpen);

    g_frameClock = 3;  // within 15 frames of the start: still the first press
    EXPECT_EQ(b.OnLButtonDown(125, 135), 1);
    EXPECT_EQ(b.GetLook(), CButtonWidget::kLookPressed);
    // Leaving while held drops the pressed look but keeps the press as held-off; coming back
    // restores it.
    b.OnMouseMove(300, 300);
    EXPECT_EQ(b.GetLook(), CButtonWidget::kLookNormal);
    EXPECT_EQ(b.GetPressState(), CButtonWidget::kHeldOff);
    b.OnMouseMove(126, 136);
    EXPECT_EQ(b.GetPressState(), CButtonWidget::kLookPressed);
    // A release over the held button posts its command 77 and leaves it hovered.
    EXPECT_EQ(b.OnLButtonUp(126, 136), 1);
    EXPECT_EQ(b.GetLook(), CButtonWidget::kLookHover);
    EXPECT_EQ(Commands(), (std::vector<int32_t>{77}));

    // 10 frames later the press is taken but ignored.
    g_frameClock = 13;
    // 13 - 3 = 10 frames since the accepted press at 3, under 15: the press is reported taken (1)
    // but the button is not pressed, so its release posts nothing.
    EXPECT_EQ(b.OnLButtonDown(125, 135), 1);
    EXPECT_EQ(b.IsPressed(), 0);
    EXPECT_EQ(b.OnLButtonUp(125, 135), 0);
    // 15 frames later it counts, but a release off the button posts nothing.
    g_frameClock = 18;
    // 18 - 3 = 15 frames, so this press is accepted; the interval counts from 3, not from the
    // ignored press at 13.
    b.OnLButtonDown(125, 135);
    EXPECT_EQ(b.OnLButtonUp(160, 135), 0);
    EXPECT_EQ(b.GetLook(), CButtonWidget::kLookNormal);
    EXPECT_TRUE(Commands().empty());

    // Outside the button nothing is taken.
    g_frameClock = 100;
    // The button spans from x 120, so 119 misses and the press is not taken.
    EXPECT_EQ(b.OnLButtonDown(119, 135), 0) << "left of the frame's first column";
    // The clock wraps: the difference still counts.
    Click(b, 125, 135, 0x80000010u);
    Click(b, 125, 135, 0xFFFFFFF8u);
    Click(b, 125, 135, 3);
    Click(b, 125, 135, 7);
    EXPECT_EQ(Commands(), (std::vector<int32_t>{77, 77, 77}));
}

TEST_F(Controls, ButtonOfAnOpeningWindowOrDisabledPostsNothing)
{
    CButtonWidget& b = Put(new CButtonWidget(0, kButton, &owner, 20, 30, 77, 15));
    // The button takes this state at its next drawn frame, which the following Frames call
    // provides.
    owner.SetState(CWidget::kOpening);
    Frames(b, 1);
    Click(b, 125, 135, 1);
    EXPECT_TRUE(Commands().empty());

    owner.SetState(CWidget::kOpen);
    Frames(b, 1);
    // A disabled look refuses presses and is not changed by mouse moves; its drawn frame is colour
    // 13.
    b.SetLook(CButtonWidget::kLookDisabled);
    EXPECT_EQ(b.OnLButtonDown(125, 135), 0);
    b.OnMouseMove(125, 135);
    EXPECT_EQ(b.GetLook(), CButtonWidget::kLookDisabled);
    EXPECT_EQ(b.OnLButtonUp(125, 135), 0);
    Frames(b, 1);
    EXPECT_EQ(Pixel(125, 135), 13) << "drawn disabled";
    EXPECT_TRUE(Commands().empty());

    // Closing resets the look; a closed button forgets its press.
    b.SetLook(CButtonWidget::kLookNormal);
    b.OnLButtonDown(125, 135);
    // Closing drops the held press although no release came.
    b.SetState(CWidget::kClosing);
    EXPECT_EQ(b.IsPressed(), 0);
}

TEST_F(Controls, HoveredButtonShowsItsTooltipAbove)
{
    English(true);
    CButtonWidget& b = Put(new CButtonWidget(0, kButton, &owner, 20, 30, 77, 15));
    b.SetTooltip("도움", "Tip");
    Frames(b, 1);
    // Nothing is drawn 14 pixels above the button until it is hovered.
    EXPECT_EQ(Pixel(120, 116), 0);
    b.OnMouseMove(125, 135);
    Frames(b, 1);
    EXPECT_EQ(Pixel(125, 135), 11) << "hover frame";
    EXPECT_EQ(Pixel(120, 116), 60) << "tooltip 14 pixels above";
}

TEST_F(Controls, CheckBoxFlipsOnlyWhenItsReleasePosts)
{
    // At offset (60, 30) the box sits at (160, 130); its mark is drawn 10 pixels to its left.
    CCheckBox& c = Put(new CCheckBox(0, kButton, &owner, 60, 30, 88, 0));
    Frames(c, 1);
    const WidgetSpriteDef& mark = CWidgetSprites::kCheckMark;
    // Left of the button, centred on its 16 pixels.
    EXPECT_EQ(Pixel(160 - 10, 130 + 5), mark.colour);
    EXPECT_EQ(Pixel(160 - 11, 135), 0);
    Click(c, 165, 135, 0);
    EXPECT_EQ(c.IsTicked(), 1);
    Frames(c, 1);
    // The ticked mark is expected one colour above the unticked one.
    EXPECT_EQ(Pixel(150, 135), mark.colour + 1);
    g_frameClock = 20;
    // Accepted, 20 frames after 0, but released off the box, so nothing posts and the tick stays.
    c.OnLButtonDown(165, 135);
    c.OnLButtonUp(300, 300);
    EXPECT_EQ(c.IsTicked(), 1);
    Click(c, 165, 135, 30);  // within the interval of the last accepted press
    EXPECT_EQ(c.IsTicked(), 1);
    // 20 frames after the accepted press at 20, so this one posts and the tick flips back to 0.
    Click(c, 165, 135, 40);
    EXPECT_EQ(c.IsTicked(), 0);
    EXPECT_EQ(Commands(), (std::vector<int32_t>{88, 88}));
}

TEST_F(Controls, ToggleGroupSharesOneSelection)
{
    // All three buttons share one selection; a button whose value equals it draws in colour 12,
    // the others in 10.
    int32_t selection = 1;
    CToggleButton& a = Put(new CToggleButton(0, kButton, &owner, 0, 0, 1, &selection));
    CToggleButton& b = Put(new CToggleButton(0, kButton, &owner, 40, 0, 2, &selection));
    CToggleButton& c = Put(new CToggleButton(0, kButton, &owner, 80, 0, 2, &selection));
    for (CWidget* w : {&a, &b, &c})
        Frames(*w, 1);
    EXPECT_EQ(Pixel(105, 105), 12);
    EXPECT_EQ(Pixel(145, 105), 10);
    g_frameClock = 0;
    // The press itself writes b's value 2 into the selection; the release is what posts, with
    // command 0.
    EXPECT_EQ(b.OnLButtonDown(145, 105), 1);
    EXPECT_EQ(selection, 2);
    EXPECT_EQ(b.OnLButtonDown(145, 105), 1) << "no repeat interval";
    EXPECT_EQ(b.OnLButtonUp(145, 105), 1);
    EXPECT_EQ(Commands(), (std::vector<int32_t>{0}));
    for (CWidget* w : {&a, &b, &c})
        Frames(*w, 1);
    EXPECT_EQ(Pixel(105, 105), 10);
    EXPECT_EQ(Pixel(145, 105), 12);
    // b and c share value 2, so both now draw selected.
    EXPECT_EQ(Pixel(185, 105), 12);
}

TEST_F(Controls, TooltipAreaIsStrictlyInsideItsRectangle)
{
    English(true);
    CTooltipArea& t = Put(new CTooltipArea(0, &owner, 10, 10, 20, 20, 0, -16));
    t.SetTooltip("도움", "Tip");
    // The rectangle spans 110 to 130 on screen; only 111 to 129 count as inside, so both edges
    // miss. OnMouseMove returns 0 whether or not the area hovers.
    for (auto [x, y, hover] : std::vector<std::tuple<int, int, int>>{
             {110, 115, 0}, {111, 115, 1}, {129, 129, 1}, {130, 115, 0}, {120, 130, 0}}) {
        EXPECT_EQ(t.OnMouseMove(x, y), 0);
        EXPECT_EQ(t.IsHovered(), hover) << x << "," << y;
    }
    t.OnMouseMove(120, 120);
    Frames(t, 1);
    EXPECT_EQ(Pixel(100, 84), 60);
}

TEST_F(Controls, ButtonRowHoversSelectsAndDrawsTheSelectedOneLast)
{
    English(true);
    const int32_t codes[] = {5, 6, 7};
    const char* ko[] = {"하나", "둘", "셋"};
    const char* en[] = {"One", "Two", "Three"};
    // Pitch 8 lets 12-pixel buttons overlap by 4, which shows the order.
    CButtonRow row(0, kRow, 300, 300, 300, 300, 3, 8, codes, ko, en);
    row.SetState(CWidget::kOpen);
    EXPECT_EQ(row.GetHovered(), 3) << "a fresh row hovers nothing";
    Frames(row, 1);
    // Colour 20 here is button 0's normal frame; colour 21 further down is button 1's.
    EXPECT_EQ(Pixel(301, 301), 20);
    EXPECT_EQ(Pixel(301, 309), 20) << "selected 0 drawn last";
    EXPECT_EQ(Pixel(301, 317), 21) << "then 2, then 1: 1 lies over 2";
    EXPECT_EQ(Pixel(320, 318), 21) << "no tooltip";
    EXPECT_EQ(row.OnLButtonDown(310, 340), 0) << "below the buttons";
    // y 300 lies only in button 0, so its code 5 posts.
    EXPECT_EQ(row.OnLButtonDown(310, 300), 1) << "a press takes the button under it, hovered or not";
    EXPECT_EQ(Commands(), (std::vector<int32_t>{5}));

    row.OnMouseMove(310, 302);
    // y 322 is past button 1's last row, 319, so only button 2 is hit; it becomes hovered and
    // selected and posts 7.
    row.OnLButtonDown(310, 322);  // inside button 2 only
    EXPECT_EQ(row.GetHovered(), 2);
    EXPECT_EQ(Commands(), (std::vector<int32_t>{7}));
    ClearScreen();
    Frames(row, 1);
    EXPECT_EQ(Pixel(301, 317), 25) << "selected and hovered: frame 2 + 3 on top";
    EXPECT_EQ(Pixel(301, 309), 21) << "1 over 0";
    EXPECT_STREQ(row.GetTooltip(), "Three");
    EXPECT_EQ(Pixel(320, 326), 60);

    // Once pinned, the row keeps its hover and refuses presses.
    row.SetPinned(1);
    row.OnMouseMove(310, 302);
    EXPECT_EQ(row.GetHovered(), 2);
    EXPECT_EQ(row.OnLButtonDown(310, 302), 0);
}

TEST_F(Controls, PageStackGivesTheMouseToTheFrontPageOnly)
{
    std::vector<int32_t> log;
    int deaths = 0;
    // Three pages; SetItem returns the stack, so calls chain.
    CIconList stack(3, 60, 400, 100, 400, 100);
    stack.SetItem(0, new CProbe(10, 0, &log, &deaths))->SetItem(1, new CProbe(11, 1, &log, &deaths));
    // Probe 10 answers 0 and probe 11 would answer 1; the log shows only the front page, 0, was
    // asked.
    EXPECT_EQ(stack.OnLButtonDown(1, 1), 0) << "page 1 would take it, but page 0 is in front";
    EXPECT_EQ(log, (std::vector<int32_t>{10}));
    stack.MoveToFront(1);
    EXPECT_EQ(stack.OnLButtonDown(1, 1), 1);
    EXPECT_EQ(stack.GetOrder(0), 1);
    EXPECT_EQ(stack.GetOrder(1), 0);
    // An index past the three pages leaves the order unchanged.
    stack.MoveToFront(7);
    EXPECT_EQ(stack.GetOrder(0), 1);
    stack.MoveToFront(2);  // a page not filled yet
    EXPECT_EQ(stack.OnLButtonDown(1, 1), 0);
    EXPECT_EQ(stack.OnMouseMove(1, 1), 0);
    stack.SetState(CWidget::kOpen);
    Frames(stack, 1);
    // Replacing a page deletes the old one; an index out of range deletes the new one instead, as
    // the death count shows.
    stack.SetItem(1, new CProbe(12, 0, &log, &deaths));
    EXPECT_EQ(deaths, 1) << "the replaced page";
    stack.SetItem(5, new CProbe(13, 0, &log, &deaths));
    EXPECT_EQ(deaths, 2) << "no such page";
}

TEST_F(Controls, PageStackDrawsItsPagesAtItsPlaceFrontLast)
{
    CIconList stack(2, 60, 400, 100, 400, 100);
    // Page 0 uses the button image and page 1 the wider row image; both are drawn at the stack's
    // place.
    stack.SetItem(0, new CWidget(0, kButton, 0, 0, 0, 0))->SetItem(1, new CWidget(0, kRow, 0, 0, 0, 0));
    stack.SetState(CWidget::kOpen);
    Frames(stack, 1);
    EXPECT_EQ(Pixel(401, 101), 10) << "page 0 in front";
    EXPECT_EQ(Pixel(435, 101), 20) << "page 1 behind, wider";
    // Drawing the stack passes its open state to its pages.
    EXPECT_EQ(stack.GetPage(1)->GetState(), CWidget::kOpen);
    stack.MoveToFront(1);
    Frames(stack, 1);
    EXPECT_EQ(Pixel(401, 101), 20);
}

TEST_F(Controls, MenuFanTravelsWithTheWindowAndPostsItsCommands)
{
    const std::array<CPoint, 3> starts{CPoint{10, 500}, CPoint{10, 450}, CPoint{10, 400}};
    const std::array<CPoint, 3> ends{CPoint{410, 300}, CPoint{450, 250}, CPoint{490, 200}};
    CMenuFan fan(starts, ends);
    // Open at x 400 and closed at x 0, so the fan's buttons slide from starts to ends as the
    // window moves between them.
    CWidgetWindow menu(72, kFan, 400, 0, 0, 0, 0);
    menu.LoadImageOnDemand();
    menu.SetState(CWidget::kOpen);
    // Frame -1 means no item is hovered.
    menu.SetFrame(-1);
    EXPECT_EQ(fan.ButtonAt(menu, 0), starts[0]) << "at the closed x";
    menu.SetPos(CPoint{200, 0});
    // At x 200, halfway from 0 to 400, button 1 lies halfway from (10, 450) to (450, 250), which
    // is (230, 350).
    EXPECT_EQ(fan.ButtonAt(menu, 1), (CPoint{230, 350}));
    menu.SetPos(*menu.GetOpenPos());
    fan.Draw(menu, Screen());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Pixel(ends[static_cast<size_t>(i)].x + 1, ends[static_cast<size_t>(i)].y + 1), 30 + i) << i;

    // The point lies on button 1 at its end (450, 250), so frame 1 marks it hovered.
    fan.OnMouseMove(menu, 455, 255);
    EXPECT_EQ(menu.GetFrame(), 1);
    const uint8_t pointer = CWidgetSprites::kMenuPointer.colour;
    std::vector<int> frames;
    // With one tick per frame the pointer steps through nine pictures, each shown for two draws,
    // then starts over; it is read 65 pixels left of and 15 above the hovered button.
    for (int i = 0; i < 20; ++i) {
        fan.Draw(menu, Screen());
        frames.push_back(Pixel(450 - 65, 250 - 15) - pointer);
    }
    EXPECT_EQ(frames, (std::vector<int>{0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 0, 0}));
    EXPECT_EQ(fan.OnLButtonDown(menu, 0, 0), 0) << "nothing under the press, whatever was hovered";
    fan.OnMouseMove(menu, 455, 255);
    // (415, 305) lies on button 0 at (410, 300); the press posts and clears the hover.
    EXPECT_EQ(fan.OnLButtonDown(menu, 415, 305), 1) << "the item under the press";
    EXPECT_EQ(menu.GetFrame(), -1);
    EXPECT_EQ(fan.OnLButtonDown(menu, 0, 0), 0);
    menu.SetState(CWidget::kOpening);
    fan.OnMouseMove(menu, 415, 305);
    EXPECT_EQ(menu.GetFrame(), -1) << "only an open menu hovers";
    EXPECT_EQ(Commands(), (std::vector<int32_t>{16}));

    // A menu that does not slide has its buttons at their ends.
    CWidgetWindow fixed(73, kFan, 50, 0, 50, 0, 0);
    EXPECT_EQ(fan.ButtonAt(fixed, 2), ends[2]);
}

}  // namespace
