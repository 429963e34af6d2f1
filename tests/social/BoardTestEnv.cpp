/*
 * Builds the fixture shared by the board and mail tests. It loads an archive with the board window
 * images, installs test fonts into a text layer, and gives the view two fresh sockets. Fake
 * servers on loopback are made lazily, and their ports are written to the settings the client
 * reads. Construction resets the global board, widget, command and login state before installing
 * anything. Destruction undoes it in order (dialogs, sockets, servers, text layer) and resets the
 * globals again, so each test starts from the same state.
 */
#include "social/BoardTestEnv.h"

#include "app/CommandRing.h"
#include "app/FrameClock.h"
#include "app/QuillonView.h"
#include "app/ReceiveDispatch.h"
#include "datafiles/FontBuilder.h"
#include "fixtures/WidgetSprites.h"
#include "fixtures/TestArchive.h"
#include "intro/IntroLayer.h"
#include "net/MySocket.h"
#include "platform/Loop.h"
#include "social/ListStream.h"
#include "ui/Widget.h"
#include "ui/WidgetGlobals.h"

namespace {

constexpr const char* kServerKey = "Software\\Brennix\\Quorvel\\Server";

// Puts the globals the board windows read back to their starting values: slot 1 chosen and one
// tick per UI frame.
void ResetBoardGlobals()
{
    ResetBoardState();
    ResetWidgetGlobals();
    g_commandRing.Reset();
    g_gmFlag = 0;
    g_loginRecord.Clear();
    g_selectedSlot = 1;
    g_uiFrameTicks = 1;
}

}  // namespace

CArchiveBuilder BoardTest::Archive()
{
    // Starts from the minimal game archive so the world can load, then adds the shared widget
    // sprites and the board images.
    CArchiveBuilder b = CTestArchive::MinimalGame();
    CWidgetSprites::AddTo(b);
    AddBoardImages(b);
    return b;
}

void BoardTest::AddBoardImages(CArchiveBuilder& b)
{
    // Seeds 40 to 43 go to the four list and read windows and 44 to the search window, so each
    // picture differs.
    uint32_t seed = 40;
    for (const char* name : {"BullWin.slr", "MailWin.slr", "BullReadWin.slr", "MailReadWin.slr"})
        b.Add(name, CWidgetSprites::Picture(620, 420, seed++));
    b.Add("SearchWin.slr", CWidgetSprites::Picture(240, 140, seed++));
    // Fifteen buttons get colours 10, 14, ..., 66 (10 + 14 * 4), which stays within uint8_t.
    uint8_t colour = 10;
    for (const char* name : {"MailDn.slr", "MailUp.slr", "MailQuit.slr", "MailWrite.slr", "MailRead.slr",
                             "MailSearch.slr", "MailErase.slr", "BullReLoad.slr", "BullReList.slr", "MailLeft.slr",
                             "MailRight.slr", "SearchDat.slr", "SearchTTL.slr", "SearchID.slr", "Searching.slr"}) {
        b.Add(name, CWidgetSprites::File(4, 40, 20, colour));
        colour = static_cast<uint8_t>(colour + 4);
    }
    b.Add("BullTab.slr", CWidgetSprites::File(4, 80, 30, 200));
}

// Members initialise in declaration order: the world from the archive first, then the text layer,
// then one zeroed byte per pixel of an 800 x 600 screen.
BoardTest::BoardTest() : m_world(Archive()), m_screen(800 * 600, 0)
{
    ResetBoardGlobals();
    English(false);
    const Bytes han = CFontBuilder::HangulFont(), eng = CFontBuilder::EnglishFont();
    m_text.SetFontData(han.data(), han.size(), eng.data(), eng.size());
    // The global points at this fixture's member, so the destructor nulls it before the member
    // goes away.
    g_pTextLayer = &m_text;
    // The destructor deletes both sockets and nulls these pointers.
    g_pView->m_pBoardSocket = new CMySocket;
    g_pView->m_pMailSocket = new CMySocket;
    g_pView->m_nonKorean = 0;
    SetPlayer("Arin", "arin01");
}

BoardTest::~BoardTest()
{
    // The dialogs go before the sockets they send on.
    g_pView->m_mailWriteDlg.DestroyWindow();
    g_pView->m_postWriteDlg.DestroyWindow();
    delete g_pView->m_pBoardSocket;
    g_pView->m_pBoardSocket = nullptr;
    delete g_pView->m_pMailSocket;
    g_pView->m_pMailSocket = nullptr;
    // reset() on an empty pointer does nothing, so tests that never asked for a server also tear
    // down cleanly.
    m_board.reset();
    m_mail.reset();
    g_pTextLayer = nullptr;
    ResetBoardGlobals();
}

void BoardTest::SetPlayer(const char* name, const char* loginId)
{
    // Slot 1 gets the character name and is chosen; the account id field gets the login id.
    g_loginRecord.SetSlot(1, 0, name, 1);
    g_loginRecord.SetText(AccountRecord::kId, AccountRecord::kIdSize, loginId);
    g_selectedSlot = 1;
}

void BoardTest::English(bool on)
{
    m_world.Platform().settings.SetString("Control Panel\\International", "Locale", on ? "00000409" : "00000412");
}

CFakeServer& BoardTest::BoardServer()
{
    // Made once per test; later calls return the same server, so the port in the settings stays
    // valid.
    if (!m_board) {
        m_board = std::make_unique<CFakeServer>();
        m_board->Register();
        plat::Settings().SetString(kServerKey, "BoardHost", "127.0.0.1");
        plat::Settings().SetDword(kServerKey, "BoardPort", m_board->Port());
    }
    return *m_board;
}

CFakeServer& BoardTest::MailServer()
{
    if (!m_mail) {
        m_mail = std::make_unique<CFakeServer>();
        m_mail->Register();
        // Writes the same loopback host key as the board server, and its own port key.
        plat::Settings().SetString(kServerKey, "BoardHost", "127.0.0.1");
        plat::Settings().SetDword(kServerKey, "MailPort", m_mail->Port());
    }
    return *m_mail;
}

void BoardTest::Pump(int passes)
{
    for (int i = 0; i < passes; ++i)
        plat::Loop().Step();
}

bool BoardTest::PumpUntil(const std::function<bool()>& pred, int maxPasses)
{
    // Checks before each step and once after the last: it returns true at once if the predicate
    // already holds, and takes at most maxPasses steps.
    for (int i = 0; i < maxPasses; ++i) {
        if (pred())
            return true;
        plat::Loop().Step();
    }
    return pred();
}

std::string BoardTest::Received(const CFakeServer& s)
{
    // Bytes map to chars one for one, so NULs and high bytes are kept.
    const Bytes& b = s.AllReceived();
    return std::string(b.begin(), b.end());
}

std::vector<int32_t> BoardTest::Commands()
{
    std::vector<int32_t> out;
    // Pops in ring order until empty, so a second call straight after returns an empty vector.
    while (!g_commandRing.IsEmpty())
        out.push_back(static_cast<int32_t>(g_commandRing.Pop()));
    return out;
}
