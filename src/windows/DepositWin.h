// The money-transfer form (97): the recipient (box 95), the amount (box
// 96), arrows that change the amount by 1000 (128, 129), a slider that sets
// it as a share of the player's money (131), OK (126) and Cancel (127). The
// slider's knob stands at the share the amount is, typed or set.
#pragma once
#include <cstdint>

#include "ui/WidgetWindow.h"

class CSliderWidget;

class CDepositWin : public CWidgetWindow {
public:
    static constexpr int32_t kId = 97;
    static constexpr int32_t kRecipientBox = 95;
    static constexpr int32_t kAmountBox = 96;
    static constexpr int32_t kSliderId = 100;
    static constexpr int32_t kDigits = 11;
    // The share slider's place on the screen and its track, relative to it.
    static constexpr int32_t kSliderX = 386;
    static constexpr int32_t kSliderY = 234;
    static constexpr int32_t kTrackLeft = 3;
    static constexpr int32_t kTrackTop = 1;
    static constexpr int32_t kTrackRight = 108;
    static constexpr int32_t kTrackBottom = 10;

    CDepositWin();

    void Refresh() override;
    void Draw(uint8_t* surface) override;
    int32_t OnEscape() override;
    int OnChatMessage(const uint8_t*, size_t) override { return 0; }

    CSliderWidget* GetSlider() const { return m_slider; }

private:
    CSliderWidget* m_slider;
};
