/*
 * Implements the base widget: the slide between the closed and open positions driven by
 * g_uiFrameTicks, state changes that close linked windows and drop hover, sprite drawing, and
 * empty defaults for most of the virtual interface. Advance holds the slide arithmetic on an
 * SMotion copy. This lets Slide apply it with the virtual SetState at each arrival, while
 * PosAfterSlide predicts a position without changing anything. Drawing a widget that is not closed
 * calls Update, which advances its slide.
 */
#include "ui/Widget.h"

#include <algorithm>
#include <cstring>

#include "core/Blit.h"
#include "core/Locale.h"
#include "core/TextLayer.h"
#include "social/ListStream.h"
#include "ui/WidgetContainer.h"
#include "windows/DaradirUzedo.h"

// Written by the UI layer each frame; with 0, no slide or countdown moves.
uint32_t g_uiFrameTicks = 0;

namespace {

// The root container of the UI layer; null without one (the login scene,
// tests of single widgets), and then no linked window is looked up.
CWidgetContainer* UiRoot()
{
    CDaradirUzedo* ui = g_layerHolder.GetLayer();
    return ui ? ui->GetRootContainer() : nullptr;
}

int32_t Clamp32(int64_t v)
{
    // Saturates instead of wrapping, so slide sums near the int32 limits stay in range.
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// One axis of the straight move to the open position: 32 x t at a time.
int32_t Approach(int32_t pos, int32_t target, int64_t t)
{
    // Example: with pos 0, target 100 and t 2, reach is 64, so pos becomes 64. On the next call
    // with t 2, the remaining way of 36 fits and pos lands exactly on 100.
    const int64_t way = static_cast<int64_t>(target) - pos;
    const int64_t reach = CWidget::kFastStep * t;
    if (way > reach)
        return Clamp32(pos + reach);
    if (way < -reach)
        return Clamp32(pos - reach);
    return target;
}

}  // namespace

int32_t CWidget::SlideStep(int32_t open, int32_t closed)
{
    // Examples: open 500 and closed 800 give d -300 and step -32; open 810 and closed 800 give 4;
    // open 790 and closed 800 also give 4.
    const int64_t d = static_cast<int64_t>(open) - closed;
    if (d > kFastStep)
        return kFastStep;
    if (d < -kFastStep)
        return -kFastStep;
    return d == 0 ? 0 : kShortStep;
}

CWidget::CWidget(int32_t id, const char* slrName, int32_t openX, int32_t openY, int32_t closedX, int32_t closedY)
    : m_openPos{openX, openY},
      m_closedPos{closedX, closedY},
      m_pos{closedX, closedY},
      m_step{SlideStep(openX, closedX), SlideStep(openY, closedY)},
      m_id(id)
{
    // Without a name no image is loaded, and BaseDraw draws nothing.
    if (slrName) {
        m_sprite.Load(slrName);
        m_sprite.ResetRects();
    }
}

// Open and closed are equal at (800, 0), so both steps are 0 and the slide never moves the widget.
CWidget::CWidget(int32_t id) : CWidget(id, nullptr, 800, 0, 800, 0) {}

CWidget::~CWidget() = default;

template <class Arrive>
void CWidget::Advance(SMotion& m, int64_t t, Arrive arrive) const
{
    // The three checks run in turn on m.state. A state that an earlier block or arrive leaves
    // behind is acted on in the same call when a later check matches it.
    if (m.state == kMovingOpen) {
        m.pos.x = Approach(m.pos.x, m_openPos.x, t);
        m.pos.y = Approach(m.pos.y, m_openPos.y, t);
        if (m.pos == m_openPos)
            m.state = kOpen;  // no linked windows, pinned or not
    }
    if (m.state == kOpening) {
        // While a countdown runs, t ticks are taken off it and nothing moves; ticks beyond zero
        // are not carried into the move.
        if (m.countdown > 0) {
            m.countdown = Clamp32(int64_t{m.countdown} - t);
        } else {
            m.pos.x = Clamp32(m.pos.x + m_step.x * t);
            m.pos.y = Clamp32(m.pos.y + m_step.y * t);
            // Arrival is tested by sign: (open - pos) * step drops below 1 once pos reaches or
            // passes open in the step's direction. For example, step 32, open 100 and pos 128 give
            // -896, so the widget has arrived. An axis with step 0 gives 0 and counts as arrived.
            const int64_t ax = (static_cast<int64_t>(m_openPos.x) - m.pos.x) * m_step.x;
            const int64_t ay = (static_cast<int64_t>(m_openPos.y) - m.pos.y) * m_step.y;
            if (ax < 1 && ay < 1) {
                // arrive is asked before the snap, so it sees the overshot position; the snap and
                // countdown below then replace whatever it left.
                m.state = arrive(m, kOpen);
                m.pos = m_openPos;
                // The close delay is armed on reaching the open position, so a later closing waits
                // that many ticks before it moves.
                m.countdown = m_closeDelay;
            }
        }
    }
    if (m.state == kClosing) {
        if (m.countdown > 0) {
            m.countdown = Clamp32(int64_t{m.countdown} - t);
        } else {
            m.pos.x = Clamp32(m.pos.x - m_step.x * t);
            m.pos.y = Clamp32(m.pos.y - m_step.y * t);
            const int64_t ax = (static_cast<int64_t>(m_closedPos.x) - m.pos.x) * m_step.x;
            const int64_t ay = (static_cast<int64_t>(m_closedPos.y) - m.pos.y) * m_step.y;
            // Closing has arrived once pos is at or beyond closed, against the step's direction.
            if (ax >= 0 && ay >= 0) {
                m.state = arrive(m, kClosed);
                m.pos = m_closedPos;
                // Likewise, the open delay holds back the next opening.
                m.countdown = m_openDelay;
            }
        }
    }
}

void CWidget::Slide()
{
    // Working on a copy keeps Advance const and shared with PosAfterSlide.
    SMotion m{m_state, m_pos, m_countdown};
    // The state change is the virtual SetState, made where the slide stands.
    Advance(m, g_uiFrameTicks, [this](const SMotion& at, int32_t state) {
        m_pos = at.pos;
        m_countdown = at.countdown;
        SetState(state);
        return m_state;
    });
    // The copy is written back last, including the snap to the end position that follows arrive.
    m_state = m.state;
    m_pos = m.pos;
    m_countdown = m.countdown;
}

CPoint CWidget::PosAfterSlide(uint32_t ticks) const
{
    SMotion m{m_state, m_pos, m_countdown};
    // This lambda returns the state unchanged, so no SetState runs and no linked window is
    // toggled.
    Advance(m, ticks, [](const SMotion&, int32_t state) { return state; });
    return m.pos;
}

void CWidget::Update()
{
    Slide();
}

void CWidget::BaseToggle()
{
    if (m_pinned)
        return;
    // Closed or closing opens; opening, open or moving-open closes.
    if (m_state == kClosed || m_state == kClosing)
        SetState(kOpening);
    else
        SetState(kClosing);
}

void CWidget::Toggle()
{
    BaseToggle();
}

void CWidget::BaseSetState(int32_t state)
{
    // A pinned widget keeps its state, even when another window opening toggles it.
    if (m_pinned)
        return;
    if (state == kOpening) {
        // Only an opening widget acts on its linked windows, and only on those opening or open.
        // Toggle, in the base, moves them to closing; without a root container nothing is looked
        // up.
        if (CWidgetContainer* root = UiRoot()) {
            for (uint16_t id : m_linkedIds) {
                if (id == 0)
                    break;
                CWidget* w = root->FindChild(id);
                if (w && (w->GetState() == kOpening || w->GetState() == kOpen))
                    w->Toggle();
            }
        }
    }
    m_state = state;
    if (state == kClosing || state == kClosed)
        ForgetHover();
}

void CWidget::SetState(int32_t state)
{
    BaseSetState(state);
}

int CWidget::OnLButtonDblClk(int32_t, int32_t) { return 0; }
int CWidget::OnLButtonDown(int32_t, int32_t) { return 0; }
int CWidget::OnRButtonDown(int32_t, int32_t) { return 0; }
int CWidget::OnMouseMove(int32_t, int32_t) { return 0; }
int CWidget::OnRButtonUp(int32_t, int32_t) { return 0; }
int CWidget::OnLButtonUp(int32_t, int32_t) { return 0; }
void CWidget::MoveToFront(int32_t) {}

void CWidget::BaseDraw(uint8_t* surface)
{
    // A closed widget, or one without a loaded image, is skipped before Update, so it does not
    // slide here.
    if (m_state == kClosed || !m_sprite.IsLoaded())
        return;
    // Update runs first, so the sprite shows the position after this frame's slide.
    Update();
    if (surface)
        m_sprite.Draw(m_frame, m_pos.x, m_pos.y, ScreenTarget(surface));
}

void CWidget::Draw(uint8_t* surface)
{
    BaseDraw(surface);
}

void CWidget::Refresh() {}
void CWidget::ScrollUp() {}
void CWidget::ScrollDown() {}
// Only the state is set; the next Slide moves straight to the open position at kFastStep a tick
// and skips both delays.
void CWidget::MoveToOpenPos() { m_state = kMovingOpen; }

void CWidget::GetInputPos(CPoint* out)
{
    if (out)
        *out = CPoint{};
}

void CWidget::SubmitText() {}
char** CWidget::GetLines() { return nullptr; }
int32_t* CWidget::GetLineAttrs() { return nullptr; }
bool CWidget::AddChild(CWidget*) { return false; }
void CWidget::ItemCommandA(int32_t) {}
void CWidget::ItemCommandB(int32_t, int32_t) {}
void CWidget::ItemCommandC(int32_t) {}
void CWidget::ItemCommandDone() {}
CWidget* CWidget::FindChild(int32_t) { return nullptr; }
void CWidget::SetFace(const char*, const char*) {}
void CWidget::ReloadData() {}

void CWidget::GetScrollFraction(double* top, double* bottom)
{
    if (top)
        *top = 0.0;
    if (bottom)
        *bottom = 0.0;
}

int32_t CWidget::GetTopIndex() { return 0; }
void CWidget::SetScrollFraction(double) {}
void CWidget::SetTopIndex(int32_t) {}
void CWidget::NextPage() {}
void CWidget::PrevPage() {}
void CWidget::OnListReply() {}
void CWidget::OpenConnection(const char*) {}
void CWidget::CloseConnection() {}
void CWidget::ResetRequest(CMySocket*) {}
// The board and mail windows read their records from the board stream.
int CWidget::ReadListRecord(uint8_t* out)
{
    return g_boardReceiveStream.ReadRecord(out, kBoardRecordSize, CListStream::kListMode);
}
int CWidget::ReadTextRecord(uint8_t* out)
{
    return g_boardReceiveStream.ReadRecord(out, kMailRecordSize, CListStream::kListMode);
}
void CWidget::RequestEntry(CWidget*) {}
void CWidget::SetPageText(int32_t, const char*) {}
void CWidget::Search(int32_t, const char*) {}
char* CWidget::GetText() { return nullptr; }
int32_t CWidget::GetSelection() { return -1; }
int CWidget::OnReply() { return 1; }
int CWidget::OnChatMessage(const uint8_t*, size_t) { return 0; }
void CWidget::DeleteEntry() {}

void CWidget::DrawTooltip(int32_t x, int32_t y, uint8_t* surface)
{
    CTextLayer* text = g_pTextLayer;
    if (!m_tooltip || !text || !surface)
        return;
    text->SetTarget(surface, kScreenWidth, kScreenHeight);
    // Colour 60 over no background, as the edit lines use.
    text->SetColors(60, 255);
    text->DrawText(x, y, m_tooltip, 1);
}

void CWidget::Activate() {}
int32_t CWidget::GetMaxLen() { return 0; }
int CWidget::IsInputEnabled() { return 0; }
void CWidget::SetInputEnabled(int) {}
void CWidget::AddTextLine(const char*, int32_t) {}
void CWidget::SetFaceInfo(int32_t, const char*) {}
void CWidget::SetTabFrame(int32_t) {}
void CWidget::LoadImageOnDemand() {}
void CWidget::ScheduleImageUnload() {}

int32_t CWidget::OnEscape()
{
    // Escape toggles the widget, which a pinned one ignores, and reports its id either way.
    Toggle();
    return m_id;
}

void CWidget::SetText(const char*) {}
void CWidget::TakeFocus() {}
void CWidget::Clear() {}
void CWidget::SetAndDrawText(const char*) {}

CWidget* CWidget::SetDelays(int32_t openDelay, int32_t closeDelay)
{
    m_openDelay = openDelay;
    m_closeDelay = closeDelay;
    // Returns this so the call can be chained onto a construction.
    return this;
}

void CWidget::SetTooltip(const char* korean, const char* english)
{
    // Only the pointer is stored, so the chosen text must stay valid for as long as the tooltip
    // may be drawn.
    m_tooltip = IsNonKoreanLocale() ? english : korean;
}

void CWidget::SetLinkedIds(const uint16_t* ids, int count)
{
    // Cleared first so a shorter list leaves no old ids behind; count is clamped to 0..64, and a
    // null ids leaves the list empty.
    m_linkedIds.fill(0);
    const int n = std::clamp(count, 0, kLinkedIds);
    for (int i = 0; i < n && ids; ++i)
        m_linkedIds[static_cast<size_t>(i)] = ids[i];
}

void CWidget::DrawText(int32_t x, int32_t y, const char* text, int mode)
{
    CTextLayer* layer = g_pTextLayer;
    if (!layer || !text)
        return;
    layer->SetColor(1);
    layer->DrawText(x, y, text, mode);
}

void CWidget::DrawTextCentered(int32_t x, int32_t y, const char* text, int mode)
{
    if (!text)
        return;
    const int64_t len = static_cast<int64_t>(std::strlen(text));
    // The 64-bit length and Clamp32 keep a long text from overflowing x. For example, x 400 and a
    // 10-byte text give 400 - 10 * 6 / 2 = 370.
    DrawText(Clamp32(x - len * 6 / 2), y - 7, text, mode);
}
