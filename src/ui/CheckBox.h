// A button with a tick mark left of it; the mark is part of the control. The
// tick flips when a release over either posts the command.
#pragma once
#include "ui/ButtonWidget.h"

class CCheckBox : public CButtonWidget {
public:
    static constexpr const char* kMarkFile = "data\\CheckBox.slr";

    CCheckBox(int32_t id, const char* slrName, CWidget* owner, int32_t offsetX, int32_t offsetY, int32_t commandCode,
              int ticked);
    CCheckBox(int32_t id, const char* slrName, int32_t openX, int32_t openY, int32_t closedX, int32_t closedY,
              int32_t commandCode, int ticked);

    int OnLButtonUp(int32_t x, int32_t y) override;
    void Draw(uint8_t* surface) override;

    int IsTicked() const { return m_ticked; }
    void SetTicked(int ticked) { m_ticked = ticked; }

protected:
    bool HitsControl(int32_t x, int32_t y) const override;
    int CheckRelease(int32_t x, int32_t y);
    // Where the mark stands: left of the button, centred on its height.
    CPoint MarkPos() const;

    // Frame 0 unticked, frame 1 ticked.
    CSlrList m_mark;
    int32_t m_ticked;
};
