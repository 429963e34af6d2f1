/*
 * Routes the one global text layer's edit line to a single holder: a widget, or a field of a
 * CIntroLayer. Taking the focus copies the holder's text into the layer's edit buffer and resets
 * its input state. The Begin calls then read the holder's input position into m_x and m_y, which
 * both paths share, and start the line there. The Draw calls, made per frame, set the layer's
 * target and colours, start the line if it is inactive, and draw it plain or masked.
 */
#include "ui/InputFocus.h"

#include "core/Blit.h"
#include "core/TextLayer.h"
#include "intro/IntroLayer.h"
#include "ui/Widget.h"

// The one shared focus record; Reset puts it back to a default-constructed state.
CInputFocus g_inputFocus;

namespace {

// Target, style and colours of every edit line: colour 60, no background.
void PrepareEditLine(CTextLayer* text, uint8_t* surface)
{
    text->SetTarget(surface, kScreenWidth, kScreenHeight);
    text->SetColor(0);
    text->SetColors(60, 255);
}

}  // namespace

CWidget* CInputFocus::SetFocusWidget(CWidget* w)
{
    // Only a non-null widget that accepts input and does not already hold the focus takes it. Any
    // other call leaves the focus, the edit buffer and the input state as they were, and returns
    // the current holder.
    if (w && w != m_focusWidget && w->IsInputEnabled()) {
        m_focusWidget = w;
        if (CTextLayer* text = g_pTextLayer) {
            text->SetInputText(w->GetText(), CTextLayer::kEditBufferSize);
            text->ResetInputState();
        }
    }
    return m_focusWidget;
}

void CInputFocus::SetHomeWidget(CWidget* w)
{
    m_homeWidget = w;
    SetFocusWidget(w);
}

void CInputFocus::RestoreFocus()
{
    if (!m_homeWidget)
        return;
    // When the home widget already holds the focus, SetFocusWidget changes nothing, but the line
    // is still begun again at its position.
    SetFocusWidget(m_homeWidget);
    BeginWidgetInput();
}

void CInputFocus::BeginWidgetInput()
{
    if (!m_focusWidget)
        return;
    CPoint p;
    // The position is cached in m_x and m_y; DrawWidgetInput compares against them to notice a
    // widget that moved.
    m_focusWidget->GetInputPos(&p);
    m_x = p.x;
    m_y = p.y;
    if (CTextLayer* text = g_pTextLayer)
        text->BeginInputWithText(m_x, m_y, m_focusWidget->GetMaxLen());
}

void CInputFocus::SubmitFocused()
{
    if (!m_focusWidget)
        return;
    m_focusWidget->SubmitText();
    m_focusWidget->Refresh();
}

void CInputFocus::DrawWidgetInput(uint8_t* surface)
{
    CTextLayer* text = g_pTextLayer;
    if (!m_focusWidget || !text || !surface)
        return;
    // The line is drawn on its owner's input only: a widget given the focus
    // without it, or one that moved, takes the line there, once no syllable
    // is being composed (starting the line again would cut it).
    CPoint at;
    m_focusWidget->GetInputPos(&at);
    if ((at.x != m_x || at.y != m_y) && text->GetComposeState() == 0)
        BeginWidgetInput();
    PrepareEditLine(text, surface);
    if (!text->IsInputActive())
        text->BeginInput(m_x, m_y, m_focusWidget->GetMaxLen());
    text->EndInputFocus();
    text->DrawEditLine();
}

CIntroLayer* CInputFocus::SetFocusField(CIntroLayer* owner)
{
    // A null owner clears the field; only a change of owner reloads the buffer.
    if (owner != m_focusField) {
        m_focusField = owner;
        CTextLayer* text = g_pTextLayer;
        if (owner && text) {
            text->SetInputText(owner->GetInputBuffer(), CTextLayer::kEditBufferSize);
            text->ResetInputState();
        }
    }
    return m_focusField;
}

void CInputFocus::BeginFieldInput()
{
    CTextLayer* text = g_pTextLayer;
    if (!m_focusField || !text)
        return;
    int x = 0, y = 0;
    m_focusField->GetInputPos(x, y);
    m_x = x;
    m_y = y;
    // A field's line is started at once, on the buffer the form emptied.
    if (text->IsInputActive())
        text->BeginInputWithText(m_x, m_y, m_focusField->GetInputMaxLen());
    else
        text->BeginInput(m_x, m_y, m_focusField->GetInputMaxLen());
}

void CInputFocus::DrawField(uint8_t* surface, bool masked)
{
    CTextLayer* text = g_pTextLayer;
    if (!m_focusField || !text || !surface)
        return;
    PrepareEditLine(text, surface);
    // Unlike the widget path, the position is read fresh here, and m_x and m_y are left unchanged.
    if (!text->IsInputActive()) {
        int x = 0, y = 0;
        m_focusField->GetInputPos(x, y);
        text->BeginInput(x, y, m_focusField->GetInputMaxLen());
    }
    text->EndInputFocus();
    if (masked)
        text->DrawPasswordLine();
    else
        text->DrawEditLine();
}

void CInputFocus::DrawFieldInput(uint8_t* surface)
{
    DrawField(surface, false);
}

void CInputFocus::DrawFieldPassword(uint8_t* surface)
{
    DrawField(surface, true);
}

// Every member returns to its default, dropping the widget, home and field without touching the
// text layer.
void CInputFocus::Reset()
{
    *this = CInputFocus{};
}
