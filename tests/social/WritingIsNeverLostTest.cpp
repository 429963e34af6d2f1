// What a player writes in the sample town reaches the demo's board and mail
// servers, byte for byte on the connection that carries it: after a Send
// refused for its length and the body lengthened in the same form, and
// after the board or the mailbox was opened again while the form was up
// (quit and opened, or its structure clicked while it was open). A Send
// with no connection shows a box and keeps the text for a later Send.
// Meanwhile the game goes on drawing and taking clicks beside the form.
#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <string>
#include <utility>

#include "app/QuillonView.h"
#include "datafiles/BoardRecordWriter.h"
#include "platform/Settings.h"
#include "social/MailWriteDlg.h"
#include "demoserver/DemoBoardServer.h"
#include "support/SampleTown.h"
#include "world/Character.h"
#include "world/ObjLayer.h"

namespace {

constexpr uint8_t kCtrl = 29, kM = 50;
constexpr int kFreeBoardX = 172, kFreeBoardY = 301;
// A cell from which the free board's structure shows above its open list.
constexpr int kLookoutX = 174, kLookoutY = 308;
// The list window once open, and its buttons.
constexpr int kListX = 96, kListY = 76;
constexpr int kWriteX = kListX + 390, kReloadX = kListX + 150, kQuitX = kListX + 450, kButtonY = kListY + 382;
constexpr int kFirstRowY = kListY + 60 + 5;
// The read window once open, and its button back to the list.
constexpr int kReadX = 94, kReadY = 76;
constexpr int kBackX = kReadX + 420 + 30, kBackY = kReadY + 370 + 12;
// Past the request cooldown of the board commands (45 frames).
constexpr uint32_t kPastCooldownMs = 1600;

using Dlg = CMailWriteDlg;

std::string Str(const Bytes& b) { return std::string(b.begin(), b.end()); }

// An upload as the board server reads it: the length in 4 bytes (a NUL
// after 3 digits), the header, the body and its NUL.
std::string Upload(const Bytes& header, const std::string& body)
{
    char digits[8] = {};
    std::snprintf(digits, sizeof digits, "%zu", header.size() + body.size() + 1);
    return std::string(digits, 4) + Str(header) + body + std::string(1, '\0');
}

// A mail of the hero's to one recipient, of one line.
std::string MailUpload(const std::string& login, const std::string& to, const std::string& title,
                       const std::string& body)
{
    Bytes header(328, 0);
    auto put = [&](size_t at, const std::string& text) { std::copy(text.begin(), text.end(), header.begin() + at); };
    put(8, "Hero");
    put(25, login);
    put(37, to);
    header[232] = static_cast<uint8_t>(body.size() + 1);
    header[236] = 1;
    put(240, title);
    return Upload(header, body);
}

std::string PostUpload(const std::string& login, const std::string& title, const std::string& body)
{
    BoardRecordFields f;
    f.number = 0;
    f.name = "Hero";
    f.loginId = login;
    f.date = f.time = "";
    f.bodySize = static_cast<uint32_t>(body.size() + 1);
    f.lines = 1;
    f.title = title;
    return Upload(BoardRecord(f), body);
}

class WritingIsNeverLost : public testing::Test, protected CSampleTown {
protected:
    WritingIsNeverLost()
    {
        plat::Settings().SetString("Control Panel\\International", "Locale", "00000412");
        board.Register();
        mail.Register();
        UseBoardServers(board.Port(), mail.Port());
    }

    // Whether the list's first row shows this post of the demo board.
    bool FirstRowShows(int number, const char* name, const char* date, uint32_t lines, const std::string& title)
    {
        char row[160];
        std::snprintf(row, sizeof row, "%5d  %-17s  %8s  %5u %5u    %-s", number, name, date, lines, 0u,
                      title.c_str());
        return Shown(row, kListX + 15, kListY + 62, 162) == 1.0;
    }
    bool MyPostFirst(int number, const std::string& title)
    {
        return FirstRowShows(number, "Hero", "26-03-01", 1, title);
    }
    void Settle(uint32_t ms = kPastCooldownMs)
    {
        h.MouseMove(780, 590);
        h.RunForMs(ms);
    }
    plat::CScriptedFormDialogs& Forms() { return h.Platform().forms; }
    // Types into the form's fields, in order.
    void Fill(int form, std::initializer_list<std::pair<int, std::string>> fields)
    {
        for (const auto& [id, text] : fields)
            Forms().Type(form, id, text);
    }
    // The form's Send, and the frames after it.
    void Send(int form)
    {
        Forms().Press(form, Dlg::kIdSend);
        Settle();
    }

    CDemoBoardServer board{CDemoBoardServer::Kind::Board};
    CDemoBoardServer mail{CDemoBoardServer::Kind::Mail};
};

TEST_F(WritingIsNeverLost, APostOrMailRefusedForItsLengthIsSentOnceLengthenedInTheSameForm)
{
    ASSERT_TRUE(board.Listening() && mail.Listening());
    ASSERT_TRUE(LogIn(true));
    ClickCell(kFreeBoardX, kFreeBoardY);
    Settle(1000);
    ClickAt(kWriteX, kButtonY);
    const int t = Dlg::kTemplatePost;
    ASSERT_NE(Forms().Shown(t), nullptr);
    Settle();

    // Beside the form the game goes on presenting and takes a click: the
    // reload brings the page the write button cleared.
    const uint64_t presents = h.Platform().video.presents;
    ClickAt(kReloadX, kButtonY);
    Settle();
    EXPECT_GE(h.Platform().video.presents, presents + 45);
    EXPECT_TRUE(FirstRowShows(18, "Cora", "26-02-18", 3, "Selling a sword (18)"));

    Fill(t, {{Dlg::kIdTitle, "Lengthened"}, {Dlg::kIdBody, "Too short."}});
    Send(t);
    ASSERT_EQ(h.Boxes().size(), 1u);
    EXPECT_EQ(h.Boxes()[0].text, "40자 이상의 내용을 입력하세요.");
    ASSERT_NE(Forms().Shown(t), nullptr);
    EXPECT_EQ(board.Uploads(), 0);

    // Meanwhile the first post is read, its number a line of digits only.
    DoubleClickAt(kListX + 100, kFirstRowY);
    Settle();
    EXPECT_EQ(Shown("Hello from Cora.", kReadX + 25, kReadY + 117, 60), 1.0);
    ClickAt(kBackX, kBackY);
    Settle();

    const std::string body = "Too short. Now long enough for the free board.";
    Fill(t, {{Dlg::kIdBody, body}});
    Send(t);
    EXPECT_EQ(Forms().Shown(t), nullptr);
    ASSERT_EQ(board.Uploads(), 1);
    // One "W\n" and one upload; the reloads around the refusal and the
    // read in between.
    ASSERT_EQ(board.Sessions().size(), 1u);
    EXPECT_EQ(board.Sessions()[0],
              "BOARD\nW\nZ\nZ\n18\nZ\n" + PostUpload("gm1", "Lengthened", body) + "Z\nZ\n");
    EXPECT_TRUE(MyPostFirst(19, "Lengthened"));
    EXPECT_EQ(h.Boxes().size(), 1u);

    // The same with a mail too short for its body.
    Chord({kCtrl, kM});
    Settle();
    ClickAt(kWriteX, kButtonY);
    const int m = Dlg::kTemplateMail;
    ASSERT_NE(Forms().Shown(m), nullptr);
    Settle();
    Fill(m, {{Dlg::kIdRecipients, "arin"}, {Dlg::kIdTitle, "Noon"}, {Dlg::kIdBody, "At"}});
    Send(m);
    ASSERT_EQ(h.Boxes().size(), 2u);
    EXPECT_EQ(h.Boxes()[1].text, "4자 이상의 내용을 입력하세요.");
    ASSERT_NE(Forms().Shown(m), nullptr);
    EXPECT_EQ(Forms().Field(m, Dlg::kIdRecipients), "arin");
    Fill(m, {{Dlg::kIdBody, "At the well."}});
    Send(m);
    EXPECT_EQ(Forms().Shown(m), nullptr);
    EXPECT_EQ(mail.Uploads(), 1);
    ASSERT_EQ(mail.Sessions().size(), 1u);
    EXPECT_EQ(mail.Sessions()[0], "Hero\nW\nZ\n" + MailUpload("gm1", "arin", "Noon", "At the well.") + "Z\nZ\n");
    EXPECT_EQ(h.Boxes().size(), 2u);
}

// The announcement belongs to the connection: opened again, the board or
// the mailbox has a new one, on which Send announces its upload itself.
// With none, Send says so and the form keeps the text.
TEST_F(WritingIsNeverLost, APostOrMailBegunBeforeItsConnectionWasOpenedAgainGoesOnTheNewOne)
{
    ASSERT_TRUE(LogIn(true));
    // The hero walks to where the board's structure shows above its list.
    ClickCell(kLookoutX, kLookoutY);
    const CCharacter* hero = g_pView->m_pObjLayer->GetMyCharacter();
    ASSERT_TRUE(h.RunUntil([&] { return hero->GetTileX() == kLookoutX && hero->GetTileY() == kLookoutY; }, 200000));
    Settle();
    int sx = 0, sy = 0;
    CellOnScreen(kFreeBoardX, kFreeBoardY, sx, sy);
    ASSERT_LT(sy - 8, kListY) << "the structure shows above the list";

    ClickCell(kFreeBoardX, kFreeBoardY);
    Settle(1000);
    ClickAt(kWriteX, kButtonY);
    const int t = Dlg::kTemplatePost;
    ASSERT_NE(Forms().Shown(t), nullptr);
    const std::string body = "Begun on one connection and sent on the next.";
    Fill(t, {{Dlg::kIdTitle, "Reopened"}, {Dlg::kIdBody, body}});
    Settle();
    // The board's structure again, with the list and the form up.
    ClickCell(kFreeBoardX, kFreeBoardY);
    Settle();
    ASSERT_EQ(board.Connections(), 2);
    Send(t);
    EXPECT_EQ(Forms().Shown(t), nullptr);
    ASSERT_EQ(board.Sessions().size(), 2u);
    EXPECT_EQ(board.Sessions()[0], "BOARD\nW\n");
    EXPECT_EQ(board.Sessions()[1], "BOARD\nW\n" + PostUpload("gm1", "Reopened", body) + "Z\nZ\n");
    EXPECT_TRUE(MyPostFirst(19, "Reopened"));

    // Written, then the board quit: Send has no connection to take it.
    ClickAt(kWriteX, kButtonY);
    ASSERT_NE(Forms().Shown(t), nullptr);
    const std::string kept = "Written while the board was quit, sent once it was back.";
    Fill(t, {{Dlg::kIdTitle, "Kept"}, {Dlg::kIdBody, kept}});
    Settle();
    ClickAt(kQuitX, kButtonY);
    Settle(1000);
    Send(t);
    ASSERT_EQ(h.Boxes().size(), 1u);
    EXPECT_EQ(h.Boxes()[0].text, "게시판 서버에 연결되어 있지 않아 보내지 못했습니다.");
    ASSERT_NE(Forms().Shown(t), nullptr);
    EXPECT_EQ(Forms().Field(t, Dlg::kIdBody), kept);
    ClickCell(kFreeBoardX, kFreeBoardY);
    Settle();
    Send(t);
    EXPECT_EQ(Forms().Shown(t), nullptr);
    ASSERT_EQ(board.Sessions().size(), 3u);
    EXPECT_EQ(board.Sessions()[1], "BOARD\nW\n" + PostUpload("gm1", "Reopened", body) + "Z\nZ\nW\n");
    EXPECT_EQ(board.Sessions()[2], "BOARD\nW\n" + PostUpload("gm1", "Kept", kept) + "Z\nZ\n");
    EXPECT_TRUE(MyPostFirst(20, "Kept"));
    EXPECT_EQ(board.Uploads(), 2);

    // The mailbox (a game master's Ctrl+M), its write button, Ctrl+M again.
    Chord({kCtrl, kM});
    Settle();
    ClickAt(kWriteX, kButtonY);
    const int m = Dlg::kTemplateMail;
    ASSERT_NE(Forms().Shown(m), nullptr);
    // To the hero himself, so that his list shows it.
    Fill(m, {{Dlg::kIdRecipients, "Hero"}, {Dlg::kIdTitle, "Noon"}, {Dlg::kIdBody, "At the well."}});
    Settle();
    Chord({kCtrl, kM});
    Settle();
    ASSERT_EQ(mail.Connections(), 2);
    Send(m);
    EXPECT_EQ(Forms().Shown(m), nullptr);
    ASSERT_EQ(mail.Sessions().size(), 2u);
    EXPECT_EQ(mail.Sessions()[0], "Hero\nW\n");
    EXPECT_EQ(mail.Sessions()[1], "Hero\nW\n" + MailUpload("gm1", "Hero", "Noon", "At the well.") + "Z\nZ\n");
    EXPECT_EQ(mail.Uploads(), 1);
    char row[160];
    std::snprintf(row, sizeof row, "%5d  %-17s  %s  %5d   %s", 2, "Hero", "2026-03-01", 1, "Noon");
    EXPECT_EQ(Shown(row, kListX + 15, kListY + 62, 162), 1.0);
    EXPECT_EQ(h.Boxes().size(), 1u);
}

}  // namespace
