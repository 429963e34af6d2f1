/*
 * A push button with four looks: normal, hover, pressed, disabled. A press over it arms it
 * (m_pressed) and records the frame clock. A release over it while armed and open pushes
 * m_commandCode into the command ring. Moves only change the look, and every release disarms the
 * button. A disabled look blocks all input until SetLook changes it.
 */
#include "ui/ButtonWidget.h"

#include "app/CommandRing.h"
#include "core/Blit.h"
#include "world/ObjLayer.h"

CButtonWidget::CButtonWidget(int32_t id, const char* slrName, CWidget* owner, int32_t offsetX, int32_t offsetY,
                             int32_t commandCode, int32_t repeatInterval)
    : CImageWidget(id, slrName, owner, offsetX, offsetY), m_commandCode(commandCode), m_repeatInterval(repeatInterval)
{
}

CButtonWidget::CButtonWidget(int32_t id, const char* slrName, int32_t openX, int32_t openY, int32_t closedX,
                             int32_t closedY, int32_t commandCode, int32_t repeatInterval)
    : CImageWidget(id, slrName, openX, openY, closedX, closedY),
      m_commandCode(commandCode),
      m_repeatInterval(repeatInterval)
{
}

void CButtonWidget::SetState(int32_t state)
{
    // Closing resets the look and disarms, so a reopened window never shows a stale pressed
    // button.
    BaseSetState(state);
    if (state == kClosing) {
        m_look = kLookNormal;
        m_pressed = 0;
    }
}

void CButtonWidget::ForgetHover()
{
    // A disabled button stays disabled when hover is forgotten.
    if (m_look != kLookDisabled)
        m_look = kLookNormal;
    m_pressed = 0;
}

int CButtonWidget::OnMouseMove(int32_t x, int32_t y)
{
    if (m_look == kLookDisabled)
        return 0;
    // When the cursor leaves while armed, the look turns normal but m_pressed stays set. A release
    // elsewhere then posts nothing.
    if (HitsControl(x, y))
        m_look = m_pressed ? kLookPressed : kLookHover;
    else
        m_look = kLookNormal;
    return 0;  // every control under the cursor sees the move
}

int CButtonWidget::OnLButtonDown(int32_t x, int32_t y)
{
    if (m_look == kLookDisabled || !HitsControl(x, y))
        return 0;
    const uint32_t now = g_frameClock;
    // Signed difference: the clock may wrap.
    if (!m_neverPressed && static_cast<int32_t>(now - m_lastPress) < m_repeatInterval)
        return 1;
    m_neverPressed = false;
    m_lastPress = now;
    m_look = kLookPressed;
    m_pressed = 1;
    return 1;
}

int CButtonWidget::ButtonRelease(int32_t x, int32_t y)
{
    // Nothing is posted unless the button is fully open.
    if (m_look == kLookDisabled || m_state != kOpen)
        return 0;
    int result = 0;
    if (m_pressed && HitsControl(x, y)) {
        g_commandRing.Push(static_cast<uint32_t>(m_commandCode));
        result = 1;
    }
    // The button is disarmed, then the look is recomputed for the release point: hover if over it,
    // normal if not.
    m_pressed = 0;
    OnMouseMove(x, y);
    return result;
}

int CButtonWidget::OnLButtonUp(int32_t x, int32_t y)
{
    return ButtonRelease(x, y);
}

void CButtonWidget::ButtonDraw(uint8_t* surface)
{
    if (m_state == kClosed) {
        // A closed button cannot stay armed across a reopen.
        m_pressed = 0;
        return;
    }
    Update();
    if (surface)
        m_sprite.Draw(m_look, m_pos.x, m_pos.y, ScreenTarget(surface));
    if (m_look == kLookHover || m_look == kLookPressed)
        DrawTooltip(m_pos.x, m_pos.y - 14, surface);
}

void CButtonWidget::Draw(uint8_t* surface)
{
    ButtonDraw(surface);
}

int32_t CButtonWidget::GetPressState() const
{
    if (!m_pressed)
        return m_look;
    // Armed with the look normal means the press is held off the button, reported as kHeldOff (4).
    return m_look == kLookNormal ? kHeldOff : m_look;
}
