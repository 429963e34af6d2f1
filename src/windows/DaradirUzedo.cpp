/*
 * Runs the in-game UI layer. On its first frame it builds every window from the window table and
 * hangs them on a root container, and each later frame runs editing and hot keys, draws the root,
 * the route trail and the focused input, shows level hints and dispatches queued commands. Mouse
 * events are handed to the root one by one, and a release that no window takes goes to the field.
 * Chat records are offered to a fixed list of windows in turn. ResetUiLayerGlobals returns the
 * shared globals to their start values.
 */
#include "windows/DaradirUzedo.h"

#include <cstdio>
#include <cstring>

#include "app/CommandRing.h"
#include "app/FrameClock.h"
#include "app/MouseState.h"
#include "app/QuillonView.h"
#include "app/StringTable.h"
#include "colony/SimColony.h"
#include "colony/SimPanelList.h"
#include "core/Blit.h"
#include "core/Display.h"
#include "core/HotKey.h"
#include "core/TextLayer.h"
#include "effects/RouteTrail.h"
#include "platform/Debug.h"
#include "rules/CalcData.h"
#include "script/ScriptManager.h"
#include "social/Ranking.h"
#include "ui/AbilityList.h"
#include "ui/FieldView.h"
#include "ui/InputFocus.h"
#include "ui/MessageRing.h"
#include "world/Character.h"
#include "world/ObjLayer.h"
#include "windows/MouseCursor.h"
#include "windows/PlayerInfo.h"
#include "windows/PointerAttachment.h"
#include "windows/ProfileRecord.h"
#include "windows/SystemWindows.h"
#include "windows/WindowTable.h"

// StoreLine in the window code reaches the layer through this holder to update the chat overlay.
CLayerHolder g_layerHolder;

// This is the time of the last drawn frame. It is advanced only by whole ticks, so a fraction of a
// tick carries over to the next frame.
uint32_t g_uiLastTime;
// Set by a left press and cleared by the release, so a second press is ignored until the button is
// released.
uint32_t g_uiLeftHeld;
// Set once the first refresh has happened, which waits for a text layer to exist.
uint32_t g_uiWindowsRefreshed;
// Counted down by one each frame until it reaches zero.
int16_t g_chatSendDelay;
// ShowHints acts only while this equals 1.
uint8_t g_remainRaised;
// Set when ability rank names change, and cleared once command 101 has been pushed.
uint8_t g_abilityRankChanged;
uint32_t g_uiCreated;
// Holds the game frame count of the last frame this layer ran.
uint32_t g_uiFrameRan;
namespace {
// The one route trail of the effects, drawn and stopped by the frame.
void DrawRouteTrail(uint8_t* surface) { g_routeTrail.Draw(surface); }
void StopRouteTrail() { g_routeTrail.Stop(); }
}  // namespace
SRouteTrailHook g_routeTrailHook{DrawRouteTrail, StopRouteTrail};
// CreateWindows installs the field's drop handler here. When it is null, an unclaimed release is
// dropped.
void (*g_dropMouseItem)(int x, int y);

namespace {

constexpr int32_t kChatWindow = 2;
constexpr int32_t kBigChat = 3;
constexpr int32_t kMainTabs = 4;
constexpr int32_t kAbilityTabs = 7;
constexpr int32_t kGroupWindow = 12;
constexpr int32_t kProfileWindow = 26;
constexpr int32_t kParamPanel = 59;
constexpr int32_t kBaseFacPanel = 61;
constexpr int32_t kPasswordWindow = 77;
constexpr int32_t kPasswordDone = 93;
// The windows that stop the route trail while one is open.
constexpr int32_t kTrailWindows[] = {3, 12, 26, 52, 54, 58};

// Scan codes of the single-key table.
enum : uint32_t { kEsc = 1, kEnter = 28, kF1 = 59, kF2 = 60, kF3 = 61, kF4 = 62, kF6 = 64, kF7 = 65, kF8 = 66, kF9 = 67 };

// Character field 24: the walking speed word; item 88 in equipment slot 5
// raises it by one, to at most 12.
constexpr int kSpeedField = 24;
constexpr int kSpeedItemSlot = 5;
constexpr int kSpeedItem = 88;
constexpr uint32_t kSpeedCap = 12;

void Push(uint32_t id)
{
    g_commandRing.Push(id);
}

CCharacter* MyCharacter()
{
    CObjLayer* layer = GetObjLayer();
    // Returns null when there is no object layer or no character of the player's.
    return layer ? layer->GetMyCharacter() : nullptr;
}

// The level of the player's character, 0 without one.
uint32_t MyLevel()
{
    const CCharacter* c = MyCharacter();
    return c ? c->GetCharRecord().U32(CharacterRecord::kLevel) : 0;
}

bool InBattle()
{
    const CObjLayer* layer = GetObjLayer();
    return layer && layer->m_inBattle != 0;
}

// The 128-byte text of a string-table id.
void AddStringLine(int id)
{
    char text[128];
    // Formatting through "%s" cuts the string table text to 127 bytes plus its terminator.
    std::snprintf(text, sizeof text, "%s", GetGameString(id));
    g_messageRing.AddLine(text);
}

void ConsumeMouse(uint32_t bit)
{
    // Besides consuming the event, this also clears the button state for the rest of the frame.
    g_mouseState.ConsumeMouseEvent(bit);
    g_mouseState.ClearMouseButtons();
}

}  // namespace

uint32_t UiTicksBetween(uint32_t last, uint32_t now)
{
    // Converts elapsed milliseconds to 60 Hz ticks. The unsigned subtraction still works across a
    // wrap of the clock. For example, 50 ms gives 3000 / 1000 = 3 ticks.
    return static_cast<uint32_t>(static_cast<uint64_t>(now - last) * 60 / 1000);
}

uint32_t UiTimeAfterTicks(uint32_t last, uint32_t ticks)
{
    // For example, 40 ms gives 2 ticks, so the time advances by 2000 / 60 = 33 ms, and the
    // remaining 7 ms count toward the next frame.
    return static_cast<uint32_t>(last + static_cast<uint64_t>(ticks) * 1000 / 60);
}

void ResetUiLayerGlobals()
{
    g_uiFrameTicks = 0;
    g_uiLastTime = 0;
    g_uiLeftHeld = 0;
    g_uiWindowsRefreshed = 0;
    g_chatSendDelay = 0;
    g_remainRaised = 0;
    g_abilityRankChanged = 0;
    g_uiCreated = 0;
    g_uiFrameRan = 0;
    g_routeTrailHook = SRouteTrailHook{DrawRouteTrail, StopRouteTrail};
    g_dropMouseItem = nullptr;
    g_profileRecord.Clear();
    // Music volume, sound volume and light level all start at 50.
    g_musicVolume = g_soundVolume = g_lightLevel = 50;
    SetPointerAttachment(nullptr);
    ResetRankingGlobals();
}

CDaradirUzedo::CDaradirUzedo(CDisplay* display) : m_pTarget(display) {}

CDaradirUzedo::~CDaradirUzedo()
{
    // A layer that never built its windows has nothing to release.
    if (!m_windowsCreated)
        return;
    // Nothing may point into the windows once they are gone.
    for (int i = 0; i < m_root.GetChildCount(); ++i)
        if (m_root.GetChild(i) == g_currentNoticeLine)
            g_currentNoticeLine = nullptr;
    // Every global that points at a window is cleared before DeleteChildren frees the windows.
    g_pMessageBoxWin = nullptr;
    g_simPanelList.Clear();
    g_inputFocus.ClearFocus();
    g_inputFocus.SetHomeWidget(nullptr);
    m_root.DeleteChildren();
}

// ---- creation -------------------------------------------------------------------

void CDaradirUzedo::CreateWindows()
{
    // Resets the chat and talk state, quick items and transfer values, since CreateWindows runs
    // again after the windows have been torn down.
    m_talkText[0] = 0;
    m_talkTopLine = 0;
    m_talkLineCount = 0;
    m_gmChatIdle = 1;
    m_chatOverlayTimer = 0;
    m_chatOverlayExpired = 0;
    m_chatOverlayShown = 0;
    g_remainRaised = 0;
    m_hpQuickItem = 0;
    m_mpQuickItem = 0;
    m_pendingHairColor = -1;
    m_itemArrivedFlag = 0;
    m_transferAmount = 0;
    g_uiCreated = 1;
    g_abilityRankChanged = 0;

    const uint32_t level = MyLevel();
    // A hint is armed only when the player is not already at that level, so it shows upon reaching
    // the level, not upon logging in at it.
    m_levelTwoHint = level != 2 ? 1 : 0;
    m_levelThreeHint = level != 3 ? 1 : 0;

    static_assert(kWindowRows <= CWidgetContainer::kMaxChildren, "every window is a child of the root");
    const auto& rows = WindowTable();
    std::array<CWidget*, kWindowRows> built{};
    CWindowBuild so;
    // Windows are built in construction order, and each built window is handed on before the next
    // factory runs. They are added to the root afterwards in table order, so the table decides the
    // child order.
    for (int i : WindowConstructionOrder()) {
        const SWindowRow& row = rows[static_cast<size_t>(i)];
        CWidget* w = row.factory(row, so);
        built[static_cast<size_t>(i)] = w;
        so.Add(w);
    }
    for (CWidget* w : built) {
        ApplyRowExtras(w);
        m_root.AddChild(w);
    }

    // A release no window takes goes to the field.
    g_dropMouseItem = DropMouseItemOnField;
    g_inputFocus.BeginWidgetInput();
    UpdateSpeedField();
    // Ticks are counted from creation, so the first drawn frame does not see a huge elapsed time.
    g_uiLastTime = g_frameNow;
    m_windowsCreated = 1;
}

// What the layer itself does to some windows before they are added, whoever
// built them.
void CDaradirUzedo::ApplyRowExtras(CWidget* w)
{
    switch (w->GetId()) {
    // The big chat becomes the focus's home widget, and the main tabs start out opening.
    case kBigChat: g_inputFocus.SetHomeWidget(w); break;
    case kMainTabs: w->SetState(CWidget::kOpening); break;
    case kAbilityTabs: w->SetDelays(0, 25); break;
    case kBaseFacPanel: g_simPanelList.Add(w); break;
    default: break;
    }
    // When several windows of these types exist, the last one added is the one recorded.
    if (auto* box = dynamic_cast<CMessageBoxWin*>(w))
        g_pMessageBoxWin = box;
    if (auto* notice = dynamic_cast<CNoticeLine*>(w))
        g_currentNoticeLine = notice;
}

void CDaradirUzedo::UpdateSpeedField()
{
    CObjLayer* layer = GetObjLayer();
    if (!layer)
        return;
    CCharacter* me = layer->GetMyCharacter();
    // Without a character, the layer's own record is changed instead.
    CharacterRecord& rec = me ? me->GetCharRecord() : layer->MyRecord();
    const uint32_t base = static_cast<uint32_t>(GetClassBaseValue(layer->MyRecord()));
    const bool item = CPlayerInfo::GetEquip(rec, kSpeedItemSlot) == kSpeedItem;
    // For example, with class base 10, item 88 in slot 5 and a current speed of 10, the speed
    // becomes 11. A current speed of 12 or more gives back 10.
    rec.SetU32(CharacterRecord::kSpeedClass,
               item && rec.U32(CharacterRecord::kSpeedClass) < kSpeedCap ? base + 1 : base);
    // The changed record is written back to the character and field 24 is sent either way.
    if (me)
        layer->SetMyCharRecord(rec);
    layer->SendCharacterField(kSpeedField);
}

// ---- the frame ------------------------------------------------------------------

int CDaradirUzedo::OnFrame()
{
    g_uiFrameRan = g_gameFrameCount;
    // The first frame builds the windows, and then items the level or class no longer allows are
    // removed.
    if (!m_windowsCreated) {
        CreateWindows();
        // What the player's level or class no longer allows comes off.
        g_playerInfo.UnequipUnusable();
    }
    CTextLayer* text = g_pTextLayer;
    if (text)
        text->HandleEditKeys();
    if (g_chatSendDelay > 0)
        --g_chatSendDelay;
    // The single refresh waits until a text layer exists.
    if (!g_uiWindowsRefreshed && text) {
        RefreshWindows();
        g_uiWindowsRefreshed = 1;
    }
    HandleHotKeys();
    SetSpriteClipRect(0, 0, 800, 600);

    uint8_t* surface = m_pTarget ? m_pTarget->GetBits() : nullptr;
    // Ticks are computed only on presented frames, so time that passes while nothing is presented
    // shows up as a larger tick count on the next one.
    if (!g_frameNotPresented) {
        g_uiFrameTicks = UiTicksBetween(g_uiLastTime, g_frameNow);
        SetFieldViewRight(800);
        m_root.Draw(surface);
        g_uiLastTime = UiTimeAfterTicks(g_uiLastTime, g_uiFrameTicks);
    }

    // Drawn once for every one of these windows that is closed, stopped by
    // the first open one: the trail's pace depends on it.
    for (int32_t id : kTrailWindows) {
        // For example, with windows 3 and 12 closed and 26 open, the trail is drawn twice and then
        // stopped.
        const CWidget* w = Child(id);
        if (w && w->GetState() == CWidget::kOpen) {
            if (g_routeTrailHook.stop)
                g_routeTrailHook.stop();
            break;
        }
        if (g_routeTrailHook.draw)
            g_routeTrailHook.draw(surface);
    }

    g_inputFocus.DrawWidgetInput(surface);
    ShowHints();
    if (AbilityRankNamesChanged())
        g_abilityRankChanged = 1;
    // The flag is also settable from outside, and pushing command 101 clears it.
    if (g_abilityRankChanged) {
        Push(101);
        g_abilityRankChanged = 0;
    }
    DispatchCommands();
    // The pointer attachment and the cursor are drawn after everything else, so they stay on top.
    g_pointerAttachment->Draw(g_mouseState.GetX(), g_mouseState.GetY(), surface);
    g_mouseCursor.Draw(g_mouseState.GetX(), g_mouseState.GetY(), surface);
    CScriptManager::StepAll();
    return 1;
}

void CDaradirUzedo::ShowHints()
{
    const uint32_t level = MyLevel();
    // Each level hint shows once, clearing its own flag.
    if (level == 2 && m_levelTwoHint) {
        m_levelTwoHint = 0;
        AddStringLine(95);
    }
    if (level == 3 && m_levelThreeHint) {
        m_levelThreeHint = 0;
        AddStringLine(95);
    }
    // The remain hint waits while in battle and keeps its flag set.
    if (g_remainRaised != 1 || InBattle())
        return;
    if (level < 4) {
        const CCharacter* me = MyCharacter();
        const uint32_t remain = me ? me->GetCharRecord().U32(CharacterRecord::kRemain) : 0;
        const CWidget* panel = Child(kParamPanel);
        // When the panel is open or the remain is 0, the flag stays set and the test repeats next
        // frame.
        if (remain != 0 && !(panel && panel->GetState() == CWidget::kOpen)) {
            AddStringLine(94);
            g_remainRaised = 0;
            Push(100);
        }
    } else if (level == 4) {
        g_remainRaised = 0;
        AddStringLine(96);
        AddStringLine(97);
    }
}

// ---- keys -------------------------------------------------------------------------

int CDaradirUzedo::HandleHotKeys()
{
    // A hot key in this frame takes precedence, and the function keys are read only when there is
    // none.
    if (const uint32_t id = GetHotKeyDown()) {
        Push(id);
        return 1;
    }
    RunFunctionKey(GetPressedKey());
    return 1;
}

void CDaradirUzedo::RunFunctionKey(uint32_t key)
{
    CWidget* chat = Child(kChatWindow);
    CObjLayer* layer = GetObjLayer();
    CCharacter* me = layer ? layer->GetMyCharacter() : nullptr;
    switch (key) {
    case kEsc: EscapeTopWindow(); break;
    case kEnter: Push(29); break;
    case kF1: Push(69); break;
    case kF2:
        // F2 works only for a GM outside colony mode. With chat open, it pushes 2 and resets the
        // overlay so that one line shows. Otherwise it focuses the chat window before pushing 2
        // and begins input.
        if (g_colonyMode || !g_gmFlag)
            break;
        if (IsWindowOpen(kChatWindow)) {
            Push(2);
            m_gmChatIdle = 0;
            m_chatOverlayShown = 1;
            m_chatOverlayExpired = 0;
        } else {
            g_inputFocus.SetFocusWidget(chat);
            Push(2);
            g_inputFocus.BeginWidgetInput();
            if (chat)
                chat->Refresh();
        }
        break;
    case kF3:
        // Pushes 2 first when the chat window is not open, then pushes 3.
        if (!IsWindowOpen(kChatWindow))
            Push(2);
        Push(3);
        break;
    case kF4:
        if (InBattle())
            break;
        // Skipped in battle. The profile and its character fields are requested only when the
        // profile window is not already open, and 12 is pushed either way.
        if (!IsWindowOpen(kProfileWindow)) {
            g_profileRecord.LoadProfile();
            const uint16_t id = g_playerInfo.GetCharId();
            g_simColony.SendRequest(1, id);
            if (layer)
                for (int field : {32, 35, 36, 31})
                    layer->RequestCharacterField(id, field);
        }
        Push(12);
        break;
    case kF6:
    case kF7:
        if (!g_gmFlag || !me)
            break;
        // A GM fills MP with F6 or HP with F7 up to the computed maximum.
        if (key == kF6)
            me->GetCharRecord().SetU32(CharacterRecord::kMp, static_cast<uint32_t>(CalcMaxMp(me->GetCharRecord())));
        else
            me->GetCharRecord().SetU32(CharacterRecord::kHp, static_cast<uint32_t>(CalcMaxHp(me->GetCharRecord())));
        RefreshWindows();
        break;
    case kF8: {
        // A GM switches the speed between the cap of 12 and the class base, in both records,
        // except while the character's action is 1.
        if (!g_gmFlag || !me || me->GetAction() == 1)
            break;
        CharacterRecord& own = layer->MyRecord();
        const uint32_t value = own.U32(CharacterRecord::kSpeedClass) == kSpeedCap
                                   ? static_cast<uint32_t>(GetClassBaseValue(own))
                                   : kSpeedCap;
        me->GetCharRecord().SetU32(CharacterRecord::kSpeedClass, value);
        own.SetU32(CharacterRecord::kSpeedClass, value);
        RefreshWindows();
        layer->SendCharacterField(kSpeedField);
        break;
    }
    case kF9:
        // A GM with a character gets the turn.
        if (g_gmFlag && me)
            me->SetMyTurn(1);
        break;
    default: break;
    }
}

// ---- mouse -------------------------------------------------------------------------

int CDaradirUzedo::DispatchMouseButtons()
{
    // Each event at its own position: a quick click followed by a move in
    // the same frame still presses and releases where it was made.
    const auto at = [](uint32_t event) {
        CPoint p;
        g_mouseState.GetEventPos(event, p.x, p.y);
        return p;
    };
    if (g_mouseState.IsMouseEvent(MOUSE_LDBLCLK)) {
        const CPoint p = at(MOUSE_LDBLCLK);
        // A double click while the left button is held first releases it, so the widget that took
        // the press gets its release.
        if (g_uiLeftHeld)
            m_root.OnLButtonUp(p.x, p.y);
        if (m_root.OnLButtonDblClk(p.x, p.y))
            ConsumeMouse(MOUSE_LDBLCLK);
    }
    // A press while the button is already held is ignored.
    if (g_mouseState.IsMouseEvent(MOUSE_LDOWN) && !g_uiLeftHeld) {
        const CPoint p = at(MOUSE_LDOWN);
        if (m_root.OnLButtonDown(p.x, p.y))
            ConsumeMouse(MOUSE_LDOWN);
        g_pointerAttachment->OnLButtonDown();
        g_uiLeftHeld = 1;
    }
    if (g_mouseState.IsMouseEvent(MOUSE_RDOWN)) {
        const CPoint p = at(MOUSE_RDOWN);
        // A right press that no window takes closes the top window through escape, and a nonzero
        // result consumes it.
        if (m_root.OnRButtonDown(p.x, p.y) || EscapeTopWindow())
            ConsumeMouse(MOUSE_RDOWN);
    }
    // A move uses the current position, not a queued one.
    if (g_mouseState.IsMouseEvent(MOUSE_MOVE) && m_root.OnMouseMove(g_mouseState.GetX(), g_mouseState.GetY()))
        ConsumeMouse(MOUSE_MOVE);
    if (g_mouseState.IsMouseEvent(MOUSE_RUP)) {
        const CPoint p = at(MOUSE_RUP);
        if (m_root.OnRButtonUp(p.x, p.y))
            ConsumeMouse(MOUSE_RUP);
    }
    // A release is handled only after a press was taken. A release no window takes goes to the
    // drop handler, and the carried item returns in every case.
    if (g_mouseState.IsMouseEvent(MOUSE_LUP) && g_uiLeftHeld) {
        const CPoint p = at(MOUSE_LUP);
        if (m_root.OnLButtonUp(p.x, p.y))
            ConsumeMouse(MOUSE_LUP);
        else if (g_dropMouseItem)
            g_dropMouseItem(p.x, p.y);
        g_pointerAttachment->OnLButtonUp();
        g_mouseCursor.ReturnCarried();
        g_uiLeftHeld = 0;
    }
    return 1;
}

int32_t CDaradirUzedo::EscapeTopWindow()
{
    // Returns the root's OnEscape result. A window can return its id there, as the cabinet returns
    // 98.
    return m_root.OnEscape();
}

// ---- windows by id -------------------------------------------------------------

bool CDaradirUzedo::IsWindowOpen(int id) const
{
    const CWidget* w = m_root.FindChild(id);
    // Opening counts as open.
    return w && w->IsOpenOrOpening();
}

void CDaradirUzedo::ToggleWindow(int id)
{
    if (CWidget* w = Child(id))
        w->Toggle();
}

void CDaradirUzedo::RefreshWindows()
{
    m_root.Refresh();
}

void CDaradirUzedo::ResetPasswordForm()
{
    // The done widget is set opening, fields 78 to 82 of the form are cleared, and the five
    // buffers are zeroed.
    if (CWidget* done = Child(kPasswordDone))
        done->SetState(CWidget::kOpening);
    if (CWidget* form = Child(kPasswordWindow))
        for (int32_t id = 78; id <= 82; ++id)
            if (CWidget* field = form->FindChild(id))
                field->Clear();
    for (auto* buf : {&m_pwAccount, &m_pwNumber1, &m_pwNumber2, &m_pwNew, &m_pwConfirm})
        buf->fill(0);
}

int CDaradirUzedo::RouteChatMessage(const uint8_t* record, size_t size)
{
    int result = 0;
    // The profile, group and big chat windows are offered the record in that order, and the first
    // nonzero result stops the loop. The method returns 0 when none took it.
    for (int32_t id : {kProfileWindow, kGroupWindow, kBigChat}) {
        if (CWidget* w = Child(id)) {
            result = w->OnChatMessage(record, size);
            if (result)
                break;
        }
    }
    return result;
}

int CDaradirUzedo::RouteChatMessage(const char* message)
{
    if (!message)
        return 0;
    const auto* rec = reinterpret_cast<const uint8_t*>(message);
    // u16 sender, 12-byte name, u8 mode, u16 text length, then the text.
    const size_t lenAt = 2 + 12 + 1;
    // The length is little-endian at offset 15. For example, the bytes 05 00 give a size of 17 + 5
    // = 22, which bounds the reader in OnChatMessage.
    const size_t len = rec[lenAt] | static_cast<size_t>(rec[lenAt + 1]) << 8;
    return RouteChatMessage(rec, lenAt + 2 + len);
}
