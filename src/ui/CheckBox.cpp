/*
 * A check box built on the push button, with a separate two-frame tick image drawn left of it.
 * Presses and releases on the tick mark count as presses and releases on the button. The tick
 * flips only when a release actually posts the command.
 */
#include "ui/CheckBox.h"

#include "core/Blit.h"

CCheckBox::CCheckBox(int32_t id, const char* slrName, CWidget* owner, int32_t offsetX, int32_t offsetY,
                     int32_t commandCode, int ticked)
    : CButtonWidget(id, slrName, owner, offsetX, offsetY, commandCode, kRepeatFrames), m_ticked(ticked)
{
    // Each box loads its own copy of the tick image.
    m_mark.Load(kMarkFile);
    m_mark.ResetRects();
}

CCheckBox::CCheckBox(int32_t id, const char* slrName, int32_t openX, int32_t openY, int32_t closedX, int32_t closedY,
                     int32_t commandCode, int ticked)
    : CButtonWidget(id, slrName, openX, openY, closedX, closedY, commandCode, kRepeatFrames), m_ticked(ticked)
{
    m_mark.Load(kMarkFile);
    m_mark.ResetRects();
}

int CCheckBox::CheckRelease(int32_t x, int32_t y)
{
    const int posted = ButtonRelease(x, y);
    // A release that posts nothing, because it was disarmed, off the control or not open, leaves
    // the tick unchanged.
    if (posted)
        m_ticked = !m_ticked;
    return posted;
}

int CCheckBox::OnLButtonUp(int32_t x, int32_t y)
{
    return CheckRelease(x, y);
}

CPoint CCheckBox::MarkPos() const
{
    // The mark is placed left of the button and centred on its height. With a 20-high button at
    // (100,50) and a 12x10 mark, it stands at (88,55).
    return CPoint{m_pos.x - m_mark.GetWidth(), m_pos.y + (m_sprite.GetHeight() - m_mark.GetHeight()) / 2};
}

bool CCheckBox::HitsControl(int32_t x, int32_t y) const
{
    if (Hit(x, y))
        return true;
    const CPoint mark = MarkPos();
    // The mark is tested on the frame currently shown, ticked or not.
    return m_mark.Covers(m_ticked ? 1 : 0, x - mark.x, y - mark.y) != 0;
}

void CCheckBox::Draw(uint8_t* surface)
{
    ButtonDraw(surface);
    if (!surface || m_state == kClosed)
        return;
    const CPoint mark = MarkPos();
    m_mark.Draw(m_ticked ? 1 : 0, mark.x, mark.y, ScreenTarget(surface));
}
