/*
 * Tests CIntroLayer in two ways: its hit test and wipe effect are called directly, and the whole
 * client is run through a harness with a fake server. In the second kind, tests press keys and
 * mouse buttons, step exactly one game frame at a time, and read the scene state, the item state
 * and the presented 8-bit frame. The wipe tests rebuild the layer's per-row offsets by reseeding
 * plat::SRand. Each of them ends with ResetIntroState, so the shared wipe frame counter starts
 * from zero in the next test. Most scene assertions rely on an action taking effect on the frame
 * after its input.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "app/FrameClock.h"
#include "app/QuillonView.h"
#include "app/ReceiveDispatch.h"
#include "app/ExitGame.h"
#include "core/Display.h"
#include "fixtures/IntroArchive.h"
#include "fixtures/TestArchive.h"
#include "intro/IntroLayer.h"
#include "platform/Crt.h"
#include "support/FakeServer.h"
#include "support/Harness.h"

namespace {

TEST(IntroHitTest, BordersAreOutside)
{
    // Read through these checks as left 10, top 20, right 30, bottom 40, HitTest is strict on
    // every edge. A point hits only with x in (10,30) and y in (20,40), so any point with x of 10
    // or 30, or y of 20 or 40, misses.
    const IntroRect rc{10, 20, 30, 40};
    EXPECT_TRUE(CIntroLayer::HitTest(rc, 11, 21));
    EXPECT_TRUE(CIntroLayer::HitTest(rc, 29, 39));
    EXPECT_FALSE(CIntroLayer::HitTest(rc, 10, 30));
    EXPECT_FALSE(CIntroLayer::HitTest(rc, 30, 30));
    EXPECT_FALSE(CIntroLayer::HitTest(rc, 20, 20));
    EXPECT_FALSE(CIntroLayer::HitTest(rc, 20, 40));
}

TEST(IntroWipe, HidingWipeRowsAndFrames)
{
    // Seeding before construction makes the constructor draw its row offsets from a known
    // sequence, and the reseed below replays the same sequence for comparison.
    plat::SRand(7);
    CIntroLayer layer(nullptr);
    // The offsets are the generator's first 600 numbers, mod 801, minus 800.
    plat::SRand(7);
    for (int r = 0; r < CIntroLayer::kRows; ++r)
        ASSERT_EQ(layer.RowOffsets()[static_cast<size_t>(r)], plat::Rand() % 801 - 800);

    std::vector<uint8_t> screen(CIntroLayer::kScreenBytes, 0xAB);
    int reports = 0;
    // Frame k clears each row from its start up to offset + 32k, clamped at 800. For example,
    // offset -100 at k = 10 gives an end of 220: bytes 0 to 219 are zero and byte 220 is still
    // 0xAB.
    for (int k = 0; k < CIntroLayer::kWipeFrames; ++k) {
        ASSERT_EQ(layer.WipeHide(screen.data()), 1);
        ++reports;
        // Sampling every 37th row keeps the check quick while still covering rows with different
        // offsets.
        for (int r = 0; r < CIntroLayer::kRows; r += 37) {
            const int end = std::min(layer.RowOffsets()[static_cast<size_t>(r)] + 32 * k, 800);
            const uint8_t* row = screen.data() + static_cast<size_t>(r) * 800;
            // Cleared up to the furthest end so far, untouched after it.
            if (end >= 1) {
                ASSERT_EQ(row[end - 1], 0) << r << " " << k;
            }
            if (end < 800) {
                // A negative end means nothing is cleared yet, so byte 0 must still hold the fill.
                ASSERT_EQ(row[std::max(end, 0)], 0xAB) << r << " " << k;
            }
        }
    }
    // Every one of the kWipeFrames calls returned 1, and this pins that count at 51.
    EXPECT_EQ(reports, 51);
    // The call after the last frame returns 0 to mark the end, and it also resets the shared
    // counter.
    EXPECT_EQ(layer.WipeHide(screen.data()), 0);
    // The counter is back at 0: a new wipe starts over.
    EXPECT_EQ(g_wipeHideFrame, 0);
    // Clears the intro globals, including the wipe counter, so later tests start fresh.
    ResetIntroState();
}

TEST(IntroWipe, RowStartingAtMinus800IsReachedAtFrame26)
{
    // There is no reseed here, so the offsets are whatever the generator gives now; the test
    // follows the smallest one.
    CIntroLayer layer(nullptr);
    const auto& off = layer.RowOffsets();
    const auto it = std::min_element(off.begin(), off.end());
    const int r = static_cast<int>(it - off.begin());
    std::vector<uint8_t> screen(CIntroLayer::kScreenBytes, 0xAB);
    const uint8_t* row = screen.data() + static_cast<size_t>(r) * 800;
    // For offset -800: 800 / 32 + 1 = 26, because -800 + 32·25 = 0 clears nothing and -800 + 32·26
    // = 32 clears bytes 0 to 31. For -799 it gives 25, because -799 + 800 = 1.
    const int firstK = (-*it) / 32 + 1;  // the first k with offset + 32k >= 1
    for (int k = 0; k < CIntroLayer::kWipeFrames; ++k) {
        layer.WipeHide(screen.data());
        // Byte 0 of the row must become zero at firstK exactly, and not a frame earlier.
        EXPECT_EQ(row[0] == 0, k >= firstK) << k;
    }
    // The number 26 holds only when the generator actually produced the extreme offset.
    if (*it == -800) {
        EXPECT_EQ(firstK, 26);
    }
    ResetIntroState();
}

// WipeReveal works the other way round: frame k clears each row from offset + 32k, clamped to
// 0..800, through to the row's end.
TEST(IntroWipe, RevealingWipeClearsFromTheStartToTheRowsEnd)
{
    CIntroLayer layer(nullptr);
    std::vector<uint8_t> screen(CIntroLayer::kScreenBytes, 0xAB);
    // These calls only advance the shared frame counter; their output is overwritten by the
    // refill.
    for (int k = 0; k < 29; ++k)
        layer.WipeReveal(screen.data());
    // Frame 29 over a fresh screen clears from offset + 928 (clamped) on.
    std::fill(screen.begin(), screen.end(), 0xAB);
    // This is frame 29, so start = offset + 928. For example, offset -500 gives start 428: byte
    // 427 stays 0xAB and bytes 428 to 799 are cleared.
    layer.WipeReveal(screen.data());
    for (int r = 0; r < CIntroLayer::kRows; r += 53) {
        const int start = std::clamp(layer.RowOffsets()[static_cast<size_t>(r)] + 32 * 29, 0, 800);
        const uint8_t* row = screen.data() + static_cast<size_t>(r) * 800;
        if (start > 0) {
            EXPECT_EQ(row[start - 1], 0xAB) << r;
        }
        // When start clamps to 800 nothing in the row is cleared, so even the last byte keeps the
        // fill.
        EXPECT_EQ(row[799], start < 800 ? 0 : 0xAB) << r;
    }
    // The remaining frames each report 1, and the call after them reports 0.
    for (int k = 30; k < CIntroLayer::kWipeFrames; ++k)
        EXPECT_EQ(layer.WipeReveal(screen.data()), 1);
    EXPECT_EQ(layer.WipeReveal(screen.data()), 0);
    ResetIntroState();
}

// The whole client on the headless platform, one game frame at a time.
class IntroScene : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The fake server is registered for the client before the harness starts. The fixture then
        // waits for the first game frame before taking the view and its intro layer, which the
        // helpers and tests use directly.
        server.UseForClient();
        server.Register();
        ASSERT_TRUE(h.Start());
        ASSERT_TRUE(h.RunUntil([] { return g_gameFrameCount >= 1; }, 100));
        view = g_pView;
        ASSERT_NE(view, nullptr);
        intro = view->m_pIntroLayer;
        ASSERT_NE(intro, nullptr);
    }
    void NextFrame()
    {
        // Records the frame count and waits for it to grow. The failure message includes the
        // number of open message boxes.
        const uint32_t n = g_gameFrameCount;
        ASSERT_TRUE(h.RunUntil([&] { return g_gameFrameCount > n; }, 1000)) << h.Boxes().size() << " boxes";
    }
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            NextFrame();
    }
    // The last frame presented (full screen: palette indices).
    const std::vector<uint8_t>& Screen()
    {
        // An 8-bit present means one palette index per byte, which lets tests compare it byte for
        // byte with the layer's background.
        EXPECT_EQ(h.Platform().video.lastPresent.depth, 8);
        return h.Platform().video.lastPresent.pixels;
    }
    void EnterChooser()
    {
        // Setting the scene state directly skips the login flow; the next frame sets up the
        // chooser.
        intro->m_sceneState = kSceneChooser;
        NextFrame();
    }
    int FrontId() const
    {
        // Returns the first positive front id among the items, or -1 when no item reports one, as
        // happens while the carousel turns.
        for (int i = 0; i < CIntroLayer::kItemCount; ++i)
            if (intro->GetItem(i).GetFrontId() > 0)
                return intro->GetItem(i).GetFrontId();
        return -1;
    }

    CHarness h{5000};
    CFakeServer server;
    CQuillonView* view = nullptr;
    CIntroLayer* intro = nullptr;
};

TEST_F(IntroScene, FirstFrameSetsUpTheLoginScreenAndTheNextShowsIt)
{
    // Only one frame has run: it chose the login scene and built the background, and the next
    // frame presents it.
    EXPECT_EQ(intro->m_sceneState, kSceneLogin);
    ASSERT_EQ(intro->Background().size(), CIntroLayer::kScreenBytes);
    NextFrame();
    // Everything but the focused ID field's row, where the edit line draws.
    std::vector<uint8_t> screen = Screen();
    std::vector<uint8_t> background = intro->Background();
    for (size_t row = 195; row < 211; ++row) {
        std::fill_n(screen.begin() + static_cast<long>(row * CIntroLayer::kCols), CIntroLayer::kCols, 0);
        std::fill_n(background.begin() + static_cast<long>(row * CIntroLayer::kCols), CIntroLayer::kCols, 0);
    }
    EXPECT_EQ(screen, background);
    EXPECT_TRUE(h.Boxes().empty());
}

TEST_F(IntroScene, ButtonPressedAndReleasedActsOnTheFrameAfterTheRelease)
{
    NextFrame();
    // The held button is recorded on the press frame. The action is recorded on the release frame,
    // and the scene moves to register setup one frame later and to register the frame after that.
    h.MouseDown(1, 520, 340);  // the new-ID button
    NextFrame();
    EXPECT_EQ(intro->GetLoginHeld(), 1);
    h.MouseUp(1, 300, 100);  // let go elsewhere: the held button still acts
    NextFrame();
    EXPECT_EQ(intro->GetLoginAction(), 1);
    EXPECT_EQ(intro->m_sceneState, kSceneLogin);
    NextFrame();
    EXPECT_EQ(intro->m_sceneState, kSceneRegisterSetup);
    NextFrame();
    EXPECT_EQ(intro->m_sceneState, kSceneRegister);
}

TEST_F(IntroScene, PressOnAButtonsBorderDoesNothing)
{
    NextFrame();
    // These points lie on the new-ID button's edges, 519 and 627 across and 330 and 350 down.
    // Because borders are outside, none of them presses it.
    for (auto [x, y] : {std::pair{519, 340}, std::pair{627, 340}, std::pair{520, 330}, std::pair{520, 350}}) {
        h.Click(1, x, y);
        Frames(2);
        EXPECT_EQ(intro->GetLoginHeld(), 0);
        EXPECT_EQ(intro->m_sceneState, kSceneLogin);
    }
}

TEST_F(IntroScene, PressedButtonIsDrawnOverTheBackground)
{
    NextFrame();
    h.MouseDown(1, 470, 470);  // OK
    NextFrame();
    EXPECT_EQ(intro->GetLoginHeld(), 2);
    const std::vector<uint8_t>& shown = Screen();
    ASSERT_EQ(shown.size(), CIntroLayer::kScreenBytes);
    // The picture's corner at (457, 457); above it the background, but for
    // the focused ID field's rows, where the edit line draws.
    EXPECT_NE(0, std::memcmp(shown.data() + 457 * 800 + 457, intro->Background().data() + 457 * 800 + 457, 12));
    EXPECT_EQ(0, std::memcmp(shown.data(), intro->Background().data(), 195 * 800));
    EXPECT_EQ(0, std::memcmp(shown.data() + 211 * 800, intro->Background().data() + 211 * 800, (457 - 211) * 800));
}

TEST_F(IntroScene, QuitButtonEndsTheGame)
{
    NextFrame();
    // Two frames: one records the click and the next acts on it.
    h.Click(1, 690, 480);
    Frames(2);
    EXPECT_TRUE(IsExiting());
}

TEST_F(IntroScene, TitleMenuWipesThenGoesToTheLoginScreen)
{
    intro->ShowTitle();
    Frames(2);
    ASSERT_EQ(intro->m_sceneState, kSceneTitle);
    // The click frame plus 50 more gives 51 wipe frames with the scene unchanged. The frame after
    // that sees WipeHide return 0 and moves to login setup.
    h.Click(1, 100, 60);  // item 1
    NextFrame();
    // 51 frames of wipe, then the frame that reports it finished.
    Frames(50);
    EXPECT_EQ(intro->m_sceneState, kSceneTitle);
    NextFrame();
    EXPECT_EQ(intro->m_sceneState, kSceneLoginSetup);
    EXPECT_FALSE(IsExiting());
    NextFrame();
    EXPECT_EQ(intro->m_sceneState, kSceneLogin);
}

TEST_F(IntroScene, EnterWithEmptyFieldsTellsTheUserAndSendsNothing)
{
    NextFrame();
    // Scan code 28, which the forms tests name kEnter.
    h.KeyDown(28);
    NextFrame();
    h.KeyUp(28);
    NextFrame();
    ASSERT_EQ(h.Boxes().size(), 1u);
    EXPECT_EQ(h.Boxes()[0].text, "모든 내용을 빠짐없이 입력하십시요");
    // No request was started, so nothing waits on a reply.
    EXPECT_EQ(g_requestPending, 0);
}

TEST_F(IntroScene, DuplicateLoginYesDuringTheFormClearsThePendingRequest)
{
    NextFrame();
    // Simulates a pending request together with the state the dialog's yes leaves; one frame later
    // both are cleared.
    g_requestPending = 1;
    g_playerIdState = 2;  // what the dialog's yes leaves
    NextFrame();
    EXPECT_EQ(g_playerIdState, 0u);
    EXPECT_EQ(g_requestPending, 0);
}

TEST_F(IntroScene, NothingRunsWhileTheViewIsNotRunning)
{
    intro->m_sceneState = kSceneLoginSetup;
    // With m_bRunning at 0, a direct Draw under the display lock does not advance the scene. Once
    // it is restored, the next frame completes the setup.
    view->m_bRunning = 0;
    ASSERT_EQ(view->m_pDisplay->Lock(), 0);
    intro->Draw();
    view->m_pDisplay->Unlock();
    EXPECT_EQ(intro->m_sceneState, kSceneLoginSetup);
    view->m_bRunning = 1;
    NextFrame();
    EXPECT_EQ(intro->m_sceneState, kSceneLogin);
}

TEST_F(IntroScene, UnlistedStatesLeaveTheScreenAlone)
{
    // These values match no scene. The screen is filled with 0x5A under the lock and must come
    // through a frame untouched, with the state kept as well.
    for (int32_t state : {1, 9, 19, 999, -3}) {
        intro->m_sceneState = state;
        ASSERT_EQ(view->m_pDisplay->Lock(), 0);
        std::fill_n(view->m_pDisplay->GetBits(), CIntroLayer::kScreenBytes, 0x5A);
        view->m_pDisplay->Unlock();
        NextFrame();
        EXPECT_TRUE(std::all_of(Screen().begin(), Screen().end(), [](uint8_t p) { return p == 0x5A; })) << state;
        EXPECT_EQ(intro->m_sceneState, state);
    }
}

TEST_F(IntroScene, InTheWorldTheLayerLeavesTheDisplayOnce)
{
    // In the world scene the layer removes itself from the display on that frame, without
    // reporting that it has finished.
    intro->m_sceneState = kSceneInWorld;
    NextFrame();
    EXPECT_FALSE(view->m_pDisplay->Holds(intro));
    EXPECT_FALSE(intro->IsFinished());
    view->m_pDisplay->AddLayer(intro);  // put back by hand: nothing takes it again
    NextFrame();
    EXPECT_TRUE(view->m_pDisplay->Holds(intro));
    view->m_pDisplay->RemoveLayer(intro);
}

TEST(IntroSceneArchive, MissingScreenPictureIsReportedOnceAndEndsTheGame)
{
    CHarness h{5000};
    CFakeServer server;
    server.UseForClient();
    server.Register();
    // The test archive replaces the game data while it lives. After two frames, ShowTitle must end
    // the game with exactly one message box.
    CTestArchive archive(CIntroArchive::Game(64, 48, "logo.tle"), false);
    ASSERT_TRUE(h.Start());
    ASSERT_TRUE(h.RunUntil([] { return g_gameFrameCount >= 2; }, 1000));
    g_pView->m_pIntroLayer->ShowTitle();
    h.RunUntil([] { return IsExiting(); }, 1000);
    EXPECT_TRUE(IsExiting());
    ASSERT_EQ(h.Boxes().size(), 1u);
    // The client keeps running until it quits, and the box count must still be 1: the failure is
    // shown once, not once per frame.
    h.RunUntil([&] { return h.Quit(); }, 20000);
    EXPECT_EQ(h.Boxes().size(), 1u);
}

// ---- the class chooser ---------------------------------------------------

TEST_F(IntroScene, ClickingASideFigureTurnsItToTheFront)
{
    EnterChooser();
    EXPECT_EQ(FrontId(), 1);
    // Five frames follow with no figure facing front, after which item index 5 with id 6 is in
    // front. The selection stays 0 because a turn does not select anything.
    h.Click(1, 100, 350);  // lower left: +60, the figure at 300 degrees comes round
    NextFrame();
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(FrontId(), -1);
        NextFrame();
    }
    EXPECT_EQ(FrontId(), 6);
    EXPECT_EQ(intro->GetFrontItem(), 5);
    EXPECT_EQ(intro->GetChooserSelection(), 0);
}

TEST_F(IntroScene, ClickingTheFrontFigureSelectsItWithoutTurning)
{
    EnterChooser();
    // A click on the front figure sets the selection to that figure's id and queues no turn.
    h.Click(1, 400, 350);
    NextFrame();
    EXPECT_EQ(intro->GetChooserSelection(), 1);
    EXPECT_EQ(FrontId(), 1);
    EXPECT_EQ(intro->GetItem(0).GetPending(), 0);
}

TEST_F(IntroScene, DoubleClickBeforeASelectionDoesNothing)
{
    EnterChooser();
    // With a slot chosen but no figure selected, the double click neither picks a class nor
    // changes the slot flag.
    g_selectedSlot = 2;
    h.Click(1, 100, 350);
    NextFrame();
    h.Click(1, 100, 350);  // the second press is a double click
    Frames(10);
    EXPECT_EQ(intro->m_sceneState, kSceneChooser);
    EXPECT_EQ(g_slotExists[1], 1);
    // The first click's turn only.
    EXPECT_EQ(FrontId(), 6);
}

TEST_F(IntroScene, DoubleClickOnTheSelectedFrontFigureChoosesItsClass)
{
    EnterChooser();
    g_selectedSlot = 2;
    h.Click(1, 100, 350);
    Frames(8);
    ASSERT_EQ(FrontId(), 6);
    h.Click(1, 400, 350);  // selects the front figure
    NextFrame();
    ASSERT_EQ(intro->GetChooserSelection(), 6);
    h.Click(1, 400, 350);  // the double click
    NextFrame();
    // The selection is 6, so the class byte written is 6 - 1.
    EXPECT_EQ(g_loginRecord.bytes[293 + 2], 5);  // slot 2's kind: id - 1
    EXPECT_EQ(g_loginRecord.bytes[335 + 2], 1);  // level 1
    EXPECT_EQ(g_slotExists[1], 0);
    EXPECT_EQ(intro->m_sceneState, kSceneCharacterSetup);
}

TEST_F(IntroScene, ColourButtonsWrapAndHoldTheCarouselThatFrame)
{
    EnterChooser();
    // A down and A up wrap around the range 0..7.
    h.Click(1, 640, 514);  // A down, inclusive corner: 0 -> 7
    NextFrame();
    EXPECT_EQ(intro->GetColourA(), 7);
    h.Click(1, 781, 545);  // A up: 7 -> 0
    NextFrame();
    EXPECT_EQ(intro->GetColourA(), 0);
    h.Click(1, 740, 544);  // the rows overlap: the first button (A up) wins
    NextFrame();
    EXPECT_EQ(intro->GetColourA(), 1);
    h.Click(1, 740, 560);  // B up
    NextFrame();
    EXPECT_EQ(intro->GetColourB(), 1);
    // The turn moves the angle 10 per frame.
    h.Click(1, 682, 560);  // right edge is outside: a carousel click (lower right, -60)
    NextFrame();
    EXPECT_EQ(intro->GetColourB(), 1);
    EXPECT_EQ(intro->GetItem(0).GetAngle(), 350);
    // The colour still steps, but the carousel holds 350 on that frame and resumes to 340 on the
    // next.
    h.Click(1, 641, 560);  // B down, mid-turn: no step this frame
    NextFrame();
    EXPECT_EQ(intro->GetColourB(), 0);
    EXPECT_EQ(intro->GetItem(0).GetAngle(), 350);
    NextFrame();
    EXPECT_EQ(intro->GetItem(0).GetAngle(), 340);
}

TEST_F(IntroScene, NameBannerSlidesInOnlyAtRest)
{
    EnterChooser();
    const int before = intro->GetNameScroll();
    NextFrame();
    // At rest the banner advances 16 per frame.
    EXPECT_EQ(intro->GetNameScroll(), before + 16);
    // A turn resets the scroll to 0 and holds it there until the turn ends; once the figures stop,
    // it grows again.
    h.Click(1, 600, 350);  // -60: the banner restarts and waits for the turn
    Frames(3);
    EXPECT_EQ(intro->GetNameScroll(), 0);
    Frames(4);
    EXPECT_GT(intro->GetNameScroll(), 0);
}

}  // namespace
