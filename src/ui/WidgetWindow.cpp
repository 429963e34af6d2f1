/*
 * Gives every in-game window a picture that is loaded lazily, a rotating table of text lines, and
 * a one-line text entry. While the window is drawn open, the picture is loaded on demand and a
 * pristine copy is kept. Once it is closed, a countdown runs and the picture is freed when it
 * reaches zero. Received chat records are parsed into one Johab line with a colour, and sometimes
 * a balloon, and AddTextLine wraps that line into the table. Typed input goes to the slash-command
 * parser first and is sent as chat only when the parser does not take it.
 */
#include "ui/WidgetWindow.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/CommandRing.h"
#include "app/FrameClock.h"
#include "core/BiString.h"
#include "core/ByteReader.h"
#include "core/HanCodeConv.h"
#include "core/TextLayer.h"
#include "ui/InputFocus.h"
#include "ui/TextCut.h"
#include "effects/EffectsService.h"
#include "social/SocialService.h"
#include "windows/DaradirUzedo.h"
#include "windows/PlayerInfo.h"
#include "windows/UiService.h"

namespace {

constexpr int32_t kChatWindow = 2;

// Chat colours and the texts of the lines built from received chat.
constexpr int32_t kColourShout = 224;
constexpr int32_t kColourNotice = 185;
constexpr int32_t kColourServer = 198;
constexpr int32_t kColourChat = 69;
constexpr int32_t kColourWhisper = 222;

enum : uint8_t { kModeChat = 0, kModeWhisper = 1, kModeShout = 2, kModeNotice = 3 };
constexpr uint8_t kModeAbsent = 'e';
constexpr uint8_t kModeRefused = 'f';
constexpr uint8_t kModeInBattle = 'n';

const CBiString kServerPrefix("서버 메시지 : \0Server Message : ");
const CBiString kAbsentText("%s님은 접속하고 있지 않습니다.\0%s is not in the game");
const CBiString kRefusedText("%s님의 귓속말을 거부하였습니다.\0%s's whisper was refused");
const CBiString kToText("%s님에게로 : \0To %s : ");
const CBiString kFromText("%s님에게서 : \0From %s : ");
const CBiString kInBattleText("%s님은 전투중 입니다.\0%s is Battle mode");

// A line being built, cut at 255 bytes on a character boundary.
class CLineBuilder {
public:
    // The room is counted up to the last byte, which stays the terminator. CopyTextCut gets room +
    // 1 as its buffer size, and its returned count advances m_length, so once 255 bytes are held
    // any further append adds nothing.
    void Append(const char* text)
    {
        const size_t room = sizeof m_text - 1 - m_length;
        m_length += CopyTextCut(m_text + m_length, room + 1, text);
    }
    // The game's own texts are CP949; the line is Johab, as the names and
    // the typed texts in it are.
    void AppendOwn(const char* cp949)
    {
        char piece[CWidgetWindow::kLineSize + 1];
        // The text is cut into a line-sized copy and converted in place, so the caller's string is
        // never written to.
        CopyTextCut(piece, sizeof piece, cp949);
        Append(CHanCodeConv::CP949ToJohab(piece, piece));
    }
    void AppendOwnF(const char* cp949Format, const char* johabArg)
    {
        char format[CWidgetWindow::kLineSize + 1];
        CopyTextCut(format, sizeof format, cp949Format);
        // Only the format is converted, because the argument is already Johab and would otherwise
        // be converted twice.
        CHanCodeConv::CP949ToJohab(format, format);
        char piece[CWidgetWindow::kLineSize + 1];
        FormatTextCutF(piece, sizeof piece, format, johabArg);
        Append(piece);
    }
    const char* Text() const { return m_text; }

private:
    char m_text[CWidgetWindow::kLineSize + 1] = {};
    size_t m_length = 0;
};

}  // namespace

CWidgetWindow::CWidgetWindow(int32_t id, const char* slrName, int32_t openX, int32_t openY, int32_t closedX,
                             int32_t closedY, int32_t lineCount)
    : CWidgetContainer(id, nullptr, openX, openY, closedX, closedY), m_slrName(slrName)
{
    // With a line count of 0 the tables stay null and maxLen stays 0. AddTextLine then returns at
    // once, and TypedChatLine cuts any input down to nothing.
    if (lineCount > 0) {
        m_lineCount = lineCount;
        const size_t n = static_cast<size_t>(lineCount);
        // All the lines share one block of lineCount × 255 bytes, and m_lines points into it, so
        // StoreLine rotates pointers rather than text.
        m_lineText = std::make_unique<char[]>(n * kLineSize);
        m_lines = std::make_unique<char*[]>(n);
        m_lineAttrs = std::make_unique<int32_t[]>(n);
        for (size_t i = 0; i < n; ++i)
            m_lines[i] = m_lineText.get() + i * kLineSize;
        m_maxLen = kLineMaxLen;
    }
}

CWidgetWindow::~CWidgetWindow()
{
    // The focus never points at a window that is gone.
    if (g_inputFocus.GetHomeWidget() == this)
        g_inputFocus.SetHomeWidget(nullptr);
    if (g_inputFocus.GetFocusWidget() == this)
        g_inputFocus.ClearFocus();
}

void CWidgetWindow::Toggle()
{
    ContainerToggle();
    // On closing, focus is handed back, except for a GM while the chat window is closed.
    if (m_state == kClosed || m_state == kClosing) {
        if (!g_gmFlag || Ui().IsWindowOpen(kChatWindow))
            g_inputFocus.RestoreFocus();
    }
}

void CWidgetWindow::SetState(int32_t state)
{
    ContainerSetState(state);
    // Opening clears the missing-image mark so that LoadImageOnDemand tries the file again.
    if (state == kOpening)
        m_imageMissing = false;
}

int CWidgetWindow::BodyHit(int32_t x, int32_t y) const
{
    return m_sprite.Covers(0, x - m_pos.x, y - m_pos.y);
}

int CWidgetWindow::OnLButtonDown(int32_t x, int32_t y)
{
    // The offsets are widened to 64 bits so the subtraction cannot overflow. The rectangle's edges
    // count as inside.
    const int64_t dx = int64_t{x} - m_pos.x, dy = int64_t{y} - m_pos.y;
    if (m_inputRect.left <= dx && dx <= m_inputRect.right && m_inputRect.top <= dy && dy <= m_inputRect.bottom) {
        // A press in the input area takes the focus and returns before any child sees it.
        g_inputFocus.SetFocusWidget(this);
        g_inputFocus.BeginWidgetInput();
        g_commandRing.Push(0);
        return 1;
    }
    if (CWidgetContainer::OnLButtonDown(x, y))
        return 1;
    // A press on the window's own picture counts as handled even when no child took it, so it
    // stops here.
    return PictureHit(x, y);
}

int CWidgetWindow::OnRButtonDown(int32_t x, int32_t y)
{
    return CWidgetContainer::OnRButtonDown(x, y);
}

int CWidgetWindow::OnMouseMove(int32_t x, int32_t y)
{
    return CWidgetContainer::OnMouseMove(x, y) ? 1 : PictureHit(x, y);
}

int CWidgetWindow::OnRButtonUp(int32_t x, int32_t y)
{
    return CWidgetContainer::OnRButtonUp(x, y) ? 1 : PictureHit(x, y);
}

int CWidgetWindow::OnLButtonUp(int32_t x, int32_t y)
{
    return CWidgetContainer::OnLButtonUp(x, y) ? 1 : PictureHit(x, y);
}

void CWidgetWindow::WindowDraw(uint8_t* surface)
{
    if (m_state == kClosed) {
        // A closed window draws nothing, and each call only advances the unload countdown.
        ScheduleImageUnload();
        return;
    }
    if (m_slrName)
        LoadImageOnDemand();
    else
        m_cleanImage.reset();
    ContainerDraw(surface);
    // The line is auto-submitted when it nears maxLen. For example, with maxLen 80 it goes at 78
    // bytes. With maxLen 0 the test holds every frame, and SubmitText returns at once on an empty
    // input.
    if (m_inputEnabled && static_cast<int64_t>(strnlen(m_input.data(), m_input.size())) >= int64_t{m_maxLen} - 2)
        SubmitText();
    // Every open frame restarts the countdown, so the picture is freed only kUnloadFrames closed
    // frames after the last open one.
    m_unloadCountdown = kUnloadFrames;
}

void CWidgetWindow::Draw(uint8_t* surface)
{
    WindowDraw(surface);
}

void CWidgetWindow::SubmitText()
{
    if (m_input[0] == '\0')
        return;
    if (const char* line = TypedChatLine())
        SendChat(line);
    // The input is cleared even when the parser took the line.
    ClearInput();
}

const char* CWidgetWindow::TypedChatLine()
{
    // The input is cut at maxLen clamped to 0..254. For example, maxLen 80 terminates it at index
    // 80, and maxLen 0 leaves it empty, so the method returns null.
    m_input[static_cast<size_t>(std::clamp<int32_t>(m_maxLen, 0, kInputSize - 1))] = '\0';
    // A nonzero ParseCommand result means the parser handled the line as a command, so it is not
    // sent.
    if (m_input[0] == '\0' || Social().ParseCommand(m_input.data()) != 0)
        return nullptr;
    return m_input.data();
}

void CWidgetWindow::ClearInput()
{
    m_input.fill(0);
    if (CTextLayer* text = g_pTextLayer) {
        // The text layer gets the emptied buffer and its size, so its edit line matches m_input.
        text->SetInputText(m_input.data(), kInputSize);
        text->ClearInput();
    }
}

void CWidgetWindow::SendChat(const char* text)
{
    Social().SendChat(text);
}

void CWidgetWindow::StoreLine(const char* text, size_t n, int32_t attr)
{
    char* entry0 = m_lines[0];
    std::memset(entry0, 0, kLineSize);
    // At most 254 bytes are copied, so the zeroed last byte stays a terminator.
    std::memcpy(entry0, text, std::min<size_t>(n, kLineSize - 1));
    // For example, with three entries [A,B,C] whose new text is in A, the shift gives [A,A,B], and
    // C then becomes entry 0 and is cleared: [C,A,B]. The new line is entry 1, and the old last
    // one is dropped.
    char* oldest = m_lines[static_cast<size_t>(m_lineCount - 1)];
    for (int32_t i = m_lineCount - 1; i >= 1; --i) {
        m_lines[static_cast<size_t>(i)] = m_lines[static_cast<size_t>(i - 1)];
        m_lineAttrs[static_cast<size_t>(i)] = m_lineAttrs[static_cast<size_t>(i - 1)];
    }
    m_lines[0] = oldest;
    std::memset(oldest, 0, kLineSize);
    if (m_lineCount >= 2)
        m_lineAttrs[1] = attr;
    // The chat overlay shows the new line: alone when older ones had faded.
    if (CDaradirUzedo* ui = g_layerHolder.GetLayer()) {
        // After the overlay has expired, it starts again at 2. Otherwise it grows by one up to 6,
        // and both timers restart.
        if (ui->m_chatOverlayExpired > 0)
            ui->m_chatOverlayShown = 2;
        else if (ui->m_chatOverlayShown < 6)
            ++ui->m_chatOverlayShown;
        ui->m_chatOverlayExpired = 0;
        ui->m_chatOverlayTimer = 0;
    }
}

void CWidgetWindow::AddTextLine(const char* text, int32_t attr)
{
    if (!m_lines || !text)
        return;
    // A line never holds more than its 254 bytes.
    const size_t maxLen = static_cast<size_t>(std::clamp<int32_t>(m_maxLen, 1, kLineSize - 1));
    // For example, with maxLen 80 and a 200-byte text of one-byte characters, the cut is 77,
    // giving pieces of 77, 77 and then 46 bytes. A character that would end past the cut still
    // goes whole into the piece.
    const size_t cut = maxLen > 3 ? maxLen - 3 : 1;
    size_t len = std::strlen(text);
    // A text that was never split is stored even when empty. A split text stores no empty tail.
    const bool split = len > maxLen;
    while (len > maxLen) {
        // Whole characters up to at least maxLen - 3 bytes, at least one.
        size_t n = 0;
        do
            n += CharWidth(text + n);
        while (n < cut);
        StoreLine(text, n, attr);
        text += n;
        len -= n;
    }
    // Pieces wider than a tiny maxLen can use the text up.
    if (len > 0 || !split)
        StoreLine(text, len, attr);
}

int CWidgetWindow::OnChatMessage(const uint8_t* record, size_t size)
{
    // A null record is read as empty, and the reader's Ok reports a field that ran past the end.
    CByteReader r(record, record ? size : 0);
    const uint16_t senderId = r.U16();
    char name[kChatNameSize + 1] = {};
    r.Bytes(name, kChatNameSize);
    const uint8_t mode = r.U8();
    const uint16_t stated = r.U16();
    // The stated length may run past the packet.
    const size_t length = std::min<size_t>(stated, r.Remaining());
    // A record too short for its header is dropped, yet still reported as handled.
    if (!r.Ok())
        return 1;
    // The text as far as the line could show it.
    char text[kLineSize + 1] = {};
    // At most 255 bytes of the text are kept, and the zeroed buffer keeps it terminated.
    r.Bytes(text, std::min(length, sizeof text - 1));

    char nameJ[kChatNameSize + 1];
    CHanCodeConv::CP949ToJohab(name, nameJ);
    // Whispers and battle notices begin with a name and a space; a text
    // without a space is all name.
    const char* space = std::strchr(text, ' ');
    const size_t leadLength = space ? static_cast<size_t>(space - text) : std::strlen(text);
    char lead[kLineSize + 1] = {};
    // The lead is never longer than the text, which is at most 255 bytes, so it fits.
    std::memcpy(lead, text, leadLength);
    CHanCodeConv::CP949ToJohab(lead, lead);
    const char* rest = space ? space + 1 : "";

    const bool fromMe = senderId == g_playerInfo.GetCharId();
    CLineBuilder line;
    // Sender 0 starts with the server prefix. Absent and refused add their text with the name, and
    // the other modes continue below after the prefix.
    if (senderId == 0) {
        line.AppendOwn(kServerPrefix.Get());
        if (mode == kModeAbsent)
            line.AppendOwnF(kAbsentText.Get(), nameJ);
        else if (mode == kModeRefused)
            line.AppendOwnF(kRefusedText.Get(), nameJ);
    }
    if (mode == kModeChat || mode == kModeShout || mode == kModeNotice) {
        line.Append("[");
        line.Append(nameJ);
        line.Append("] ");
        line.Append(text);
    } else if (mode == kModeWhisper) {
        // For a whisper the player sent, the lead is the recipient. A received whisper records the
        // sender's unconverted name, and the text after the first space follows either way.
        if (fromMe) {
            line.AppendOwnF(kToText.Get(), lead);
        } else {
            Social().SetLastWhisperer(name);
            line.AppendOwnF(kFromText.Get(), nameJ);
        }
        line.Append(rest);
    } else if (mode == kModeInBattle) {
        line.AppendOwnF(kInBattleText.Get(), lead);
    }

    // The first test that matches wins. For example, a received whisper gets the whisper colour
    // and no balloon, one the player sent gets the chat colour with a balloon, and a server absent
    // line gets the server colour.
    int32_t colour;
    bool balloon;
    if (mode == kModeShout) {
        colour = kColourShout, balloon = true;
    } else if (mode == kModeNotice) {
        colour = kColourNotice, balloon = false;
    } else if (mode == kModeInBattle) {
        colour = kColourServer, balloon = false;
    } else if (fromMe) {
        colour = kColourChat, balloon = true;
    } else if (senderId == 0) {
        colour = kColourServer, balloon = false;
    } else if (mode == kModeWhisper) {
        colour = kColourWhisper, balloon = false;
    } else {
        colour = kColourChat, balloon = true;
    }
    if (balloon)
        Effects().StartChatBalloon(senderId, line.Text(), colour);
    AddTextLine(line.Text(), colour);
    Refresh();
    return 1;
}

void CWidgetWindow::LoadImageOnDemand()
{
    // A picture already marked missing is not retried until SetState sees the window opening.
    if (m_sprite.IsLoaded() || m_imageMissing)
        return;
    m_sprite.Load(m_slrName);
    if (!m_sprite.IsLoaded()) {
        m_imageMissing = true;
        return;
    }
    m_sprite.Decode();
    m_sprite.ResetRects();
    // The copy is taken right after decoding, before any text is drawn, so RestorePicture can wipe
    // the picture back to it.
    m_cleanImage = std::make_unique<CSlrList>(m_sprite);
    m_unloadCountdown = kUnloadFrames;
}

CTextLayer* CWidgetWindow::RestorePicture()
{
    LoadImageOnDemand();
    CTextLayer* text = g_pTextLayer;
    if (!m_sprite.IsLoaded() || !m_cleanImage || !text)
        return nullptr;
    // Copying the pristine image over the sprite wipes whatever was drawn onto it before.
    m_sprite.CopyFrom(*m_cleanImage);
    m_sprite.SetAsTextTarget(0);
    return text;
}

void CWidgetWindow::ScheduleImageUnload()
{
    // Starting from 300, the sprite is freed on the 301st closed call. A window with no clean copy
    // frees nothing here.
    if (m_unloadCountdown >= 1) {
        --m_unloadCountdown;
    } else if (m_cleanImage) {
        m_sprite.Free();
        m_cleanImage.reset();
    }
}
