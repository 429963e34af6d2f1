/*
 * Checks the order of work the message loop does in one Step, using the headless platform and its
 * virtual clock, which the tests advance by hand. Every handler appends to the shared g_log, which
 * SetUp clears before installing the idle handler and the view. The tests cover five things:
 * dispatch order, timers that fire at most once per pass, idle waits that move the clock, quitting
 * before idle, and a focus loss held back after a message box until a grace period has passed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Dialogs.h"
#include "platform/Loop.h"
#include "platform/headless/HeadlessPlatform.h"

namespace {

// Shared by every handler, so a single vector shows the order of calls across targets, views, idle
// and sources.
std::vector<std::string> g_log;

struct Target : plat::IMessageTarget {
    void OnMessage(uint32_t msg, uintptr_t w, intptr_t) override
    {
        g_log.push_back("msg " + std::to_string(msg) + ":" + std::to_string(w));
        if (msg == 99)
            plat::Loop().PostMessage(this, 100);  // posted during dispatch: before pending input
    }
};

struct View : plat::IWindowHandler {
    // Only the low byte of the flags is logged, so a key event injected with scan 16 shows up as
    // "key 16".
    void OnKeyDown(uint32_t, uint32_t, uint32_t f) override { g_log.push_back("key " + std::to_string(f & 255)); }
};

struct Idle : plat::IIdleHandler {
    int calls = 0;
    uint32_t wait = 0;
    int OnIdle(long) override
    {
        ++calls;
        g_log.push_back("idle");
        return 1;
    }
    uint32_t IdleWaitMs() override { return wait; }
};

struct Source : plat::IEventSource {
    int pumps = 0;
    void Pump() override
    {
        ++pumps;
        g_log.push_back("pump");
    }
};

class MessageLoop : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_log.clear();
        plat::Loop().SetIdleHandler(&idle);
        plat::Loop().SetWindowHandlers(&view, nullptr);
    }
    // Declared first, so the headless platform and its clock are built before the handlers and
    // outlive them.
    plat::CHeadlessPlatform platform;
    Target target;
    View view;
    Idle idle;
};

plat::RawEvent KeyEvent(uint8_t scan)
{
    plat::RawEvent e;
    e.kind = plat::RawKind::KeyDown;
    e.scan = scan;
    return e;
}

TEST_F(MessageLoop, SourcesThenPostedThenInputThenTimersThenIdle)
{
    Source source;
    plat::Loop().AddEventSource(&source);
    plat::Loop().SetTimer(&target, 7, 10, nullptr);
    platform.clock.Advance(10);
    plat::Loop().InjectInput(KeyEvent(16));
    plat::Loop().PostMessage(&target, 99, 1);
    ASSERT_TRUE(plat::Loop().Step());
    // msg 100 is posted while msg 99 is dispatched, yet it still comes before the key injected
    // earlier. The timer message carries its id 7 as wParam, because the clock was advanced by one
    // full period.
    EXPECT_EQ(g_log, (std::vector<std::string>{"pump", "msg 99:1", "msg 100:0", "key 16",
                                               "msg 275:7", "idle"}));
    plat::Loop().RemoveEventSource(&source);
}

TEST_F(MessageLoop, TimerFiresOncePerPassAndMissedPeriodsDoNotQueue)
{
    int fired = 0;
    plat::Loop().SetTimer(&target, 16, 1000, [&](uint32_t id) {
        EXPECT_EQ(id, 16u);
        ++fired;
    });
    plat::Loop().Step();
    EXPECT_EQ(fired, 0);
    platform.clock.Advance(5000);  // five periods late
    plat::Loop().Step();
    plat::Loop().Step();
    // Two steps after being five periods late still give one firing, because missed periods are
    // not queued.
    EXPECT_EQ(fired, 1);
    platform.clock.Advance(1000);
    plat::Loop().Step();
    EXPECT_EQ(fired, 2);
    EXPECT_TRUE(plat::Loop().KillTimer(&target, 16));
    platform.clock.Advance(1000);
    plat::Loop().Step();
    EXPECT_EQ(fired, 2);
    EXPECT_FALSE(plat::Loop().KillTimer(&target, 16));
}

TEST_F(MessageLoop, IdleWaitAdvancesTheVirtualClockOnlyWhenAsked)
{
    const uint32_t t0 = platform.clock.NowMs();
    plat::Loop().Step();
    EXPECT_EQ(platform.clock.NowMs(), t0);
    idle.wait = 1;
    plat::Loop().Step();
    // With wait set to 1, a step moves the virtual clock on by exactly 1 ms.
    EXPECT_EQ(platform.clock.NowMs(), t0 + 1);
    // A pending message means there is work: no wait.
    plat::Loop().PostMessage(&target, 1);
    plat::Loop().Step();
    EXPECT_EQ(platform.clock.NowMs(), t0 + 2);
}

TEST_F(MessageLoop, QuitStopsBeforeIdleAndForgottenTargetsGetNothing)
{
    Target other;
    plat::Loop().PostMessage(&other, 5);
    plat::Loop().ForgetTarget(&other);
    plat::Loop().PostQuitMessage(3);
    // Step returns false once the quit is seen, and the exit code is the one posted. Neither idle
    // nor the forgotten target's message runs.
    EXPECT_FALSE(plat::Loop().Step());
    EXPECT_EQ(plat::Loop().ExitCode(), 3);
    EXPECT_EQ(idle.calls, 0);
    EXPECT_TRUE(g_log.empty());
}

// Tells when the frame heard of the focus, in ms of the virtual clock.
struct Frame : plat::IWindowHandler {
    void OnActivateApp(bool active) override
    {
        log.push_back((active ? "active " : "inactive ") + std::to_string(plat::NowMs() - since));
    }
    uint32_t since = 0;
    std::vector<std::string> log;
};

// A focus loss told soon after a box of ours closed may be the box's own,
// told late: it waits for the focus to come back. When the focus does not,
// the player has switched away, and the frame hears of it once the grace
// has passed.
TEST_F(MessageLoop, AFocusLossSoonAfterABoxWaitsForTheFocusToComeBack)
{
    Frame frame;
    plat::Loop().SetWindowHandlers(&view, &frame);
    auto focus = [](plat::RawKind kind) {
        plat::RawEvent e;
        e.kind = kind;
        plat::Loop().InjectInput(e);
    };
    for (const bool comesBack : {false, true}) {
        SCOPED_TRACE(comesBack ? "the focus comes back" : "switched away");
        frame.log.clear();
        frame.since = platform.clock.NowMs();
        plat::MessageBox("", "box");  // closed at once
        // Steps of 10 ms over twice the grace. The loss comes at 100 ms and the regain at 450 ms.
        // With no regain, the frame hears "inactive" at 500 ms; with one, it hears only "active".
        for (uint32_t t = 0; t < 2 * plat::CInputRouter::kOwnWindowFocusGraceMs; t += 10) {
            if (t == 100)
                focus(plat::RawKind::FocusLost);
            if (t == 450 && comesBack)
                focus(plat::RawKind::FocusGained);
            plat::Loop().Step();
            platform.clock.Advance(10);
        }
        EXPECT_EQ(frame.log, comesBack ? std::vector<std::string>{"active 450"}
                                       : std::vector<std::string>{"inactive 500"});
    }
    // Long after any box, a loss is told at once.
    frame.log.clear();
    frame.since = platform.clock.NowMs();
    focus(plat::RawKind::FocusLost);
    plat::Loop().Step();
    // With no box recently closed, the loss reaches the frame on the very next step, 0 ms later.
    EXPECT_EQ(frame.log, std::vector<std::string>{"inactive 0"});
}

}  // namespace
