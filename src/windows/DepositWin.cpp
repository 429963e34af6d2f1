/*
 * Builds the money-transfer form and its children, whose button and slider ids the command
 * dispatcher acts on: 126 sends, 127 cancels, 128 and 129 step the amount, and 131 sets it from
 * the slider's share in g_transferPercent. While the form is open, each draw first lets a typed
 * amount move the slider.
 */
#include "windows/DepositWin.h"

#include "app/CommandRing.h"
#include "ui/ButtonWidget.h"
#include "ui/NumberBox.h"
#include "ui/SliderWidget.h"
#include "windows/DispatchCommands.h"

namespace {
constexpr int32_t kRepeat = CButtonWidget::kRepeatFrames;
constexpr int32_t kCancel = 127;
}  // namespace

CDepositWin::CDepositWin() : CWidgetWindow(kId, "data\\Deposit.slr", 233, 93, -328, 93, 0)
{
    AddChild(new CButtonWidget(0, "data\\okg1.slr", this, 52, 191, 126, kRepeat));
    AddChild(new CButtonWidget(0, "data\\cancelg1.slr", this, 187, 191, kCancel, kRepeat));
    AddChild(new CNumberBox(kRecipientBox, this, 152, 53, 0, 0, 115, 20, kDigits));
    AddChild(new CNumberBox(kAmountBox, this, 151, 105, 0, 0, 115, 21, kDigits));
    AddChild(new CButtonWidget(0, "data\\rightarrow.slr", this, 271, 104, 128, kRepeat));
    AddChild(new CButtonWidget(0, "data\\leftarrow.slr", this, 125, 104, 129, kRepeat));
    m_slider = new CSliderWidget(kSliderId, "data\\bars.slr", kSliderX, kSliderY, kSliderX, -10, kTrackLeft, kTrackTop,
                                 kTrackRight, kTrackBottom, &g_transferPercent, 131, 1);
    AddChild(m_slider);
}

void CDepositWin::Refresh()
{
    if (m_state != kClosed && m_state != kClosing)
        CWidgetWindow::Refresh();
}

void CDepositWin::Draw(uint8_t* surface)
{
    // Syncs the typed amount into g_transferPercent before drawing, so the knob is drawn at the
    // new share in this frame.
    if (m_state == kOpen)
        FollowTypedTransferAmount();
    CWidgetWindow::Draw(surface);
}

int32_t CDepositWin::OnEscape()
{
    // Escape queues the Cancel button's command, so the next dispatch clears the boxes and hands
    // the focus back.
    g_commandRing.Push(kCancel);
    return kId;
}
