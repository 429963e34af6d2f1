/*
 * A control whose position and state follow an owner window. Each update puts it at the owner's
 * position plus its offset and copies the owner's state. While that state is open or closed, it
 * records the open or closed position. Without an owner, or while moving open, the widget slides
 * by itself instead.
 */
#include "ui/ImageWidget.h"

CImageWidget::CImageWidget(int32_t id, const char* slrName, CWidget* owner, int32_t offsetX, int32_t offsetY)
    : CWidget(id, slrName, 800, 0, 800, 0), m_owner(owner), m_offsetX(offsetX), m_offsetY(offsetY)
{
}

CImageWidget::CImageWidget(int32_t id, const char* slrName, int32_t openX, int32_t openY, int32_t closedX,
                           int32_t closedY)
    : CWidget(id, slrName, openX, openY, closedX, closedY)
{
}

void CImageWidget::AttachedUpdate()
{
    if (!m_owner || m_state == kMovingOpen) {
        Slide();
        return;
    }
    const CPoint* at = m_owner->GetPos();
    m_pos = CPoint{at->x + m_offsetX, at->y + m_offsetY};
    const int32_t was = m_state;
    m_state = m_owner->GetState();
    // Hover is dropped only at the change into closing or closed, not on every update.
    if (m_state != was && (m_state == kClosing || m_state == kClosed))
        ForgetHover();
    if (m_state == kOpen)
        m_openPos = m_pos;
    else if (m_state == kClosed)
        m_closedPos = m_pos;
}

void CImageWidget::Update()
{
    AttachedUpdate();
}
