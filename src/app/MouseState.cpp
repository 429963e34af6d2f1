/*
 * Holds the input latches that the layers poll: mouse event bits, a position per event kind and a
 * frame flag, plus a held-button mask and a scan-code key table with the last key. The window
 * handlers set them, and the frame clears them. ResetInputState empties every one.
 */
#include "app/MouseState.h"

#include <cstring>

CMouseState g_mouseState;
uint32_t g_keyState[256];
uint32_t g_lastKey;
uint32_t g_accelKeyFlag;

namespace {
// The bit number of one of the seven events; -1 for anything else.
int EventIndex(uint32_t e)
{
    switch (e) {
    case MOUSE_LDOWN: return 0;
    case MOUSE_LUP: return 1;
    case MOUSE_RDOWN: return 2;
    case MOUSE_RUP: return 3;
    case MOUSE_LDBLCLK: return 4;
    case MOUSE_RDBLCLK: return 5;
    case MOUSE_MOVE: return 6;
    default: return -1;
    }
}
}  // namespace

void CMouseState::SetMouseEvent(uint32_t event, int x, int y)
{
    if (const int i = EventIndex(event); i >= 0) {
        m_events |= event;
        // The bit number picks the slot. For example, MOUSE_RDOWN (4) fills slot 2.
        m_eventPos[static_cast<size_t>(i)] = Pos{x, y};
    }
    // The pointer position is updated for any value, including one that has no bit.
    m_x = x;
    m_y = y;
    m_flag = 1;
}

void CMouseState::ClearMouseEvent(uint32_t event, int x, int y)
{
    if (EventIndex(event) >= 0)
        m_events &= ~event;
    m_x = x;
    m_y = y;
    // The frame flag drops even when other bits stay latched, so IsMouseEvent and GetMouseEvents
    // report nothing until the next SetMouseEvent.
    m_flag = 0;
}

void CMouseState::GetEventPos(uint32_t event, int& x, int& y) const
{
    const int i = EventIndex(event);
    // A kind this frame does not hold falls back to the pointer position, as does a value with
    // several bits, which EventIndex maps to -1.
    if (i < 0 || !IsMouseEvent(event)) {
        x = m_x;
        y = m_y;
        return;
    }
    x = m_eventPos[static_cast<size_t>(i)].x;
    y = m_eventPos[static_cast<size_t>(i)].y;
}

void CMouseState::ConsumeMouseEvent(uint32_t mask)
{
    m_events &= ~mask;
    if (m_events == 0)
        m_flag = 0;
}

void CMouseState::SetMouseButton(uint32_t button, bool down)
{
    // A mask of both buttons (3) is ignored.
    if (button != 1 && button != 2)
        return;
    if (down)
        m_buttons |= button;
    else
        m_buttons &= ~button;
}

void ClearKeyStates()
{
    // Only entries 0..31 are cleared; higher scan codes stay down.
    for (int i = 0; i < 32; ++i)
        g_keyState[i] = 0;
    g_lastKey = 0;
}

void ResetInputState()
{
    std::memset(g_keyState, 0, sizeof g_keyState);
    g_lastKey = 0;
    g_accelKeyFlag = 0;
    g_mouseState.Reset();
}
