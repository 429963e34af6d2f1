/*
 * A profile window for the character whose id is in g_profileRecord.charId. It shows name,
 * portrait, year and text fields, four record counters, an editable text box and a chat input
 * line. While the window is not closed, Draw compares Shown() with the values last drawn and calls
 * Refresh to repaint when they differ. On closing the player's own profile, the box text is sent
 * to the colony service, copied into the record and saved. Whispers from or addressed to the shown
 * name reach the edit widget. Typed lines go out as chat prefixed with "!" and the name.
 */
#include "social/ProfileWin.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/CommandRing.h"
#include "colony/ColonyService.h"
#include "core/Blit.h"
#include "core/HanCodeConv.h"
#include "core/TextLayer.h"
#include "social/ChatRecord.h"
#include "social/FaceButtonBase.h"
#include "social/ProfileList.h"
#include "ui/ButtonWidget.h"
#include "ui/TextCut.h"
#include "windows/PlayerInfo.h"
#include "windows/ProfileRecord.h"
#include "world/Character.h"
#include "world/CharacterRecord.h"
#include "world/ObjLayer.h"

namespace {

// One action button: widget id, sprite file, x offset on the window, and the command pushed when
// it is clicked.
struct SButton {
    int32_t id;
    const char* sprite;
    int32_t x, command;
};
constexpr int32_t kButtonY = 135;
// Five buttons on the row kButtonY, 70 pixels apart from x=20 to x=300.
constexpr SButton kButtons[] = {{31, "InviteBtn.slr", 20, 26},
                                {33, "joinBtn.slr", 90, 28},
                                {30, "chllngBtn.slr", 160, 25},
                                {32, "accptBtn.slr", 230, 27},
                                {106, "exchngBtn.slr", 300, 143}};
constexpr int32_t kMaxLen = 45;
constexpr int32_t kToggleCommand = 12;
constexpr uint8_t kTextColour = 60;
constexpr int32_t kLineX = 25, kLineTop = 185, kLinePitch = 14, kPanelLines = 5;
constexpr int32_t kInputDx = 25, kInputDy = 280;

}  // namespace

CProfileWin::CProfileWin() : CEditWidget(kId, "data\\ProfileWin.slr", 200, 93, -400, 93, 6, 0)
{
    m_clearXBit = false;
    for (const SButton& b : kButtons)
        AddChild(new CButtonWidget(b.id, b.sprite, this, b.x, kButtonY, b.command, CButtonWidget::kRepeatFrames));
    AddChild(new CFaceButtonBase(kPortraitId, this, 22, 25, nullptr));
    m_textBox = new CProfileList(kTextBoxId, this, 125, 107, 0, 0, 170, 15);
    AddChild(m_textBox);
    SetInputRect(CRect{25, 270, 300, 300});
    SetMaxLen(kMaxLen);
    SetProfileTextView(this);
}

CProfileWin::~CProfileWin()
{
    // The view is cleared only while it still points at this window, so a window registered later
    // stays registered.
    if (&ProfileTextView() == this)
        SetProfileTextView(nullptr);
}

bool CProfileWin::ShowsMe()
{
    return g_profileRecord.charId == g_playerInfo.GetCharId();
}

// The player's own record comes from player info. Another character's record comes from the object
// layer. The result is null when there is no layer or the character is not found there.
const CharacterRecord* CProfileWin::ShownRecord()
{
    if (ShowsMe())
        return g_playerInfo.GetMyRecord();
    CObjLayer* layer = GetObjLayer();
    CCharacter* c = layer ? layer->FindCharacterById(static_cast<int>(g_profileRecord.charId)) : nullptr;
    return c ? &c->GetCharRecord() : nullptr;
}

std::array<int32_t, 5> CProfileWin::Shown() const
{
    const CharacterRecord* rec = ShownRecord();
    // A character not found still gives its id, with the counters at zero. For example,
    // {7,0,0,0,0} differs from the last drawn values and triggers one Refresh.
    if (!rec)
        return {static_cast<int32_t>(g_profileRecord.charId), 0, 0, 0, 0};
    return {static_cast<int32_t>(g_profileRecord.charId), rec->I16(CharacterRecord::kKills),
            rec->I16(CharacterRecord::kProfileValue), rec->I16(CharacterRecord::kBattleLogouts),
            rec->I16(CharacterRecord::kFame)};
}

void CProfileWin::SetState(int32_t state)
{
    CEditWidget::SetState(state);
    if (m_state == kOpening) {
        // My own lines to edit; nothing of mine under another's name.
        m_textBox->SetText(ShowsMe() ? g_profileRecord.lines[0] : "");
        m_facesTried = false;
    }
    // Only closing the player's own profile saves; another player's text is never sent.
    if (m_state != kClosing || !ShowsMe())
        return;
    char text[kSentText] = {};
    // The box text is cut to the sent size first, and the record gets that same cut text, so the
    // saved line matches what was sent.
    CopyTextCut(text, sizeof text, m_textBox->GetText());
    Colony().SendProfileText(text);
    CopyTextCut(g_profileRecord.lines[0], ProfileRecord::kLineSize, text);
    g_profileRecord.SaveProfile();
}

void CProfileWin::Draw(uint8_t* surface)
{
    // The face image is tried once per opening, set before loading so a failure is not retried
    // every frame.
    if (m_state != kClosed && !m_facesTried) {
        m_facesTried = true;
        if (!m_faces.IsLoaded())
            m_faces.Load("data\\Face.slr");
    }
    if (m_state != kClosed && Shown() != m_drawn)
        Refresh();
    // The text box writes on the screen, not on the picture Refresh (or a
    // window drawn before) left the text layer writing on.
    CTextLayer* text = surface ? g_pTextLayer : nullptr;
    if (text)
        text->SetTarget(surface, kScreenWidth, kScreenHeight);
    WindowDraw(surface);
    if (m_state == kClosed || !surface)
        return;
    // The portrait index is doubled to pick the face frame: portrait 3 draws frame 6, provided
    // IsFace accepts it and the image has that frame.
    const int32_t face = 2 * static_cast<int32_t>(g_profileRecord.portrait);
    if (CFaceButtonBase::IsFace(face) && face < m_faces.GetFrameCount())
        m_faces.Draw(face, m_pos.x + 24, m_pos.y + 25, ScreenTarget(surface));
    if (text) {
        text->SetColor(0);
        text->SetColors(kTextColour, 255);
        // The buffer is one byte longer and zero-filled, because the record's name field may fill
        // all kNameSize bytes with no terminator.
        char name[ProfileRecord::kNameSize + 1] = {};
        std::memcpy(name, g_profileRecord.name, ProfileRecord::kNameSize);
        DrawTextCentered(m_pos.x + 60, m_pos.y + 113, name, 1);
    }
}

void CProfileWin::Refresh()
{
    if (m_state != kOpening && m_state != kOpen)
        return;
    // The values are stored before the text layer check, so a missing text layer does not make
    // Draw call Refresh again every frame.
    m_drawn = Shown();
    CTextLayer* text = RestorePicture();
    if (!text)
        return;
    CEditWidget::Refresh();
    text->SetColors(kTextColour, 255);
    for (int32_t i = 1; i <= kPanelLines && i < m_lineCount; ++i)
        text->DrawText(kLineX, kLineTop + (kPanelLines - i) * kLinePitch, m_lines[static_cast<size_t>(i)], 0);
    char year[ProfileRecord::kYearSize + 1] = {};
    std::memcpy(year, g_profileRecord.year, ProfileRecord::kYearSize);
    char second[ProfileRecord::kTextSize + 1] = {};
    std::memcpy(second, g_profileRecord.text, ProfileRecord::kTextSize);
    DrawTextCentered(130, 47, year, 1);
    DrawTextCentered(255, 47, second, 1);
    char line[64];
    // m_drawn holds the id at 0, then the kill, profile value and battle logout counters at 1..3,
    // and fame at 4.
    std::snprintf(line, sizeof line, "Death Match : %d/%d/%d", m_drawn[1], m_drawn[2], m_drawn[3]);
    text->DrawText(125, 77, line, 0);
    std::snprintf(line, sizeof line, "MCP : %d", m_drawn[4]);
    text->DrawText(125, 92, line, 0);
}

void CProfileWin::SubmitText()
{
    if (const char* typed = TypedChatLine()) {
        char name[ProfileRecord::kNameSize + 1] = {};
        std::memcpy(name, g_profileRecord.name, ProfileRecord::kNameSize);
        // The converted name gets twice the room of the source.
        char nameJ[2 * sizeof name] = {};
        CHanCodeConv::CP949ToJohab(name, nameJ);
        char line[kInputSize + 1];
        // The line is sent as "!name text", cut to the input size.
        FormatTextCutF(line, sizeof line, "!%s %s", nameJ, typed);
        SendChat(line);
    }
    // The input is cleared whether or not a line was typed.
    ClearInput();
}

int CProfileWin::OnChatMessage(const uint8_t* record, size_t size)
{
    const SChatRecord chat(record, size);
    // Returns 0 so others may take the message, unless this window is open and it is a whisper. A
    // whisper with empty text is consumed with 1.
    if (m_state != kOpen || !chat.ok || chat.mode != SChatRecord::kModeWhisper)
        return 0;
    if (chat.TextEmpty())
        return 1;
    char name[ProfileRecord::kNameSize + 1] = {};
    std::memcpy(name, g_profileRecord.name, ProfileRecord::kNameSize);
    // An empty shown name matches no one. Otherwise the sender must be that name, or the text must
    // start with it.
    if (!name[0] || (std::strcmp(chat.name, name) != 0 && !chat.FirstWordIs(name)))
        return 0;
    return CEditWidget::OnChatMessage(record, size);
}

void CProfileWin::GetInputPos(CPoint* out)
{
    if (out)
        *out = CPoint{m_pos.x + kInputDx, m_pos.y + kInputDy};
}

int32_t CProfileWin::OnEscape()
{
    // Escape pushes the toggle command 12 and reports this window's id.
    g_commandRing.Push(kToggleCommand);
    return m_id;
}

void CProfileWin::SetProfileText(const char* text)
{
    // Null is treated as empty text.
    m_textBox->SetText(text ? text : "");
}
