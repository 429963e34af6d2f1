/*
 * Combines a draggable thumb, inherited from CScrollThumb, with two arrow buttons it owns and
 * keeps in the bar's state. A press in the track saves the list's top row, jumps the thumb there
 * and starts a drag. Moving outside the track widened by kDragMargin puts the saved row back.
 * Arrow presses are only recorded by the mouse handlers; Draw performs the scrolling, so it
 * follows the frame clock. Every scroll refreshes the list, then the bar.
 */
#include "ui/ScrollBarWidget.h"

#include "core/Blit.h"

namespace {

// The arrows push -1: the command dispatcher's end of its pass.
constexpr int32_t kArrowCommand = -1;

}  // namespace

CScrollBarWidget::CScrollBarWidget(CWidget* owner, int32_t upOffsetX, int32_t upOffsetY, int32_t downOffsetX,
                                   int32_t downOffsetY, int32_t trackLeft, int32_t trackTop, int32_t trackRight,
                                   int32_t trackBottom, CWidget* list)
    : CScrollThumb(owner, upOffsetX, upOffsetY, trackLeft, trackTop, trackRight, trackBottom, list),
      m_upArrow(std::make_unique<CButtonWidget>(0, kUpFile, owner, upOffsetX, upOffsetY, kArrowCommand,
                                                CButtonWidget::kRepeatFrames)),
      m_downArrow(std::make_unique<CButtonWidget>(0, kDownFile, owner, downOffsetX, downOffsetY, kArrowCommand,
                                                  CButtonWidget::kRepeatFrames))
{
    // Both arrows start open, whatever the bar's state, until SetState sets all three.
    m_upArrow->SetState(kOpen);
    m_downArrow->SetState(kOpen);
    // The thumb starts below the up arrow.
    SetOffset(upOffsetX, upOffsetY + m_upArrow->GetSprite()->GetHeight());
}

CScrollBarWidget::~CScrollBarWidget() = default;

void CScrollBarWidget::SetState(int32_t state)
{
    BaseSetState(state);
    m_upArrow->SetState(state);
    m_downArrow->SetState(state);
}

void CScrollBarWidget::Rescrolled()
{
    // The list is refreshed before the bar itself.
    if (m_list)
        m_list->Refresh();
    Refresh();
}

int CScrollBarWidget::OnLButtonDown(int32_t x, int32_t y)
{
    // A track press takes precedence over the arrows; margin 0 tests the bare track.
    if (InTrack(x, y, 0)) {
        // Saved so that a drag carried off the track can restore it; 0 without a list.
        m_savedTop = m_list ? m_list->GetTopIndex() : 0;
        ScrollTo(y);
        Rescrolled();
        m_dragging = 1;
        return 1;
    }
    m_upArrow->OnLButtonDown(x, y);
    m_downArrow->OnLButtonDown(x, y);
    // The press is only recorded here. Draw scrolls, so a press released before the next frame
    // still scrolls once.
    if (m_upArrow->GetPressState() == CButtonWidget::kLookPressed)
        m_pressedStep = -1;
    else if (m_downArrow->GetPressState() == CButtonWidget::kLookPressed)
        m_pressedStep = 1;
    // Restarting the hold count makes Draw scroll on the next frame and repeat only after
    // kRepeatAfter frames.
    m_holdFrames = 0;
    return 0;
}

int CScrollBarWidget::OnMouseMove(int32_t x, int32_t y)
{
    if (!m_dragging) {
        m_upArrow->OnMouseMove(x, y);
        m_downArrow->OnMouseMove(x, y);
        return 0;
    }
    // Inside the widened track the thumb follows y. Outside it, the list returns to the top row
    // saved at the press, and moving back in resumes the drag.
    if (InTrack(x, y, kDragMargin))
        ScrollTo(y);
    else if (m_list)
        m_list->SetTopIndex(m_savedTop);
    Rescrolled();
    return 1;
}

int CScrollBarWidget::OnLButtonUp(int32_t x, int32_t y)
{
    m_upArrow->OnLButtonUp(x, y);
    m_downArrow->OnLButtonUp(x, y);
    // A release ends any drag, wherever it lands.
    m_dragging = 0;
    return 0;
}

void CScrollBarWidget::Draw(uint8_t* surface)
{
    // A bar that is not fully open drops any pending step and puts the thumb and the list back at
    // the top.
    if (m_state != kOpen) {
        m_pressedStep = 0;
        m_thumbTop = 0;
        if (m_list)
            m_list->SetTopIndex(0);
        return;
    }
    Update();
    m_upArrow->Draw(surface);
    m_downArrow->Draw(surface);
    // Once at the press, also when the button came up within the same
    // frame, then every frame after the tenth held one.
    const bool repeat = m_holdFrames == 0 || m_holdFrames >= kRepeatAfter;
    // A recorded press scrolls whatever the arrow's look is now; this is what lets a quick click
    // count.
    const bool up = m_pressedStep < 0 || (m_upArrow->GetPressState() == CButtonWidget::kLookPressed && repeat);
    const bool down = m_pressedStep > 0 || (m_downArrow->GetPressState() == CButtonWidget::kLookPressed && repeat);
    // Cleared every frame so that one recorded press scrolls exactly once.
    m_pressedStep = 0;
    if (up && m_list) {
        m_list->ScrollUp();
        Rescrolled();
    }
    if (down && m_list) {
        m_list->ScrollDown();
        Rescrolled();
    }
    if (surface)
        m_sprite.Draw(0, m_pos.x - 3, m_pos.y + m_thumbTop, ScreenTarget(surface));
    // Trace of a hold: the press frame sees 0 and scrolls, frames 1 to 9 do not, and 10 onward
    // scroll every frame. The cap keeps the count from overflowing while still counting as past
    // kRepeatAfter.
    if (m_holdFrames < INT32_MAX)
        ++m_holdFrames;
}
