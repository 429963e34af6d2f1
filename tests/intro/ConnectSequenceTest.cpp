// The connect sequence against the scripted server, on the virtual clock:
// the exact bytes the client sends, in order.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/FrameClock.h"
#include "app/QuillonView.h"
#include "app/ReceiveDispatch.h"
#include "app/StringTable.h"
#include "colony/SimColony.h"
#include "core/Display.h"
#include "core/HanCodeConv.h"
#include "fixtures/IntroArchive.h"
#include "datafiles/MapFileBuilder.h"
#include "fixtures/TestArchive.h"
#include "intro/IntroLayer.h"
#include "scriptc/ScriptCompiler.h"
#include "support/FakeServer.h"
#include "support/Harness.h"
#include "support/RunningScripts.h"
#include "world/BGLayer.h"
#include "world/ObjLayer.h"
#include "world/StageLoader.h"

namespace {

// Player id the scripted server hands out after a successful choice; the request and reply helpers
// embed it, and the duplicate-login test expects g_myId to end up equal to it.
constexpr uint16_t kId = 7;

// Packs a name into a fixed 12-byte field. At most 11 characters are copied, so the last byte
// always stays zero and a longer name is cut at 11.
Bytes NameBytes(const char* name)
{
    Bytes b(12, 0);
    for (size_t i = 0; i < 11 && name[i]; ++i)
        b[i] = static_cast<uint8_t>(name[i]);
    return b;
}

// A field request is U16Packet(52, kId) followed by one byte naming the field, so Request(50) asks
// for the 436-byte character record.
Bytes Request(int field) { return Concat({U16Packet(52, kId), {static_cast<uint8_t>(field)}}); }

// Answers Request(field) with the same header and field byte, then the payload, so Request(69) is
// matched by FieldReply(69, four bytes).
Bytes FieldReply(int field, const Bytes& payload)
{
    return Concat({U16Packet(52, kId), {static_cast<uint8_t>(field)}, payload});
}

// The server's entry confirmation for id. It is U16Packet(3, id), a zero byte, then 175, 298 and 1
// as 16-bit values and two zero bytes. The client's own entry packet {3, 1, 175, 0, 42, 1} carries
// 175 and 298 low byte first, 298 being 42 + 1 x 256.
Bytes Entered(uint16_t id)
{
    Bytes b = U16Packet(3, id);
    b.push_back(0);
    PutU16(b, 175);
    PutU16(b, 298);
    PutU16(b, 1);
    b.push_back(0);
    b.push_back(0);
    return b;
}

// The intro game archive with its start stage replaced and an AutoExec script added, so
// RunningScripts() listing "AutoExec" shows that the client got into the world.
CArchiveBuilder ConnectArchive()
{
    CArchiveBuilder b = CIntroArchive::Game();
    CMapFileBuilder::ReplaceStartStage(b);
    // Runs as long as the client does, so a test sees that it started.
    b.Add("AutoExec.scr", CompileScript("proc Main() { while (1) { } } ;"));
    return b;
}

class ConnectSequence : public ::testing::Test {
protected:
    // Starts the client and waits two frames so the intro and object layers exist. It then marks
    // slot 1 as "Eric" and selects it, and the choice packets below carry that name.
    void SetUp() override
    {
        server = &h.Server();
        ASSERT_TRUE(h.Start());
        ASSERT_TRUE(h.RunUntil([] { return g_gameFrameCount >= 2; }, 200));
        intro = g_pView->m_pIntroLayer;
        layer = g_pView->m_pObjLayer;
        g_loginRecord.SetSlot(1, 0, "Eric", 5);
        g_selectedSlot = 1;
    }
    // What the character screen leaves when a slot is played.
    void BeginConnect() { intro->m_sceneState = kSceneConnect; }
    // Waits up to 1000 harness steps for the frame counter to move. A failed ASSERT returns only
    // from this helper, so the caller goes on while gtest records the failure.
    void NextFrame()
    {
        const uint32_t n = g_gameFrameCount;
        ASSERT_TRUE(h.RunUntil([&] { return g_gameFrameCount > n; }, 1000));
    }
    // Checks pred before each frame and once more after the last one, and stops early if the
    // client has quit, so a predicate that is already true costs no frame.
    bool RunUntil(const std::function<bool()>& pred, int frames = 200)
    {
        for (int i = 0; i < frames && !h.Quit(); ++i) {
            if (pred())
                return true;
            NextFrame();
        }
        return pred();
    }
    // The server has taken everything the client sent.
    void Settle(int frames = 5)
    {
        for (int i = 0; i < frames && !h.Quit(); ++i)
            NextFrame();
        // The 200 pumps take in whatever the last frames sent, so Unmatched() and AllReceived()
        // see every byte.
        for (int i = 0; i < 200; ++i)
            server->Pump();
    }
    bool InWorld() const { return intro->m_sceneState == kSceneInWorld; }

    // Declared before the harness, so the archive is built before it and destroyed after it.
    CTestArchive archive{ConnectArchive(), false};
    CHarness h{5000};
    CFakeServer* server = nullptr;
    CIntroLayer* intro = nullptr;
    CObjLayer* layer = nullptr;
};

TEST_F(ConnectSequence, ExistingCharacterEntersTheWorld)
{
    // A blank record with only the HP byte set; because the other bytes are zero, reading it back
    // as a 32-bit value below gives 90.
    Bytes record(436, 0);
    record[CharacterRecord::kHp] = 90;
    const Bytes choice = Concat({{2, 1, 6}, NameBytes("Eric")});
    server->Expect({1}).Send(U16Packet(1, 336));
    server->Expect(choice).Send(U16Packet(2, kId));
    // Answering 1 to both 50 and 106 leads the client to ask for the stored record with
    // Request(50). In the new-character test the answer is 0 and the client uploads instead.
    server->Expect({50, 'W', 106}).Send({50, 1}).Send({106, 1});
    server->Expect(Request(50)).Send(FieldReply(50, record));
    // Fields 69 and 68 are asked in one batch. Four zero bytes each let the client enter at 175,
    // 298, while the refused test sends 5 in field 69 and gets another start cell.
    server->Expect(Concat({Request(69), Request(68)})).Send(FieldReply(69, {0, 0, 0, 0})).Send(FieldReply(68, {0, 0, 0, 0}));
    // Entry is followed by three 'e' packets carrying kId, and only after all of them does the
    // server send Entered(kId).
    server->Expect({3, 1, 175, 0, 42, 1}).Expect({'e', 3, kId, 0, 'e', 2, kId, 0, 'e', 4, kId, 0}).Send(Entered(kId));
    BeginConnect();
    ASSERT_TRUE(RunUntil([&] { return InWorld(); })) << "stopped at step " << g_connectStep;
    Settle();
    EXPECT_EQ(server->Failure(), "");
    EXPECT_TRUE(server->ScriptDone());
    // Asked last, once in the world: the recall point and the cabinet.
    EXPECT_EQ(server->Unmatched(), Concat({Request(63), Request(37)}));
    EXPECT_EQ(layer->MyRecord().I32(CharacterRecord::kHp), 90);
    EXPECT_EQ(RunningScripts(), std::vector<std::string>{"AutoExec"});
    EXPECT_TRUE(g_pView->m_pDisplay->Holds(g_pView->m_pBGLayer));
    EXPECT_TRUE(g_pView->m_pDisplay->Holds(layer));
    EXPECT_EQ(layer->m_inWorld, 1u);
    // The step counter is back at 0 once the character is in the world.
    EXPECT_EQ(g_connectStep, 0);
    EXPECT_EQ(g_lastLoadedStage, 0);
    EXPECT_EQ(layer->MyRecord().U16(CharacterRecord::kScriptValue), 0) << "an old character keeps its value";
    EXPECT_TRUE(h.Boxes().empty());
}

TEST_F(ConnectSequence, NewCharacterUploadsItselfThenCreatesItsColony)
{
    // With g_slotExists[0] cleared, the played character is uploaded rather than asked for.
    g_slotExists[0] = 0;
    g_loginRecord.SetSlot(1, 2, "Andrew", 1);
    const Bytes choice = Concat({{2, 1, 6}, NameBytes("Andrew")});
    // The creation upload is the account record from the slot-kinds offset to its end.
    Bytes creation(g_loginRecord.bytes.begin() + AccountRecord::kSlotKinds, g_loginRecord.bytes.end());
    // Set before the image is taken, so the uploaded record must carry money 1234.
    layer->MyRecord().SetU32(CharacterRecord::kMoney, 1234);
    Bytes image(layer->MyRecord().bytes.begin(), layer->MyRecord().bytes.begin() + 436);

    char greeting[100] = "안녕하세요.";
    // Converted in place; the whole 100-byte buffer is sent after 'd', 1.
    CHanCodeConv::CP949ToJohab(greeting, greeting);
    Bytes profile = {'d', 1};
    profile.insert(profile.end(), greeting, greeting + 100);

    server->Expect({1}).Send(U16Packet(1, 336));
    server->Expect(choice).Send(U16Packet(2, kId));
    server->Expect({50, 'W', 106});
    // After 50, 'W' and 106, one batch holds a 53/23 packet, the record image under 53/50, the
    // creation bytes under 53/60 and the two jail-time requests.
    server->Expect(Concat({{53, 23, 0, 0, 0, 0}, {53, 50}, image, {53, 60}, creation, Request(69), Request(68)}));
    // Only field 69 is answered, yet the client goes on to send its entry packet.
    server->Send({50, 0}).Send({106, 0}).Send(FieldReply(69, {0, 0, 0, 0}));
    server->Expect({3, 1, 175, 0, 42, 1});
    // The new colony made at start-up: its 14 objects in drawing order (the
    // cursor's facility stays home), five cubes, rate 30 and 100 of wood,
    // stone and iron.
    Bytes facilities = {'d', 3, 112, 0};
    // Type-0 objects are skipped. Each other object adds 8 bytes: its type, x and y as 16-bit
    // values, two zeros, and a flag that is 1 only for types 41 and 58.
    for (CSimMapObject* o : g_simColony) {
        if (o->m_type == 0)
            continue;
        facilities.push_back(static_cast<uint8_t>(o->m_type));
        PutU16(facilities, static_cast<uint16_t>(o->m_x));
        PutU16(facilities, static_cast<uint16_t>(o->m_y));
        const bool facility = o->m_type == 41 || o->m_type == 58;
        facilities.insert(facilities.end(), {0, 0, static_cast<uint8_t>(facility ? 1 : 0)});
    }
    // 4 header bytes plus 14 objects of 8 bytes give 116.
    ASSERT_EQ(facilities.size(), 116u);
    Bytes cubes = {'d', 4, 0, 1, 2, 3, 4};
    // Five cube indices 0 to 4 after the 2-byte header, then 15 bytes of 255 fill the packet to
    // 22.
    cubes.resize(22, 255);
    server->Expect(profile).Expect(facilities).Expect(cubes);
    server->Expect({'d', 2, 0, 0, 0, 0, 30, 100, 0, 100, 0, 100, 0, 0, 0}).Send(Entered(kId));
    BeginConnect();
    ASSERT_TRUE(RunUntil([&] { return InWorld(); }));
    Settle();
    EXPECT_EQ(server->Failure(), "");
    EXPECT_TRUE(server->ScriptDone());
    EXPECT_EQ(server->Unmatched(), Concat({Request(63), Request(37)}));
    // A new character's script value comes back as 256, where an existing one keeps 0.
    EXPECT_EQ(layer->MyRecord().U16(CharacterRecord::kScriptValue), 256);
    EXPECT_EQ(RunningScripts(), std::vector<std::string>{"AutoExec"});
}

TEST_F(ConnectSequence, DuplicateLoginAnsweredYesCutsTheOtherAndChoosesAgain)
{
    // The one queued dialog answer is yes, for the duplicate-login question.
    h.Platform().dialogs.answers = {true};
    const Bytes choice = Concat({{2, 1, 6}, NameBytes("Eric")});
    server->Expect({1}).Send(U16Packet(1, 336));
    // Id 0 in the choice reply is the duplicate case. After the yes, the client sends 'c' with the
    // name, repeats the choice and this time gets kId.
    server->Expect(choice).Send(U16Packet(2, 0));
    server->Expect(Concat({{'c'}, NameBytes("Eric")})).Expect(choice).Send(U16Packet(2, kId));
    server->Expect({50, 'W', 106});
    BeginConnect();
    ASSERT_TRUE(RunUntil([&] { return g_connectStep == 5; }));
    Settle();
    EXPECT_EQ(server->Failure(), "");
    EXPECT_TRUE(server->ScriptDone());
    ASSERT_EQ(h.Boxes().size(), 1u);
    EXPECT_TRUE(h.Boxes()[0].yesNo);
    EXPECT_EQ(g_myId, kId);
}

TEST_F(ConnectSequence, VersionAndChoiceRunInTheFrameTheAnswerArrives)
{
    // Only the version request is scripted, with no reply, so the client waits at step 1 until the
    // reply is sent by hand.
    server->Expect({1});
    BeginConnect();
    ASSERT_TRUE(RunUntil([&] { return g_connectStep == 1; }));
    Settle();
    ASSERT_TRUE(server->ScriptDone());
    server->Send(U16Packet(1, 336));
    ASSERT_TRUE(RunUntil([] { return g_versionConfirmed == 1; }));
    // Steps 1 and 2 ran in the frame that took the answer.
    EXPECT_EQ(g_connectStep, 3);
}

TEST_F(ConnectSequence, WrongVersionEndsTheClient)
{
    // 335 differs from the 336 used everywhere else, so the client shows the mismatch box and
    // quits without leaving step 1.
    server->Expect({1}).Send(U16Packet(1, 335));
    BeginConnect();
    ASSERT_TRUE(h.RunUntil([&] { return h.Quit(); }, 20000));
    ASSERT_FALSE(h.Boxes().empty());
    EXPECT_EQ(h.Boxes()[0].text, GetGameString(IDS_VERSION_MISMATCH));
    EXPECT_EQ(g_connectStep, 1);
}

TEST_F(ConnectSequence, LostConnectionEndsTheClient)
{
    // The server closes right after the version request; the lost-connection text is checked on
    // the last box shown.
    server->Expect({1}).Close();
    BeginConnect();
    ASSERT_TRUE(h.RunUntil([&] { return h.Quit(); }, 20000));
    ASSERT_FALSE(h.Boxes().empty());
    EXPECT_EQ(h.Boxes().back().text, GetGameString(IDS_CONNECTION_LOST));
    EXPECT_TRUE(RunningScripts().empty()) << "never in the world";
}

TEST_F(ConnectSequence, EscOnTheConnectScreenExits)
{
    BeginConnect();
    NextFrame();
    // Key code 1 on the connect screen ends the client without any message box.
    h.KeyDown(1);
    ASSERT_TRUE(h.RunUntil([&] { return h.Quit(); }, 20000));
    EXPECT_TRUE(h.Boxes().empty());
}

TEST_F(ConnectSequence, RefusedEntryShowsAMessageAndEnds)
{
    server->Expect({1}).Send(U16Packet(1, 336));
    server->Expect(Concat({{2, 1, 6}, NameBytes("Eric")})).Send(U16Packet(2, kId));
    server->Expect({50, 'W', 106}).Send({50, 1}).Send({106, 1}).Expect(Request(50)).Send(FieldReply(50, Bytes(436, 0)));
    // A 5 in the first byte of field 69 is the jail case, and field 68 gets no reply.
    server->Expect(Concat({Request(69), Request(68)})).Send(FieldReply(69, {5, 0, 0, 0}));
    // A jail term: the second start cell.
    server->Expect({3, 1, 0x61, 1, 0xF3, 0}).Send(Entered(0));
    BeginConnect();
    ASSERT_TRUE(h.RunUntil([&] { return h.Quit(); }, 40000));
    EXPECT_EQ(server->Failure(), "");
    ASSERT_EQ(h.Boxes().size(), 1u);
    EXPECT_EQ(h.Boxes()[0].text, "게임에 들어갈 수 없습니다. 게임을 종료합니다.");
    EXPECT_TRUE(RunningScripts().empty()) << "never in the world";
    EXPECT_EQ(g_lastLoadedStage, 0) << "a jailed character's stage is loaded too";
}

TEST_F(ConnectSequence, JailTimeIsAskedOnceAndAgainOnlyAfterAWhile)
{
    server->Expect({1}).Send(U16Packet(1, 336));
    server->Expect(Concat({{2, 1, 6}, NameBytes("Eric")})).Send(U16Packet(2, kId));
    server->Expect({50, 'W', 106}).Send({50, 1}).Send({106, 1}).Expect(Request(50)).Send(FieldReply(50, Bytes(436, 0)));
    // The jail-time requests are never answered, which holds the client at step 7.
    server->Expect(Concat({Request(69), Request(68)}));
    BeginConnect();
    ASSERT_TRUE(RunUntil([&] { return g_connectStep == 7; }));
    Settle(30);
    ASSERT_TRUE(server->ScriptDone());
    // Thirty frames later nothing more was sent, so the pair is not resent every frame.
    EXPECT_TRUE(server->Unmatched().empty()) << "no request every frame";
    // Once kJailRequestRepeatMs passes on the virtual clock, the same pair is sent exactly once
    // more.
    h.Clock().Advance(kJailRequestRepeatMs);
    Settle(3);
    EXPECT_EQ(server->Unmatched(), Concat({Request(69), Request(68)}));
    EXPECT_EQ(g_connectStep, 7);
}

TEST_F(ConnectSequence, NewCharacterWithAReadyAnswerDoesNotSkipTheEntry)
{
    // Starts mid-sequence: a new character at step 5 with its id known, a ready answer already in
    // and a jail start time of -1.
    g_slotExists[0] = 0;
    g_connectStep = 5;
    g_myId = kId;
    g_readyAnswer = 1;
    layer->m_jailStartTime = -1;
    BeginConnect();
    NextFrame();
    // Uploaded and waiting for the jail time at step 7, field 50 not asked.
    EXPECT_EQ(g_connectStep, 7);
    Settle(1);
    const Bytes& got = server->AllReceived();
    const Bytes ask = Request(50);
    // std::search returns end only when the field-50 request appears nowhere in what the server
    // received.
    EXPECT_EQ(std::search(got.begin(), got.end(), ask.begin(), ask.end()), got.end());
}

TEST(ConnectScreen, BarFillsThreeTimesThenAsksToTryAgain)
{
    // Clears the intro globals the connect screen counts in; called again at the end so later
    // tests start clean.
    ResetIntroState();
    char text[96];
    // Pass 0 formats as "Pass 1", and pass 3 replaces the pass text with the retry request.
    CIntroLayer::FormatConnectText(0, text, sizeof text);
    EXPECT_STREQ(text, "Login Processing .. Pass 1   ( Press ESC to Quit )");
    CIntroLayer::FormatConnectText(3, text, sizeof text);
    EXPECT_STREQ(text, "Login Processing .. Try again (Press Esc to Quit)  ( Press ESC to Quit )");
    CIntroLayer layer(nullptr);
    // 2807 calls leave pass 2 at progress 233. The 2808th gives pass 3 and 234, and progress stays
    // at 234 after that.
    for (int i = 0; i < 2807; ++i)
        layer.ConnectScreen();
    EXPECT_EQ(g_connectPass, 2);
    EXPECT_EQ(g_connectProgress, 233);
    layer.ConnectScreen();
    EXPECT_EQ(g_connectPass, 3);
    EXPECT_EQ(g_connectProgress, 234);
    for (int i = 0; i < 40; ++i)
        layer.ConnectScreen();
    EXPECT_EQ(g_connectProgress, 234);
    EXPECT_NE(std::string(layer.GetConnectText()).find("Try again"), std::string::npos);
    ResetIntroState();
}

}  // namespace
