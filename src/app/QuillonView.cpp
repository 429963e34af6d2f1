/*
 * Runs the game's view. Its first frame builds the display, palette, text layer and every layer,
 * showing a loading screen after each step. Before play it connects either to the default server
 * or, on the launcher path, to the hand-off host, then waits for a two-byte login reply. Each
 * scheduled frame dispatches received data, starts or stops the keep-alive timer, draws and steps
 * the scripts. The view's own input handlers write into the shared key and mouse latches, and
 * GameFrame clears those latches only on frames that ran. OnDestroy removes each layer from the
 * display before deleting it.
 */
#include "app/QuillonView.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/ExitGame.h"
#include "app/FrameClock.h"
#include "app/HandOff.h"
#include "app/MainFrame.h"
#include "app/MouseState.h"
#include "app/QuillonApp.h"
#include "app/ReceiveDispatch.h"
#include "app/StringTable.h"
#include "audio/MusicPlayer.h"
#include "audio/SoundManager.h"
#include "colony/ColonyService.h"
#include "core/DibIO.h"
#include "core/Display.h"
#include "core/HotKey.h"
#include "core/Locale.h"
#include "core/PaletteManager.h"
#include "core/ResFile.h"
#include "core/TextLayer.h"
#include "effects/EffectManager.h"
#include "intro/IntroLayer.h"
#include "net/MySocket.h"
#include "platform/Clock.h"
#include "platform/Debug.h"
#include "platform/Dialogs.h"
#include "platform/Loop.h"
#include "platform/Settings.h"
#include "platform/Window.h"
#include "script/ScriptManager.h"
#include "social/ListStream.h"
#include "ui/InputFocus.h"
#include "ui/Widget.h"
#include "windows/DaradirUzedo.h"
#include "world/BGLayer.h"
#include "world/FieldFrame.h"
#include "world/GameLayer.h"
#include "world/ObjLayer.h"
#include "world/StageHolder.h"
#include "world/StageLoader.h"

// Set by the constructor and read by free functions that cannot reach the view otherwise. Each of
// them checks it for null.
CQuillonView* g_pView;
// 0 while on the field and 1 in the colony; only ToggleColonyMode flips it.
uint32_t g_colonyMode;

namespace {

constexpr uint32_t kKeepAliveTimerId = 16;
// Both ids are told apart in OnMessage.
constexpr uint32_t kMsgDialogClosed = 0x40B;
constexpr uint32_t kMsgAccountLogin = 0x40C;
constexpr const char* kRegistryPath = "Software\\Brennix\\Quorvel";
// Used unless the settings give a port from 1 to 65535.
constexpr int kDefaultServerPort = 8020;

// The cursor clip before the game started, and the game's own in full screen.
plat::Rect g_savedCursorClip;
// Applied only in full screen, and released in OnDestroy once InitGame has run.
const plat::Rect kGameCursorClip{2, 2, 798, 598};

// Posts a close instead of closing at once, so the window goes from the message loop. It does
// nothing when the frame is missing or already destroyed.
void PostCloseToMainWindow()
{
    CMainFrame* frame = theApp.m_pMainWnd;
    if (frame && frame->IsWindow())
        plat::Loop().PostMessage(frame, plat::kWmClose);
}

void ShowGameString(int id)
{
    plat::MessageBox("", GetGameString(id));
}

// Indexed by stage number through StageMusic.
constexpr const char* kStageMusic[10] = {
    "Ext.mid", "Ext.mid", "Ext.mid", "Summer2.mid", "Summer1.mid",
    "Summcombat1.mid", "Winter2.mid", "Outer.mid", "summcombat1.mid", "wintcombat1.mid",
};
constexpr const char* kColonyMusic = "Simul.mid";

// The windows the colony mode opens and closes.
constexpr int32_t kWndToField = 69;
constexpr int32_t kWndChat = 2;
// All of these are closed when leaving the colony; only 69, the to-field window, is opened on
// entering it.
constexpr int32_t kColonyWindows[] = {69, 59, 60, 65, 64, 61};

CWidget* FindWindow(int32_t id)
{
    // Null before InitGame has made the UI layer and after OnDestroy has deleted it.
    CDaradirUzedo* ui = g_layerHolder.GetLayer();
    return ui ? ui->GetRootContainer()->FindChild(id) : nullptr;
}

void SetWindowState(int32_t id, int32_t state)
{
    if (CWidget* w = FindWindow(id))
        w->SetState(state);
}

// ---- calls into the colony and stage code --------------------------------
// The writing dialogs connect here.
// The stage number is the one the stage loading keeps.
int CurrentStageNumber() { return g_currentMapId; }
void SetCurrentStageNumber(int stage) { g_currentMapId = stage; }
void LoadColonySprites() { Colony().LoadSprites(); }
void UnloadColonySprites() { Colony().UnloadSprites(); }
void LoadColonyCubesFromInventory() { Colony().LoadCubesFromInventory(); }
// 1 the first writing dialog (mail), 2 the second (posts).
void DestroyWritingDialog(int which)
{
    if (!g_pView)
        return;
    (which == 1 ? g_pView->m_mailWriteDlg : g_pView->m_postWriteDlg).DestroyWindow();
}

}  // namespace

const char* StageMusic(int stage)
{
    // A stage outside 0..9 falls back to entry 0. For example, -1 or 12 both give "Ext.mid".
    if (stage < 0 || stage >= 10)
        return kStageMusic[0];
    return kStageMusic[stage];
}

// The loading screen's line of text: white, centred in the band from
// (0, 180) to (800, 230) of the 8-bit frame. The text layer draws it in the
// game's own font.
void DrawLoadingText(uint8_t* bits, const char* text)
{
    // Returns without drawing before LoadPalette has made the text layer.
    if (!g_pTextLayer || !bits || !text)
        return;
    // White is whatever the palette has nearest to it (255 is the key).
    uint8_t white = 15;
    if (g_pPalette) {
        std::array<bool, 256> excluded{};
        // Entry 255 is excluded so the colour used is never the key.
        excluded[255] = true;
        white = static_cast<uint8_t>(CPaletteManager::NearestColor(g_pPalette->GetShownRgb(), 255, 255, 255, excluded));
    }
    const int n = static_cast<int>(std::strlen(text));
    // The last character counts 8 pixels instead of a full advance, so ten characters take 9
    // advances plus 8. The left edge is then (width of the display minus this) / 2.
    const int width = n > 0 ? (n - 1) * CTextLayer::kAsciiAdvance + 8 : 0;
    // No shadow, transparent background; the layer's settings are put back.
    const uint32_t style = g_pTextLayer->GetStyle();
    const uint8_t textColor = g_pTextLayer->GetTextColor();
    const uint8_t backColor = g_pTextLayer->GetBackColor();
    g_pTextLayer->SetTarget(bits, CDisplay::kWidth, CDisplay::kHeight);
    g_pTextLayer->SetColor(0);
    g_pTextLayer->SetColors(white, CTextLayer::kTransparent);
    g_pTextLayer->DrawText((CDisplay::kWidth - width) / 2, 180, text, 0);
    g_pTextLayer->SetColor(style);
    g_pTextLayer->SetColors(textColor, backColor);
}

CQuillonView::CQuillonView()
{
    g_rememberedBattles.fill(0);
    // The picture is loaded at construction, before any display exists.
    m_pPicture = new CDib("data\\1080.bmp");
    m_nonKorean = IsNonKoreanLocale() ? 1 : 0;
    g_pView = this;
}

CQuillonView::~CQuillonView()
{
    // The loop is told to forget this view before its members are freed.
    plat::Loop().ForgetTarget(this);
    FreeHotKeys();
    delete m_pPicture;
    // Clears the global only if no other view has taken its place.
    if (g_pView == this)
        g_pView = nullptr;
}

void CQuillonView::OnInitialUpdate()
{
    // A second call does nothing, so sound and mixer are set up once.
    if (m_initialUpdateDone)
        return;
    m_initialUpdateDone = true;
    plat::Window().ShowCursor(false);  // the game draws its own cursor
    // Without sound the game goes on silent; the result is only traced.
    const int sound = g_soundManager.Init();
    if (sound != 1)
        plat::DebugPrintf("sound: %d %s\n", sound, g_soundManager.GetLastError().c_str());
    g_soundManager.SetListenerPosition(0, 0);
    // The volume control is sought only when the mixer opened.
    if (g_mixer.Open())
        g_mixer.FindVolumeControl();
    // timeBeginPeriod(1): the clock is already millisecond-exact here.
}

// ---- the frame -----------------------------------------------------------

void CQuillonView::GameFrame()
{
    const plat::CInputRouter& input = plat::Loop().Input();
    // Checked on every call, before the schedule, so Ctrl+Alt acts even on frames that do not run.
    if (input.AsyncKeyDown(plat::kVkControl) && input.AsyncKeyDown(plat::kVkMenu))
        ExitGame();

    if (!g_firstFrameDone) {
        g_firstFrameDone = 1;
        // Built inside the first call, so every layer exists before the first scheduled frame.
        InitGame();
    }

    g_frameNow = g_frameTime;
    const FrameDecision d = ScheduleFrame(g_frameNow, g_nextFrameDue, g_frameScheduleStarted);
    // Kept for the app's idle wait, which returns 0 after a frame that ran and 1 otherwise.
    m_frameRan = d.run;
    if (d.run) {
        g_frameScheduleStarted = true;
        ++g_gameFrameCount;
        // A frame the schedule marks to skip drawing still runs, but is flagged as not presented.
        g_frameNotPresented = d.skipDraw ? 1 : 0;
        g_nextFrameDue = d.nextDue;

        // Received data is dispatched before the keep-alive update and drawing, so this frame
        // draws what arrived.
        ReceiveDispatch();
        UpdateKeepAliveTimer();

        // Once the intro has returned to scene state 0 and finished, its flag is cleared and it
        // leaves the display.
        if (m_pIntroLayer && m_pIntroLayer->GetSceneState() == 0 && m_pIntroLayer->IsFinished()) {
            m_pIntroLayer->ClearFinished();
            if (m_pDisplay)
                m_pDisplay->RemoveLayer(m_pIntroLayer);
        }
        if (m_pIntroLayer && m_pIntroLayer->IsFinished())
            g_frameNotPresented = 0;

        if (m_pDisplay)
            m_pDisplay->Draw();
        // The scripts step in the UI layer's frame; while the field does
        // not draw that layer yet, they step here.
        if (g_uiFrameRan != g_gameFrameCount)
            CScriptManager::StepAll();
        if (g_pPalette)
            g_pPalette->Update();
    }

    // The latches are cleared only on frames that ran, so input arriving between frames waits for
    // the next one.
    if (d.run) {
        // The Alt accelerators fake a key press; it is taken back once a
        // frame has seen it, as the latches are. Keys pressed in between
        // change the last key, so the faked ones are remembered.
        if (g_accelKeyFlag) {
            g_accelKeyFlag = 0;
            g_keyState[56] = 0;
            // Only the faked keys are released; a key the player really holds stays down.
            for (size_t scan = 0; scan < m_fakedKeys.size(); ++scan)
                if (m_fakedKeys[scan])
                    g_keyState[scan] = 0;
        }
        m_fakedKeys.reset();
        g_lastKey = 0;
        g_mouseState.ResetMouseEvents();
    }
}

void CQuillonView::InitGame()
{
    // The clip in force before the game is saved before the display can change it.
    g_savedCursorClip = plat::Window().GetClipCursor();

    DisplayParams params;
    params.window = &plat::Window();
    params.width = CDisplay::kWidth;
    params.height = CDisplay::kHeight;
    params.modeWidth = CDisplay::kWidth;
    params.modeHeight = CDisplay::kHeight;
    params.bitsPerPixel = 8;
    params.spareSwitch = 1;
    params.fullScreen = 1;
    params.toggleLock = 1;
    params.registryPath = kRegistryPath;
    m_pDisplay = new CDisplay(params);

    // Makes the palette, text layer, fonts and stage holder. It posts a quit when the fonts are
    // missing, which the test below sees.
    LoadPalette();
    // A display or palette that cannot be had has already asked to quit.
    if (!m_pDisplay->Ok() || plat::Loop().QuitPosted())
        return;
    // The first call must pass 0, because only then is the loading picture read that later calls
    // copy.
    ShowLoading(0);

    g_layerHolder.SetLayer(new CDaradirUzedo(m_pDisplay));
    ShowLoading(10);

    m_pBGLayer = new CBGLayer(m_pDisplay);
    ShowLoading(20);

    // The object layer takes the background layer, so that one is made first.
    m_pObjLayer = new CObjLayer(m_pDisplay, m_pBGLayer);
    ShowLoading(30);

    g_musicPlayer.SetNotifyWindow(theApp.m_pMainWnd);
    ExtractMusicFiles();
    ShowLoading(40);

    // The effect manager takes the object layer, so it comes after it.
    m_pEffectManager = new CEffectManager(m_pObjLayer);
    InstallAbilityHooks();
    ShowLoading(50);

    m_pIntroLayer = new CIntroLayer(m_pDisplay);
    ShowLoading(60);

    m_pGameLayer = new CGameLayer(m_pDisplay);
    ShowLoading(70);

    m_pDisplay->InitDirectDraw();
    if (m_pDisplay->IsFullScreen())
        plat::Window().ClipCursor(&kGameCursorClip);

    if (g_pStageHolder)
        g_pStageHolder->LoadObjectFiles();
    // 101 draws the "Complete" line, while 102 blanks the screen with no text.
    ShowLoading(101);

    m_pBoardSocket = new CMySocket;
    m_pMailSocket = new CMySocket;
    ShowLoading(102);

    // The intro is added last, so it is the first layer drawn once loading ends.
    m_pDisplay->AddLayer(m_pIntroLayer);
}

void CQuillonView::ShowLoading(int percent)
{
    // Every percent is recorded in order, e.g. 0, 10, 20 … 70, 101, 102.
    m_loadingSteps.push_back(percent);
    plat::DebugPrintf("loading %d\n", percent);
    if (percent == 0)
        ReadLoadingPicture();
    RestorePalette(false);
    // A failed Lock returns nonzero, and that step is drawn no further.
    if (!m_pDisplay || m_pDisplay->Lock() != 0)
        return;
    uint8_t* bits = m_pDisplay->GetBits();
    if (!bits) {
        m_pDisplay->Unlock();
        return;
    }
    // Copies kLoadingPictureSize bytes from the picture, which ShowLoading(0) has filled. At 102
    // the frame is zeroed instead.
    if (percent >= 102)
        std::memset(bits, 0, kLoadingPictureSize);
    else
        std::memcpy(bits, m_loadingPicture.data(), kLoadingPictureSize);
    m_pDisplay->Unlock();

    if (percent <= 101) {
        char text[64];
        if (percent == 101)
            std::snprintf(text, sizeof text, "Loading Tolmar Resource Complete...");
        else
            std::snprintf(text, sizeof text, "Loading Tolmar Resource File. %d%%", percent);
        if (uint8_t* dc = m_pDisplay->GetDC()) {
            DrawLoadingText(dc, text);
            m_pDisplay->ReleaseDC(dc);
        }
    }
    m_pDisplay->SetNeedsFlip(1);
    m_pDisplay->Draw();
}

void CQuillonView::ReadLoadingPicture()
{
    // A missing or short picture leaves the rest of the screen black.
    m_loadingPicture.assign(kLoadingPictureSize, 0);
    const int h = ResOpen("data\\loading.bin");
    if (h < 0) {
        plat::DebugOut("loading.bin not found\n");
        return;
    }
    ResRead(m_loadingPicture.data(), 1, m_loadingPicture.size(), h);
    ResClose(h);
}

void CQuillonView::LoadPalette()
{
    // The previous palette, text layer and stage holder are deleted and remade, so calling this
    // again replaces the shared objects.
    delete g_pPalette;
    g_pPalette = new CPaletteManager(m_pDisplay);
    delete g_pTextLayer;
    g_pTextLayer = new CTextLayer(m_pDisplay);
    // Installed only after the new text layer exists.
    InstallFormFieldCheck();

    g_pPalette->LoadPalette("data\\Tolmar.PAL");
    g_pPalette->LoadTransTable("data\\TransTable.tbl");
    // The fonts are part of the game's data: without them the game ends.
    if (!g_pTextLayer->LoadFonts("data\\Shan.fnt", "data\\Seng.fnt"))
        plat::Loop().PostQuitMessage(-1);
    g_pPalette->BuildShadeTables();
    g_pPalette->BuildTintTables();

    RegisterHotKeys();

    delete g_pStageHolder;
    g_pStageHolder = new CStageHolder(this);
    g_pStageHolder->LoadCursor();

    g_musicPlayer.SetVolume(GetMusicVolume());
}

void CQuillonView::RegisterHotKeys()
{
    // Freed first, so a repeated call does not register any combination twice.
    FreeHotKeys();
    AddHotKey(100, {29, 15});
    AddHotKey(4, {29, 31});
    AddHotKey(5, {29, 30});
    AddHotKey(6, {29, 47});
    AddHotKey(7, {29, 34});
    AddHotKey(11, {29, 21});
    // These five combinations exist only when g_gmFlag is set.
    if (g_gmFlag) {
        AddHotKey(48, {29, 48});
        AddHotKey(49, {29, 49});
        AddHotKey(50, {29, 22});
        AddHotKey(51, {29, 50});
        AddHotKey(89, {29, 19});
    }
    AddHotKey(18, {29, 45});
    AddHotKey(109, {29, 2});
    AddHotKey(108, {29, 3});
    AddHotKey(146, {29, 16});
}

void CQuillonView::RestorePalette(bool fromSystem)
{
    // There is no system palette here: "from the system" keeps the palette
    // the game shows.
    if (fromSystem || !g_pPalette)
        return;
    // Reloads the game palette file by name; the shown palette is not read back.
    g_pPalette->LoadPalette("Tolmar.PAL");
}

// ---- connecting ----------------------------------------------------------

void CQuillonView::CreateMainSocket()
{
    // Made once; later calls keep the existing socket.
    if (!g_pMainSocket)
        g_pMainSocket = new CMySocket;
}

int CQuillonView::ConnectDefaultServer()
{
    // The built-in server: loopback unless the settings name another.
    std::string host = "127.0.0.1";
    int port = kDefaultServerPort;
    plat::ISettings& s = plat::Settings();
    // An empty host string counts as unset. For example, a port of 70000 is ignored, leaving 8020.
    if (auto h = s.GetString("Software\\Brennix\\Quorvel\\Server", "Host"); h && !h->empty())
        host = *h;
    if (auto p = s.GetDword("Software\\Brennix\\Quorvel\\Server", "Port"); p && *p > 0 && *p < 65536)
        port = static_cast<int>(*p);
    return g_pMainSocket->Connect(host.c_str(), port);
}

int CQuillonView::ConnectPortalServer(const char* host, int port)
{
    return g_pMainSocket->Connect(host, port);
}

void CQuillonView::ConnectStep()
{
    // A connecting pass never counts as a run frame, so the idle wait stays at 1 ms.
    m_frameRan = false;
    // The connection is attempted on one call only; later calls just check the login reply.
    if (g_connectOnce) {
        g_connectOnce = 0;
        CreateMainSocket();
        if (IsHandOffPath()) {
            int r = ConnectPortalServer(g_handOff.host.c_str(), g_handOff.port);
            // Nothing is sent when the connection failed, and a send of fewer than one byte also
            // counts as failure.
            int sent = r < 0 ? 0
                             : g_pMainSocket->SendCommand(g_handOff.text.data(),
                                                          static_cast<int>(g_handOff.text.size()));
            if (r < 0 || sent < 1) {
                ShowGameString(IDS_SERVER_UNAVAILABLE);
                PostCloseToMainWindow();
                return;
            }
            m_waitingLoginReply = true;
            // The wait is measured from the moment the hand-off text was sent.
            m_loginReplyDeadline = plat::NowMs() + kLoginReplyTimeoutMs;
        } else if (ConnectDefaultServer() < 0) {
            ShowGameString(IDS_SERVER_UNAVAILABLE);
            PostCloseToMainWindow();
            return;
        }
    }

    if (!IsHandOffPath()) {
        // Without the hand-off path, play starts as soon as the connect call succeeds.
        m_bRunning = 1;
        return;
    }
    if (!m_waitingLoginReply)
        return;
    // 0 starts play, and 1 and 3 show a message and close. -1 means no view or socket and stops
    // waiting silently. Any other value (2) means keep waiting.
    switch (ReadLoginReply()) {
    case 0:
        m_waitingLoginReply = false;
        m_bRunning = 1;
        return;
    case 1:
        m_waitingLoginReply = false;
        plat::MessageBox("", "귀하의 아이디로 다른 사용자가 사용하고 있습니다.");
        PostCloseToMainWindow();
        return;
    case 3:
        m_waitingLoginReply = false;
        ShowGameString(IDS_SERVER_UNAVAILABLE);
        PostCloseToMainWindow();
        return;
    case -1:
        m_waitingLoginReply = false;
        return;
    default:
        break;
    }
    // ReadLoginReply may already have started the exit when the socket closed; waiting then stops.
    if (IsExiting()) {
        m_waitingLoginReply = false;
        return;
    }
    // The signed difference survives the millisecond clock wrapping. For example, deadline
    // 0xFFFFFF00 and now 0x00000010 give 272, so the wait has expired.
    if (static_cast<int32_t>(plat::NowMs() - m_loginReplyDeadline) >= 0) {
        m_waitingLoginReply = false;
        ShowGameString(IDS_SERVER_UNAVAILABLE);
        PostCloseToMainWindow();
    }
}

int ReadLoginReply()
{
    if (!g_pView || !g_pMainSocket)
        return -1;
    char reply[2];
    // Peek leaves the bytes in place, so a single arrived byte waits for its partner on a later
    // call.
    int n = g_pMainSocket->Peek(reply, 2);
    // A closed socket gives no more bytes: a partial reply is a lost line.
    if (n < 0 || (n < 2 && !g_pMainSocket->IsOpen())) {
        // A server that was never reached is "unavailable", not "lost".
        ShowGameString(g_pMainSocket->HasConnected() ? IDS_CONNECTION_LOST : IDS_SERVER_UNAVAILABLE);
        ExitGame();
        return 2;
    }
    if (n < 2)
        return 2;  // both bytes must have arrived
    int len = 2;
    // Only now are the two bytes consumed.
    g_pMainSocket->Read(reply, len);
    if (reply[0] == '~' && reply[1] == '0')
        return 0;
    if (reply[0] == '~' && reply[1] == '1')
        return 1;
    // Any other pair of bytes counts as server unavailable.
    return 3;
}

// ---- keep-alive ----------------------------------------------------------

void KeepAliveTimerProc(uint32_t)
{
    CQuillonView* view = g_pView;
    if (!view)
        return;
    // Ticks arrive once a second, and the keep-alive is sent on every kKeepAliveSeconds-th tick.
    if (++view->m_keepAliveCount >= kKeepAliveSeconds) {
        if (view->m_pObjLayer)
            view->m_pObjLayer->SendKeepAlive();
        view->m_keepAliveCount = 0;
    }
}

void CQuillonView::StartKeepAliveTimer()
{
    // The count is reset only when the timer really started.
    if (m_keepAliveTimer.Start(this, kKeepAliveTimerId, 1000, KeepAliveTimerProc))
        m_keepAliveCount = 0;
}

void CQuillonView::StopKeepAliveTimer()
{
    if (m_keepAliveTimer.IsRunning()) {
        m_keepAliveTimer.Stop();
        m_keepAliveCount = 0;
    }
}

void CQuillonView::UpdateKeepAliveTimer()
{
    // The timer runs exactly while the intro is in scene state 0. This is checked on each frame
    // that runs.
    const bool inGame = m_pIntroLayer && m_pIntroLayer->GetSceneState() == 0;
    if (m_keepAliveTimer.IsRunning() && !inGame)
        StopKeepAliveTimer();
    else if (!m_keepAliveTimer.IsRunning() && inGame)
        StartKeepAliveTimer();
}

// ---- colony mode ---------------------------------------------------------

void CQuillonView::ToggleColonyMode()
{
    if (g_colonyMode == 0) {
        if (m_pDisplay) {
            // The object layer is swapped out for the colony layer.
            m_pDisplay->RemoveLayer(m_pObjLayer);
            m_pDisplay->AddLayer(m_pGameLayer);
        }
        g_colonyMode = 1;
        SetWindowState(kWndToField, CWidget::kOpening);
        LoadColonySprites();
        if (g_gmFlag) {
            CWidget* chat = FindWindow(kWndChat);
            // For a GM, the chat window is reopened if it is missing from view or closed.
            if (!chat || !chat->IsOpenOrOpening()) {
                g_inputFocus.RestoreFocus();
                // Its lines go back on its picture, which may have been
                // dropped while it was closed.
                if (chat) {
                    chat->SetState(CWidget::kOpening);
                    chat->Refresh();
                }
            }
        }
        if (m_pObjLayer)
            m_pObjLayer->SendLeaveField();
        LoadColonyCubesFromInventory();
        g_musicPlayer.SetFileName(kColonyMusic);
        g_musicPlayer.Play();
        return;
    }

    // The music is chosen from the stage number as it stands, before that number is set to 0
    // below.
    g_musicPlayer.SetFileName(StageMusic(CurrentStageNumber()));
    g_musicPlayer.Play();
    // Back to the field at its fixed start cell.
    const int stage = 0, x = 219, y = 314;
    SetCurrentStageNumber(stage);
    if (m_pObjLayer) {
        // The entry point is set before the enter message goes out.
        m_pObjLayer->SetEntryPoint(stage, x, y);
        m_pObjLayer->SendEnterField();
        m_pObjLayer->RemoveAllCharacters();
    }
    if (m_pDisplay) {
        m_pDisplay->RemoveLayer(m_pGameLayer);
        m_pDisplay->AddLayer(m_pObjLayer);
    }
    g_colonyMode = 0;
    for (int32_t id : kColonyWindows)
        SetWindowState(id, CWidget::kClosing);
    UnloadColonySprites();
}

// ---- tear-down -----------------------------------------------------------

void CQuillonView::OnDestroy()
{
    // Music: only our own stream's volume; the desktop's is never touched.
    g_musicPlayer.SetVolume(0);
    g_musicPlayer.Close();
    g_mixer.Close();
    DeleteMusicFiles();
    g_soundManager.StopAll();

    StopKeepAliveTimer();
    // No press of a writing dialog and no board reply may reach the windows
    // and sockets about to go.
    m_mailWriteDlg.DestroyWindow();
    m_postWriteDlg.DestroyWindow();
    ResetBoardState();
    if (m_pDisplay) {
        // Each layer leaves the display before it is deleted, and the display itself goes last.
        m_pDisplay->RemoveLayer(m_pIntroLayer);
        m_pDisplay->RemoveLayer(m_pBGLayer);
        m_pDisplay->RemoveLayer(m_pObjLayer);
        m_pDisplay->RemoveLayer(m_pGameLayer);
        if (CDaradirUzedo* ui = g_layerHolder.GetLayer())
            m_pDisplay->RemoveLayer(ui);
    }
    delete m_pEffectManager;
    m_pEffectManager = nullptr;
    delete m_pGameLayer;
    m_pGameLayer = nullptr;
    delete m_pIntroLayer;
    m_pIntroLayer = nullptr;
    delete m_pBGLayer;
    m_pBGLayer = nullptr;
    delete m_pObjLayer;
    m_pObjLayer = nullptr;
    // Deleted through the holder, which is then emptied so FindWindow returns null.
    delete g_layerHolder.GetLayer();
    g_layerHolder.SetLayer(nullptr);
    delete m_pDisplay;
    m_pDisplay = nullptr;
    delete m_pPicture;
    m_pPicture = nullptr;

    delete m_pMailSocket;
    m_pMailSocket = nullptr;
    delete m_pBoardSocket;
    m_pBoardSocket = nullptr;
    delete g_pMainSocket;
    g_pMainSocket = nullptr;

    // Frees what LoadPalette made, after the display that used it is gone.
    ReleaseLayers();
    // The clip is released only if InitGame ran and could have set it.
    if (g_firstFrameDone)
        plat::Window().ClipCursor(nullptr);
}

void CQuillonView::ReleaseLayers()
{
    delete g_pTextLayer;
    g_pTextLayer = nullptr;
    delete g_pPalette;
    g_pPalette = nullptr;
    FreeHotKeys();
    delete g_pStageHolder;
    g_pStageHolder = nullptr;
}

// ---- input ---------------------------------------------------------------

void CQuillonView::OnKeyDown(uint32_t, uint32_t, uint32_t nFlags)
{
    // The low 8 bits index the 256-entry table, so any value stays in range.
    const uint32_t scan = nFlags & 255;
    g_keyState[scan] = 1;
    g_lastKey = scan;
}

void CQuillonView::OnKeyUp(uint32_t, uint32_t, uint32_t nFlags)
{
    const uint32_t scan = nFlags & 255;
    // An accelerator's press stays for the frame to see, also when Alt was
    // let go first and its letter comes up as a plain key.
    if (!m_fakedKeys[scan])
        g_keyState[scan] = 0;
    // Any key going up clears the last key, even when another key is still down.
    g_lastKey = 0;
}

void CQuillonView::OnChar(uint32_t nChar, uint32_t, uint32_t)
{
    if (g_pTextLayer)
        g_pTextLayer->OnEditChar(nChar);
}

void CQuillonView::OnMouse(uint32_t event, int x, int y)
{
    // Every mouse handler latches here; the button handlers also update the held mask.
    g_mouseState.SetMouseEvent(event, x, y);
}

void CQuillonView::OnLButtonDown(uint32_t, int x, int y)
{
    OnMouse(MOUSE_LDOWN, x, y);
    g_mouseState.SetMouseButton(1, true);
}

void CQuillonView::OnLButtonUp(uint32_t, int x, int y)
{
    OnMouse(MOUSE_LUP, x, y);
    g_mouseState.SetMouseButton(1, false);
}

void CQuillonView::OnLButtonDblClk(uint32_t, int x, int y) { OnMouse(MOUSE_LDBLCLK, x, y); }

void CQuillonView::OnRButtonDown(uint32_t, int x, int y)
{
    OnMouse(MOUSE_RDOWN, x, y);
    g_mouseState.SetMouseButton(2, true);
}

void CQuillonView::OnRButtonUp(uint32_t, int x, int y)
{
    OnMouse(MOUSE_RUP, x, y);
    g_mouseState.SetMouseButton(2, false);
}

void CQuillonView::OnRButtonDblClk(uint32_t, int x, int y) { OnMouse(MOUSE_RDBLCLK, x, y); }

void CQuillonView::OnMouseMove(uint32_t, int x, int y) { OnMouse(MOUSE_MOVE, x, y); }

void CQuillonView::FakeAltKey(uint32_t scan)
{
    // Entry 56 and the key are marked down, and the key is remembered so that OnKeyUp leaves it
    // and the next run frame clears it.
    g_accelKeyFlag = 56;
    g_keyState[56] = 1;
    g_keyState[scan & 255] = 1;
    m_fakedKeys.set(scan & 255);
    // The last key is the full value passed in, not the masked one.
    g_lastKey = scan;
}

void CQuillonView::OnAltA() { FakeAltKey(30); }
void CQuillonView::OnAltD() { FakeAltKey(32); }
void CQuillonView::OnAltI() { FakeAltKey(23); }
void CQuillonView::OnAltR() { FakeAltKey(19); }
void CQuillonView::OnAltS() { FakeAltKey(31); }

void CQuillonView::OnCommand(uint32_t id)
{
    switch (id) {
    case plat::kAccelAltA: OnAltA(); break;
    case plat::kAccelAltA + 1: OnAltD(); break;
    case plat::kAccelAltA + 2: OnAltI(); break;
    case plat::kAccelAltA + 3: OnAltR(); break;
    case plat::kAccelAltS: OnAltS(); break;
    default: break;  // Print Screen's 32776 has no handler
    }
}

void CQuillonView::OnImeNotify(uint32_t command)
{
    // The game composes Hangul itself; the mode change goes to its edit line.
    if (command == plat::kImnSetConversionMode && g_pTextLayer)
        g_pTextLayer->RequestModeSwitch();
}

void CQuillonView::OnDialogClosed(uintptr_t which)
{
    // Values above 1 are ignored. 0 destroys the posts dialog (2) and 1 the mail dialog (1).
    if (which > 1)
        return;
    RestorePalette(false);
    if (m_pDisplay)
        m_pDisplay->SetNeedsFlip(1);
    DestroyWritingDialog(which == 0 ? 2 : 1);
}

void CQuillonView::OnMessage(uint32_t msg, uintptr_t wParam, intptr_t)
{
    if (msg == kMsgDialogClosed)
        OnDialogClosed(wParam);
    else if (msg == kMsgAccountLogin) {
        // Nothing opens the account dialog.
    }
}
