/*
 * Runs the bulletin and mailbox list windows. The constructor builds nine buttons from a table and
 * empties the page. Clicks pick the entry under the pointer. Each Draw first checks a pending
 * connect, then takes at most one reply record into the page and redraws the rows onto the
 * window's sprite. Page, search, read and erase requests go out as text lines on the window's own
 * socket, mail or board. m_selected holds an entry number, not a row, and -1 means nothing is
 * chosen; Refresh enables Read and Erase from it.
 */
#include "social/BoardListWin.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "app/CommandRing.h"
#include "app/FrameClock.h"
#include "core/BiString.h"
#include "core/Blit.h"
#include "core/TextLayer.h"
#include "net/MySocket.h"
#include "social/BoardList.h"
#include "social/ListStream.h"
#include "ui/ButtonWidget.h"
#include "ui/MessageRing.h"
#include "windows/PlayerInfo.h"

namespace {

const CBiString kNoBoardServer("게시판 서버에 연결할 수 없습니다.\0Cannot connect to the board server.");
const CBiString kNoMailServer("편지 서버에 연결할 수 없습니다.\0Cannot connect to the mail server.");

// Pushed on the command ring: read for a double-clicked entry, quit on Escape. These are the same
// values the Read and Quit rows of kButtons carry.
constexpr int32_t kCmdRead = 58;
constexpr int32_t kCmdQuit = 62;
// The tab hangs above the window.
constexpr int32_t kTabRise = 35;

// One button: its widget id, its picture, its position in the window, the command handed to the
// widget, and the Korean and English tooltip.
struct ButtonDef {
    int32_t id;
    const char* slr;
    int32_t x, y;
    int32_t command;
    const char* korean;
    const char* english;
};

// Indexes into kButtons. The constructor keeps the kRead, kErase and kWrite buttons by index, so
// this order must match the table's rows.
enum { kPrevPage, kNextPage, kQuit, kWrite, kRead, kSearch, kErase, kReload, kList, kButtonCount };

const ButtonDef kButtons[kButtonCount] = {
    {0, "MailDn.slr", 501, 385, 52, "앞장", "Previous"},
    {0, "MailUp.slr", 547, 385, 53, "다음장", "Next"},
    {0, "MailQuit.slr", 420, 370, 62, "끝내기", "Quit"},
    {CBoardListWin::kWriteButtonId, "MailWrite.slr", 360, 370, 59, "게시물쓰기", "Write"},
    {0, "MailRead.slr", 300, 370, 58, "게시물보기", "Read"},
    {0, "MailSearch.slr", 240, 370, 60, "게시물찾기", "Search"},
    {0, "MailErase.slr", 180, 370, 61, "게시물지우기", "Erase"},
    {0, "BullReLoad.slr", 120, 370, 57, "다시읽기", "Reload"},
    {0, "BullReList.slr", 60, 370, 56, "목록읽기", "List"},
};

}  // namespace

// The page is the shared list passed in, and it is cleared on construction, so the window starts
// with no rows.
CBoardListWin::CBoardListWin(int32_t id, const char* slrName, CBoardList* page, bool mail)
    : CWidgetWindow(id, slrName, 96, 76, 800, 76, 0), m_page(page), m_mail(mail)
{
    for (int i = 0; i < kButtonCount; ++i) {
        const ButtonDef& d = kButtons[i];
        auto* b = new CButtonWidget(d.id, d.slr, this, d.x, d.y, d.command, CButtonWidget::kRepeatFrames);
        b->SetTooltip(d.korean, d.english);
        AddChild(b);
        if (i == kRead)
            m_readButton = b;
        else if (i == kErase)
            m_eraseButton = b;
        else if (i == kWrite)
            m_writeButton = b;
    }
    m_page->Clear();
}

CBoardListWin::~CBoardListWin() = default;

// The bulletin window uses g_boardList and the board socket; the mail window uses g_mailList and
// the mail socket.
CBullWin::CBullWin() : CBoardListWin(kId, "BullWin.slr", &g_boardList, false) {}
CMailWin::CMailWin() : CBoardListWin(kId, "MailWin.slr", &g_mailList, true) {}

CMySocket* CBoardListWin::GetSocket() const { return m_mail ? GetMailSocket() : GetBoardSocket(); }

// Gives what SendCommand returns, or 0 with no socket. The length comes from strlen, so the
// terminating NUL is not sent.
int CBoardListWin::SendLine(const char* text) const
{
    CMySocket* socket = GetSocket();
    return socket ? socket->SendCommand(text, static_cast<int>(std::strlen(text))) : 0;
}

// Example: with m_pos.y 76 the rows start at 136, so y 179 gives dy 43 and row 2. The 64-bit
// arithmetic keeps extreme y from overflowing.
int32_t CBoardListWin::RowAt(int32_t y) const
{
    // Above the first row is the header band, not row 0.
    const int64_t dy = int64_t{y} - (int64_t{m_pos.y} + kRowTop);
    if (dy < 0)
        return -1;
    const int64_t row = dy / kRowPitch;
    return row < CBoardList::kRows ? static_cast<int32_t>(row) : -1;
}

// The tab is drawn kTabRise pixels above the window, so y is shifted by that rise before the test.
// A frame out of range counts as no hit.
int CBoardListWin::PictureHit(int32_t x, int32_t y) const
{
    return BodyHit(x, y) || (m_tab.IsLoaded() && m_tabFrame >= 0 && m_tabFrame < m_tab.GetFrameCount() &&
                             m_tab.Covers(m_tabFrame, x - m_pos.x, y - (m_pos.y - kTabRise)));
}

// A row with no entry, or with a negative number, leaves the current selection unchanged.
bool CBoardListWin::SelectAt(int32_t x, int32_t y)
{
    if (!BodyHit(x, y))
        return false;
    const CBoardList::Entry* e = m_page->GetEntry(RowAt(y));
    if (!e || e->number < 0)
        return false;
    m_selected = e->number;
    return true;
}

// Selects, redraws and queues the read command before the children see the click. If no child
// takes it, a click on the body still counts as handled.
int CBoardListWin::OnLButtonDblClk(int32_t x, int32_t y)
{
    if (SelectAt(x, y)) {
        Refresh();
        g_commandRing.Push(kCmdRead);
    }
    const int taken = CWidgetWindow::OnLButtonDblClk(x, y);
    return taken ? taken : BodyHit(x, y);
}

int CBoardListWin::OnLButtonDown(int32_t x, int32_t y)
{
    if (SelectAt(x, y))
        Refresh();
    return CWidgetWindow::OnLButtonDown(x, y);
}

// The connection check and the one reply record come before WindowDraw, so a row that arrives this
// frame shows this frame. Replies are taken only while the window is open or opening.
void CBoardListWin::Draw(uint8_t* surface)
{
    WatchConnection();
    if (IsOpenOrOpening() && OnReply())
        Refresh();
    WindowDraw(surface);
    if (m_state == kClosed)
        return;
    if (m_tab.IsLoaded() && surface && m_tabFrame >= 0 && m_tabFrame < m_tab.GetFrameCount())
        m_tab.Draw(m_tabFrame, m_pos.x, m_pos.y - kTabRise, ScreenTarget(surface));
}

// The tab loads only after the body picture has loaded, and only once. A failed load is retried on
// the next call.
void CBoardListWin::LoadImageOnDemand()
{
    CWidgetWindow::LoadImageOnDemand();
    // The tab comes with the window's image.
    if (m_sprite.IsLoaded() && !m_tab.IsLoaded() && m_tab.Load(kTabFile) == 0)
        m_tab.ResetRects();
}

// With no entry for i the output is an empty string, when there is room. Mail rows and board rows
// have different formats.
void CBoardListWin::FormatRow(int i, char* out, size_t size) const
{
    const CBoardList::Entry* e = m_page->GetEntry(i);
    if (!e) {
        if (out && size)
            out[0] = '\0';
        return;
    }
    if (m_mail)
        CBoardList::FormatMailRow(*e, out, size);
    else
        CBoardList::FormatBoardRow(*e, out, size);
}

// Button looks are updated even when nothing can be drawn. Erase is enabled for the player's own
// entry, whose stored name equals the character name, or when g_gmFlag is set. The sprite is reset
// from the clean image and every row is redrawn, the selected one in kSelectedColour.
void CBoardListWin::Refresh()
{
    LoadImageOnDemand();
    char myName[32] = {};
    g_playerInfo.GetCharName(myName, sizeof myName);
    const bool mine = m_selected >= 0 && std::strcmp(m_page->GetNameByNumber(m_selected), myName) == 0;
    if (m_readButton)
        m_readButton->SetLook(m_selected < 0 ? CButtonWidget::kLookDisabled : CButtonWidget::kLookNormal);
    if (m_eraseButton)
        m_eraseButton->SetLook(mine || g_gmFlag ? CButtonWidget::kLookNormal : CButtonWidget::kLookDisabled);
    CTextLayer* text = g_pTextLayer;
    if (!text || !m_sprite.IsLoaded() || !m_cleanImage)
        return;
    m_sprite.CopyFrom(*m_cleanImage);
    m_sprite.SetAsTextTarget(0);
    char row[CBoardList::kRowSize];
    for (int i = 0; i < CBoardList::kRows; ++i) {
        const CBoardList::Entry* e = m_page->GetEntry(i);
        FormatRow(i, row, sizeof row);
        const bool selected = e->number >= 0 && e->number == m_selected;
        text->SetColors(selected ? kSelectedColour : kRowColour, 255);
        text->DrawText(kRowTextX, kRowTextY + kRowPitch * i, row, 1);
    }
}

// Restarting the row count makes the replies overwrite the page from row 0; the old rows stay
// until they are overwritten.
void CBoardListWin::NextPage()
{
    SendLine("F\n");
    m_rowsReceived = 0;
}

void CBoardListWin::PrevPage()
{
    SendLine("B\n");
    m_rowsReceived = 0;
}

// Runs after any request that replaces the list. It empties the page and drops the selection, so
// Read is disabled until a new pick.
void CBoardListWin::OnListReply()
{
    m_page->Clear();
    m_selected = -1;
    m_rowsReceived = 0;
    Refresh();
}

// Mail logs in with a line built from the character name and ignores request. The board sends
// request, or an empty line when it is null. A connect that cannot start is reported at once; one
// that starts is followed by WatchConnection.
void CBoardListWin::OpenConnection(const char* request)
{
    bool started;
    if (m_mail) {
        char name[32] = {};
        g_playerInfo.GetCharName(name, sizeof name);
        started = OpenBoardConnection(GetMailSocket(), MailServerPort(), MailLoginLine(name));
    } else {
        started = OpenBoardConnection(GetBoardSocket(), BoardServerPort(), request ? request : "");
    }
    m_awaitingConnect = started;
    if (!started)
        ReportNoConnection();
}

void CBoardListWin::CloseConnection()
{
    m_awaitingConnect = false;
    if (CMySocket* socket = GetSocket())
        socket->Close();
}

// Stops watching once the socket reports a connection. Keeps waiting while the socket is open or
// resolving. Any other state, including no socket, ends the wait with the failure line.
void CBoardListWin::WatchConnection()
{
    if (!m_awaitingConnect)
        return;
    const CMySocket* socket = GetSocket();
    if (socket && socket->HasConnected()) {
        m_awaitingConnect = false;
        return;
    }
    if (socket && (socket->IsOpen() || socket->IsResolving()))
        return;
    m_awaitingConnect = false;
    ReportNoConnection();
}

void CBoardListWin::ReportNoConnection() const
{
    g_messageRing.AddLine(m_mail ? kNoMailServer.Get() : kNoBoardServer.Get());
}

// Only the row count is reset; the socket argument is unused.
void CBoardListWin::ResetRequest(CMySocket*) { m_rowsReceived = 0; }

// Sends the selected number and a newline, such as "42\n", then tells the reader to reset for the
// reply on this socket. Nothing is sent with no selection.
void CBoardListWin::RequestEntry(CWidget* reader)
{
    if (m_selected < 0)
        return;
    char line[16];
    std::snprintf(line, sizeof line, "%d\n", m_selected);
    SendLine(line);
    if (reader)
        reader->ResetRequest(GetSocket());
}

// An empty request sends nothing, yet the page is still cleared.
void CBoardListWin::Search(int32_t mode, const char* text)
{
    const std::string request = SearchRequest(mode, text);
    if (!request.empty())
        SendLine(request.c_str());
    OnListReply();
}

// While the stream is in text mode the list takes nothing. It drains the read reply itself only
// when no read window is open, and goes on only if that left text mode. Mail windows then read a
// record with ReadTextRecord, board windows with ReadListRecord.
int CBoardListWin::OnReply()
{
    if (g_boardReceiveStream.GetMode() == CListStream::kTextMode) {
        // With the read window closed nobody else would take the rest of
        // the read reply and the marker of the next page after it.
        const CWidget* reader = g_boardReceiveStream.GetReadWindow();
        if (!reader || reader->GetState() == kClosed)
            g_boardReceiveStream.DrainReply(m_mail ? kMailRecordSize : kBoardRecordSize);
        if (g_boardReceiveStream.GetMode() == CListStream::kTextMode)
            return 0;
    }
    // Sized for the larger mail record (168 bytes against 156), so either kind fits.
    uint8_t record[kMailRecordSize];
    const int got = m_mail ? ReadTextRecord(record) : ReadListRecord(record);
    if (!got)
        return 0;
    // A page holds 15 rows; more are read and dropped.
    if (CBoardList::Entry* e = m_page->GetEntry(m_rowsReceived)) {
        if (m_mail)
            CBoardList::FillFromMailRecord(*e, record);
        else
            CBoardList::FillFromBoardRecord(*e, record);
        ++m_rowsReceived;
    }
    // A record dropped past the page still returns 1, so Draw still refreshes.
    return 1;
}

// The erase line is "DD" and the number, such as "DD7\n". The page is cleared at once, without
// waiting for the server.
void CBoardListWin::DeleteEntry()
{
    if (m_selected < 0)
        return;
    char line[24];
    std::snprintf(line, sizeof line, "DD%d\n", m_selected);
    SendLine(line);
    OnListReply();
}

void CBoardListWin::SetTabFrame(int32_t frame) { m_tabFrame = frame; }

// Queues the quit command and returns this window's id as the one that handled Escape.
int32_t CBoardListWin::OnEscape()
{
    g_commandRing.Push(kCmdQuit);
    return m_id;
}
