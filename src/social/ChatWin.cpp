/*
 * Draws the bottom chat window and the big chat window. The chat window starts open. While open it
 * draws its body, a panel above it, a cell picture and eight status gauges taken from the player's
 * record. While closed it advances an overlay clock and prints the newest lines over the field,
 * retiring one line each fade period. The big window holds no lines of its own: it reads the chat
 * window's store and passes submit, input position and chat messages on to it, then redraws
 * itself.
 */
#include "social/ChatWin.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/Blit.h"
#include "core/TextLayer.h"
#include "rules/CalcData.h"
#include "windows/DaradirUzedo.h"
#include "windows/PlayerInfo.h"
#include "world/CharacterRecord.h"

namespace {

constexpr int32_t kScreenW = 800, kScreenH = 600;

// A gauge's left edge, top and fill colour, in the order of GaugeWidths' output.
struct SGauge {
    int32_t x, y;
    uint8_t colour;
};
// Index 0, the level gauge, is the wider kLevelGaugeWidth one.
constexpr SGauge kGaugeAt[CChatWin::kGauges] = {
    {677, 450, 152}, {602, 479, 119}, {602, 509, 197}, {602, 539, 152},
    {602, 569, 152}, {722, 479, 152}, {722, 509, 152}, {722, 539, 152},
};
// The number printed beside the gauges, centred on x + 27.
constexpr int32_t kNumberX = 722, kNumberY = 569;
constexpr uint8_t kNumberColour = 152;
constexpr int32_t kCellX = 674, kCellY = 446;
// The second picture sits this far above the window.
constexpr int32_t kPanelRise = 29;
// Divisors of the fixed-scale gauges.
constexpr int64_t kLevelScale = 80;
// Values at or above these divisors fill their gauge completely.
constexpr int64_t kMonths = 12;
constexpr int64_t kStatScale = 180;
constexpr int64_t kRemainExpScale = 500;

// Lines of a store on a sprite (Refresh) or the screen (the overlay).
void DrawLine(CTextLayer* text, int32_t x, int32_t y, const char* line, int32_t colour)
{
    // The colour arrives as int32 from the attribute store and is narrowed to a byte.
    text->SetColor(0);
    text->SetColors(static_cast<uint8_t>(colour), 255);
    text->DrawText(x, y, line, 0);
}

// The window's clean picture with lines first..last of a store on it, the
// newest lowest: line i at (25, top + 14 * (last - i)).
void DrawHistory(CSlrList& sprite, const CSlrList* clean, char** lines, const int32_t* attrs, int32_t first,
                 int32_t last, int32_t top)
{
    CTextLayer* text = g_pTextLayer;
    if (!text || !sprite.IsLoaded() || !clean || !lines || !attrs)
        return;
    sprite.CopyFrom(*clean);
    sprite.SetAsTextTarget(0);
    for (int32_t i = first; i <= last; ++i)
        DrawLine(text, 25, top + 14 * (last - i), lines[i], attrs[i]);
}

}  // namespace

// Unlike other windows it starts open and at its open position, with no opening step.
CChatWin::CChatWin() : CWidgetWindow(kId, "data\\ChatWin.slr", 0, 448, 0, 629, kLines)
{
    m_state = kOpen;
    m_pos = m_openPos;
}

// Example: HP 30 of a 120 maximum on a 54-pixel gauge gives 30*54/120 = 13. Zero or negative
// values still show 1 pixel. The 64-bit product keeps large values from overflowing.
int32_t CChatWin::GaugeWidth(int64_t value, int64_t divisor, int32_t max)
{
    if (divisor <= 0)
        return max;
    return static_cast<int32_t>(std::clamp<int64_t>(value * max / divisor, 1, max));
}

void CChatWin::GaugeWidths(int32_t (&out)[kGauges])
{
    // With no record, every gauge shows its 1-pixel minimum.
    const CharacterRecord* rec = g_playerInfo.GetMyRecord();
    if (!rec) {
        std::fill(std::begin(out), std::end(out), 1);
        return;
    }
    // Computed once and used twice: as the divisor of the experience gauge and as the value of the
    // last gauge.
    const int64_t nextExp = CalcNextRemainExp(*rec);
    out[0] = GaugeWidth(rec->I32(CharacterRecord::kLevel), kLevelScale, kLevelGaugeWidth);
    out[1] = GaugeWidth(rec->I32(CharacterRecord::kHp), CalcMaxHp(*rec), kGaugeWidth);
    out[2] = GaugeWidth(rec->I32(CharacterRecord::kMp), CalcMaxMp(*rec), kGaugeWidth);
    out[3] = GaugeWidth(rec->I32(CharacterRecord::kExperience), nextExp, kGaugeWidth);
    out[4] = GaugeWidth(GetGameMonth(*rec), kMonths, kGaugeWidth);
    out[5] = GaugeWidth(CalcAttack(*rec), kStatScale, kGaugeWidth);
    out[6] = GaugeWidth(CalcDefence(*rec), kStatScale, kGaugeWidth);
    out[7] = GaugeWidth(nextExp, kRemainExpScale, kGaugeWidth);
}

// The fills go straight onto the screen each frame, not onto the sprite. The number is centred at
// 6 pixels a character: "123" starts at 722+27-9 = 740.
void CChatWin::DrawGauges(uint8_t* surface)
{
    int32_t widths[kGauges];
    GaugeWidths(widths);
    const BlitTarget target = ScreenTarget(surface);
    for (int i = 0; i < kGauges; ++i)
        ScreenFillRect(target, kGaugeAt[i].x, kGaugeAt[i].y, widths[i], kGaugeHeight, kGaugeAt[i].colour);
    CTextLayer* text = g_pTextLayer;
    const CharacterRecord* rec = g_playerInfo.GetMyRecord();
    if (!text || !rec)
        return;
    char number[16];
    std::snprintf(number, sizeof number, "%d", rec->I32(CharacterRecord::kRemain));
    const auto len = static_cast<int32_t>(std::strlen(number));
    text->SetTarget(surface, kScreenW, kScreenH);
    text->SetColor(0);
    text->SetColors(kNumberColour, 255);
    text->DrawText(kNumberX + 27 - len * 6 / 2, kNumberY - 2, number, 1);
}

// While m_gmChatIdle is 0 the timer is reset and then counts to 1, so nothing fades. Otherwise
// every 150th frame retires one more line, and once six are retired the clock stops.
void CChatWin::DrawOverlay()
{
    CDaradirUzedo* ui = g_layerHolder.GetLayer();
    if (!ui || ui->m_chatOverlayExpired >= kOverlayExpired)
        return;
    if (ui->m_gmChatIdle == 0)
        ui->m_chatOverlayTimer = 0;
    if (ui->m_chatOverlayTimer > kOverlayRestartAbove)
        ui->m_chatOverlayTimer = kOverlayRestart;
    ++ui->m_chatOverlayTimer;
    if (ui->m_chatOverlayTimer % kOverlayFadeFrames == 0)
        ++ui->m_chatOverlayExpired;
}

void CChatWin::Draw(uint8_t* surface)
{
    if (m_state == kClosed) {
        DrawOverlay();
        CDaradirUzedo* ui = g_layerHolder.GetLayer();
        CTextLayer* text = g_pTextLayer;
        if (ui && text && surface && ui->m_chatOverlayExpired < kOverlayExpired) {
            text->SetTarget(surface, kScreenW, kScreenH);
            const int32_t last = std::min<int32_t>(ui->m_chatOverlayShown - ui->m_chatOverlayExpired - 1, kLines - 1);
            for (int32_t i = 1; i <= last; ++i)
                DrawLine(text, 40, 28 + 16 * (5 - i - ui->m_chatOverlayExpired), m_lines[static_cast<size_t>(i)],
                         m_lineAttrs[static_cast<size_t>(i)]);
        }
        // A closed window still draws its body, after the overlay text.
        WindowDraw(surface);
        return;
    }
    WindowDraw(surface);
    // A picture that loaded is kept across openings; only a missing one is tried again.
    if (!m_extrasTried) {
        m_extrasTried = true;
        if (!m_panel.IsLoaded() && m_panel.Load("data\\ChatWin2.slr") == 0)
            m_panel.ResetRects();
        if (!m_cell.IsLoaded() && m_cell.Load("data\\interface_cell.slr") == 0)
            m_cell.ResetRects();
    }
    // Everything below draws on the screen, so a null surface stops here, after the load attempt.
    if (!surface)
        return;
    const BlitTarget target = ScreenTarget(surface);
    if (m_panel.IsLoaded())
        m_panel.Draw(0, 0, m_pos.y - kPanelRise, target);
    DrawGauges(surface);
    if (m_cell.IsLoaded())
        m_cell.Draw(0, kCellX, kCellY, target);
}

// Body hits count even when the window is closed. The panel and the cell count only while it is
// open, each tested in its own picture's coordinates.
int CChatWin::PictureHit(int32_t x, int32_t y) const
{
    if (BodyHit(x, y))
        return 1;
    if (m_state == kClosed)
        return 0;
    return m_panel.Covers(0, x, y - (m_pos.y - kPanelRise)) || m_cell.Covers(0, x - kCellX, y - kCellY);
}

// Clearing the flag on kOpening lets the next Draw try the missing pictures again.
void CChatWin::SetState(int32_t state)
{
    CWidgetWindow::SetState(state);
    if (state == kOpening)
        m_extrasTried = false;
}

void CChatWin::Refresh()
{
    if (m_state == kClosed || m_state == kClosing)
        return;
    LoadImageOnDemand();
    DrawHistory(m_sprite, m_cleanImage.get(), m_lines.get(), m_lineAttrs.get(), 1, kPanelLines, 21);
}

void CChatWin::GetInputPos(CPoint* out)
{
    if (out)
        *out = CPoint{kInputX, kInputY};
}

// Only the input line is cleared; the history stays.
void CChatWin::Clear()
{
    ClearInput();
}

// ---- the big chat window ---------------------------------------------------------

CBigChatWin::CBigChatWin(CWidgetWindow* chat)
    : CWidgetWindow(kId, "data\\BigChat.slr", 0, 0, 0, -448, 0), m_chat(chat)
{
    SetMaxLen(kLineMaxLen);
}

// kFirstLine 6 starts just past the five panel lines. The last line is capped at the store's count
// minus one, and drawing starts at y 30.
void CBigChatWin::Refresh()
{
    if (m_state == kClosed || m_state == kClosing || !m_chat)
        return;
    LoadImageOnDemand();
    DrawHistory(m_sprite, m_cleanImage.get(), m_chat->GetLines(), m_chat->GetLineAttrs(), kFirstLine,
                std::min(kLastLine, m_chat->GetLineCount() - 1), 30);
}

// The submit goes through the chat window, then both windows redraw so the new line shows in
// either.
void CBigChatWin::SubmitText()
{
    if (!m_chat)
        return;
    m_chat->SubmitText();
    m_chat->Refresh();
    Refresh();
}

void CBigChatWin::GetInputPos(CPoint* out)
{
    if (m_chat)
        m_chat->GetInputPos(out);
}

// Without a chat window these give null or 0.
char** CBigChatWin::GetLines() { return m_chat ? m_chat->GetLines() : nullptr; }
int32_t* CBigChatWin::GetLineAttrs() { return m_chat ? m_chat->GetLineAttrs() : nullptr; }
char* CBigChatWin::GetText() { return m_chat ? m_chat->GetText() : nullptr; }
int32_t CBigChatWin::GetMaxLen() { return m_chat ? m_chat->GetMaxLen() : 0; }

// Redraws only when the chat window took the message.
int CBigChatWin::OnChatMessage(const uint8_t* record, size_t size)
{
    if (!m_chat)
        return 0;
    const int taken = m_chat->OnChatMessage(record, size);
    if (taken)
        Refresh();
    return taken;
}
