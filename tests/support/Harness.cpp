/*
 * Runs a whole client in-process on the headless platform. ResetGameGlobals returns every
 * process-wide object the game keeps to its start state; the constructor and the destructor both
 * call it, so each harness begins and ends from that state. Start supplies a fallback server and
 * archive when the test has none, then runs the application's start-up. The stepping methods
 * advance the platform loop one pass at a time, and the input methods hand it raw events. Debug
 * output goes into m_debug through a sink set in the constructor and cleared in the destructor.
 */
#include "support/Harness.h"

#include "support/FakeServer.h"

#include "app/CommandRing.h"
#include "app/ExitGame.h"
#include "app/FrameClock.h"
#include "app/HandOff.h"
#include "app/MouseState.h"
#include "app/QuillonApp.h"
#include "app/QuillonView.h"
#include "app/ReceiveDispatch.h"
#include "audio/MusicPlayer.h"
#include "audio/SoundManager.h"
#include "core/Blit.h"
#include "core/DibIO.h"
#include "core/HotKey.h"
#include "core/PaletteManager.h"
#include "core/ResFile.h"
#include "fixtures/IntroArchive.h"
#include "fixtures/TestArchive.h"
#include "intro/IntroLayer.h"
#include "script/ScriptManager.h"
#include "world/FieldFrame.h"
#include "world/StageLoader.h"
#include "net/PacketAssembler.h"
#include "core/TileSet.h"
#include "platform/Crt.h"
#include "platform/Debug.h"
#include "platform/LauncherAtoms.h"
#include "platform/Loop.h"
#include "platform/Process.h"
#include "platform/Settings.h"
#include "ui/InputFocus.h"
#include "colony/ColonyService.h"
#include "effects/EffectsService.h"
#include "rules/CalcData.h"
#include "rules/GameData.h"
#include "rules/ItemData.h"
#include "script/ScriptService.h"
#include "social/ChatLine.h"
#include "social/ListStream.h"
#include "social/SocialService.h"
#include "ui/FieldView.h"
#include "ui/FloatTextList.h"
#include "ui/MessageRing.h"
#include "ui/NoticeList.h"
#include "ui/WidgetGlobals.h"
#include "windows/DispatchCommands.h"
#include "windows/MouseCursor.h"
#include "windows/DaradirUzedo.h"
#include "windows/HotKeyButton.h"
#include "windows/ItemList.h"
#include "windows/SystemWindows.h"
#include "windows/PlayerInfo.h"
#include "windows/UiService.h"
#include "world/ZoneFlags.h"

void ResetGameGlobals()
{
    ResetFrameClock();
    ResetInputState();
    ResetExitState();
    FreeHotKeys();
    ResCloseArchive();
    g_commandRing.Reset();
    g_colonyMode = 0;
    g_inputFocus.Reset();
    ResetWidgetGlobals();
    ResetUiLayerGlobals();
    ResetHotKeyButtons();
    plat::SetLauncherAtoms(nullptr);
    g_musicPlayer.Reset();
    g_mixer.Close();
    g_soundManager.Reset();
    ResetBlitContexts();
    ResetPaletteCycleCount();
    ResetScreenShots();
    g_cursorTileSet.FreeFrames();
    g_handOff = HandOffData{};
    ResetReceiveState();
    ResetIntroState();
    CScriptManager::Reset();
    ResetStageLoader();
    ResetColonyState();
    SetPacketSource(nullptr);
    // Seeding with a fixed value makes the random sequence repeat from one harness to the next.
    plat::SRand(1);
    // The rules, the records and the service seams.
    ResetCalcData();
    FreeGameData();
    g_itemData.Reset();
    g_playerInfo.Reset();
    g_itemList.Clear();
    ResetDispatchGlobals();
    ResetFieldFrame();
    g_zoneFlags.fill(0);
    g_messageRing.Clear();
    g_floatTexts.Clear();
    g_noticeList.Clear();
    // Unlike the values cleared around it, the field view's right edge is restored to 800 rather
    // than to zero.
    SetFieldViewRight(800);
    g_currentNoticeLine = nullptr;
    g_mouseCursor = CMouseCursor{};
    g_lastMouseCursor = CMouseCursor{};
    g_rescuerId = 0;
    g_rescueBattle = 0;
    SetEffects(nullptr);
    SetUi(nullptr);
    SetSocial(nullptr);
    SetColony(nullptr);
    SetScripts(nullptr);
    ResetBoardState();
}

CHarness::CHarness(uint32_t clockStart) : m_platform(plat::HeadlessConfig{clockStart, true})
{
    // Runs before anything else, so state left by an earlier harness in the same process cannot
    // reach this one.
    ResetGameGlobals();
    plat::SetDebugSink([this](std::string_view text) { m_debug.append(text); });
}

CHarness::~CHarness()
{
    // ExitInstance runs only when Start was called.
    if (m_started)
        theApp.ExitInstance();
    // The server goes before the globals are reset. The sink is cleared while m_debug still
    // exists, so later output is not written into a destroyed string. The archive is released
    // last, after ResCloseArchive in the reset has closed it.
    m_server.reset();
    plat::SetDebugSink({});
    ResetGameGlobals();
    plat::SetCommandLine("");
    m_archive.reset();
}

plat::CMessageLoop& CHarness::Loop() { return plat::Loop(); }

CFakeServer& CHarness::Server()
{
    // The server is made and registered once; later calls return the same one.
    if (!m_server) {
        m_server = std::make_unique<CFakeServer>();
        m_server->UseForClient();
        m_server->Register();
    }
    return *m_server;
}

bool CHarness::Start(const std::string& commandLine)
{
    // The fake server is made only when the settings hold no port (absent or zero). A test that
    // stored its own port, as CSampleTown does, keeps its own server.
    if (!plat::Settings().GetDword("Software\\Brennix\\Quorvel\\Server", "Port"))
        Server();
    plat::SetCommandLine(commandLine);
    // Without an archive of the test's own, the smallest one start-up accepts
    // with the pictures the intro scenes open.
    if (!CTestArchive::AnyInstalled())
        m_archive = std::make_unique<CTestArchive>(CIntroArchive::Game(), false);
    // Set before start-up runs, so the destructor calls ExitInstance even when InitInstance fails.
    m_started = true;
    return theApp.InitInstance() != 0;
}

bool CHarness::Step() { return plat::Loop().Step(); }

void CHarness::Steps(int n)
{
    // Stops early once a step reports that the loop has quit.
    for (int i = 0; i < n && Step(); ++i) {
    }
}

bool CHarness::RunUntil(const std::function<bool()>& pred, int maxSteps)
{
    // pred is checked before each step, so a predicate that already holds costs no steps. If the
    // loop quits, the answer is pred's value at that moment.
    for (int i = 0; i < maxSteps; ++i) {
        if (pred())
            return true;
        if (!Step())
            return pred();
    }
    // After maxSteps passes, pred gets one last check.
    return pred();
}

void CHarness::RunForMs(uint32_t ms)
{
    // Unsigned subtraction keeps the elapsed time right across a wrap: with start 4294967290 and
    // now 10, elapsed is 16. The default step limit also ends the run if the clock never moves by
    // ms.
    const uint32_t start = Clock().NowMs();
    RunUntil([&] { return Clock().NowMs() - start >= ms; });
}

bool CHarness::Quit() { return plat::Loop().QuitPosted(); }

void CHarness::KeyDown(uint8_t scan, bool extended, bool repeat)
{
    // Each input method fills only the fields its kind of event uses and hands the event to the
    // loop.
    plat::RawEvent e;
    e.kind = plat::RawKind::KeyDown;
    e.scan = scan;
    e.extended = extended;
    e.repeat = repeat;
    plat::Loop().InjectInput(e);
}

void CHarness::KeyUp(uint8_t scan, bool extended)
{
    plat::RawEvent e;
    e.kind = plat::RawKind::KeyUp;
    e.scan = scan;
    e.extended = extended;
    plat::Loop().InjectInput(e);
}

void CHarness::KeyPress(uint8_t scan, bool extended)
{
    // Down and up are injected back to back with no step between them.
    KeyDown(scan, extended);
    KeyUp(scan, extended);
}

void CHarness::MouseMove(int x, int y)
{
    plat::RawEvent e;
    e.kind = plat::RawKind::MouseMove;
    e.x = x;
    e.y = y;
    plat::Loop().InjectInput(e);
}

void CHarness::MouseDown(int button, int x, int y)
{
    plat::RawEvent e;
    e.kind = plat::RawKind::ButtonDown;
    e.button = button;
    e.x = x;
    e.y = y;
    plat::Loop().InjectInput(e);
}

void CHarness::MouseUp(int button, int x, int y)
{
    plat::RawEvent e;
    e.kind = plat::RawKind::ButtonUp;
    e.button = button;
    e.x = x;
    e.y = y;
    plat::Loop().InjectInput(e);
}

void CHarness::Click(int button, int x, int y)
{
    MouseDown(button, x, y);
    MouseUp(button, x, y);
}

void CHarness::HeldClick(int x, int y, uint32_t holdMs)
{
    // Button 1 is the left one. 100 ms of virtual time run after the move and after the release,
    // and holdMs while the button is held.
    MouseMove(x, y);
    RunForMs(100);
    MouseDown(1, x, y);
    RunForMs(holdMs);
    MouseUp(1, x, y);
    RunForMs(100);
}

void CHarness::FocusLost()
{
    // Focus events carry no fields beyond their kind.
    plat::RawEvent e;
    e.kind = plat::RawKind::FocusLost;
    plat::Loop().InjectInput(e);
}

void CHarness::FocusGained()
{
    plat::RawEvent e;
    e.kind = plat::RawKind::FocusGained;
    plat::Loop().InjectInput(e);
}
