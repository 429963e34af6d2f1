/*
 * Plays the whole client by hand against the in-process demo server. The constructor registers
 * that server and stores its host and port in the client's settings, so Harness::Start makes no
 * fake server. Key and mouse helpers wrap the harness's injected input with runs of virtual time
 * between events. The log-in, character and play helpers chain clicks at fixed screen points and
 * wait each time on the intro layer's scene. Field helpers map tile cells to screen points through
 * the background layer, and Shown redraws text into a scratch buffer to compare it with the last
 * presented frame.
 */
#include "support/SampleTown.h"

#include <algorithm>

#include "app/QuillonView.h"
#include "core/TextLayer.h"
#include "sampleworld/SampleWorld.h"
#include "intro/IntroLayer.h"
#include "platform/Settings.h"
#include "ui/MessageRing.h"
#include "ui/WidgetContainer.h"
#include "windows/DaradirUzedo.h"
#include "world/BGLayer.h"
#include "world/Character.h"
#include "world/Npc.h"
#include "world/ObjLayer.h"

namespace {

constexpr uint8_t kShift = 42, kSpace = 57, kTab = 15;
constexpr uint8_t kG = 34, kM = 50;
constexpr uint8_t k1 = 2, k2 = 3, k3 = 4, k4 = 5, k5 = 6;

}  // namespace

CSampleTown::CSampleTown() : CSampleTown(CSampleWorld::Builder()) {}

// h is declared first, so its reset of the globals runs before the archive and the demo server are
// made.
CSampleTown::CSampleTown(const CArchiveBuilder& world) : archive(world, false)
{
    game.Register();
    plat::ISettings& s = plat::Settings();
    s.SetString(kServerKey, "Host", "127.0.0.1");
    s.SetDword(kServerKey, "Port", game.Port());
}

// Gives -1 both when there is no view and when the view has no intro layer.
int CSampleTown::Scene() { return g_pView && g_pView->m_pIntroLayer ? g_pView->m_pIntroLayer->m_sceneState : -1; }

void CSampleTown::UseBoardServers(uint16_t boardPort, uint16_t mailPort)
{
    plat::Settings().SetDword(kServerKey, "BoardPort", boardPort);
    plat::Settings().SetDword(kServerKey, "MailPort", mailPort);
}

void CSampleTown::Key(uint8_t scan)
{
    // Held for 100 ms and followed by 100 ms, so each key spans several frames.
    h.KeyDown(scan);
    h.RunForMs(100);
    h.KeyUp(scan);
    h.RunForMs(100);
}

void CSampleTown::Chord(std::initializer_list<uint8_t> keys)
{
    // All keys go down, in list order, before any comes up.
    for (uint8_t k : keys)
        h.KeyDown(k);
    h.RunForMs(150);
    for (uint8_t k : keys)
        h.KeyUp(k);
    h.RunForMs(150);
}

CWidget* CSampleTown::Win(int32_t id)
{
    CDaradirUzedo* ui = g_layerHolder.GetLayer();
    // Searches only the UI layer's root container; null when no UI layer is held.
    return ui ? ui->GetRootContainer()->FindChild(id) : nullptr;
}

bool CSampleTown::Opens(int32_t id)
{
    // The wait is bounded at 20000 steps.
    return h.RunUntil([id] { return Win(id) && Win(id)->GetState() == CWidget::kOpen; }, 20000);
}

void CSampleTown::ClickAt(int x, int y)
{
    // The pointer is moved first and 70 ms run, so the client sees it there before the press.
    h.MouseMove(x, y);
    h.RunForMs(70);
    h.Click(1, x, y);
    h.RunForMs(70);
}

void CSampleTown::QuickClickAt(int x, int y)
{
    // No time runs between the events, unlike ClickAt.
    h.MouseMove(x, y);
    h.MouseDown(1, x, y);
    h.MouseUp(1, x, y);
    h.RunForMs(70);
}

void CSampleTown::QuickClickAndMoveOn(int x, int y, int toX, int toY)
{
    h.MouseMove(x, y);
    h.MouseDown(1, x, y);
    h.MouseUp(1, x, y);
    h.MouseMove(toX, toY);
    h.RunForMs(70);
}

void CSampleTown::DoubleClickAt(int x, int y)
{
    ClickAt(x, y);
    h.Click(1, x, y);
    h.RunForMs(70);
}

void CSampleTown::Type(const std::vector<uint8_t>& scans, bool latin)
{
    // Shift+Space is sent once, before the letters.
    if (latin)
        Chord({kShift, kSpace});
    for (uint8_t scan : scans)
        Key(scan);
}

bool CSampleTown::LogIn(bool gameMaster)
{
    return ToCharacterScreen(gameMaster) && Play(1);
}

bool CSampleTown::ToCharacterScreen(bool gameMaster, const std::string& commandLine)
{
    // Each scene wait allows up to 400000 steps. Only the game master's ID has letters, so only it
    // switches to Latin mode first; Tab separates the ID from the password.
    if (!h.Start(commandLine) || !h.RunUntil([] { return Scene() == kSceneLogin; }, 400000))
        return false;
    if (gameMaster)
        Type({kG, kM, k1, kTab, k4, k5}, true);
    else
        Type({k1, k2, k3, kTab, k4, k5}, false);
    ClickAt(490, 480);
    if (!h.RunUntil([] { return Scene() == kSceneCharacter; }, 400000))
        return false;
    h.RunForMs(200);
    return true;
}

bool CSampleTown::MakeCharacter(const std::vector<uint8_t>& name)
{
    // The second card, the name, YES; the chooser's figure in front, clicked
    // and double-clicked on its legs.
    ClickAt(400, 250);
    h.RunForMs(300);
    Type(name, true);
    ClickAt(522, 384);
    if (!h.RunUntil([] { return Scene() == kSceneChooser; }, 100000))
        return false;
    h.RunForMs(1000);
    ClickAt(424, 320);
    h.RunForMs(1000);
    DoubleClickAt(424, 320);
    if (!h.RunUntil([] { return Scene() == kSceneCharacter; }, 100000))
        return false;
    h.RunForMs(300);
    return true;
}

bool CSampleTown::Play(int slot)
{
    // The PLAY buttons under the three cards.
    static constexpr int kPlayX[3] = {158, 400, 641}, kPlayY[3] = {447, 449, 448};
    // A slot outside 1..3 fails before any click.
    if (slot < 1 || slot > 3)
        return false;
    ClickAt(kPlayX[slot - 1], kPlayY[slot - 1]);
    // Needs both the in-world scene and the demo server's record of the field entry, within 800000
    // steps.
    if (!h.RunUntil([&] { return Scene() == kSceneInWorld && game.EnteredField(); }, 800000))
        return false;
    h.RunForMs(1000);
    // The entry's messages fade before anything is looked at.
    h.RunUntil([] { return g_messageRing.GetLineCount() == 0; }, 100000);
    return true;
}

void CSampleTown::ClickCell(int x, int y)
{
    int sx = 0, sy = 0;
    CellOnScreen(x, y, sx, sy);
    // The click lands 8 pixels above the cell's middle.
    ClickAt(sx, sy - 8);
}

CCharacter* CSampleTown::Me() { return g_pView && g_pView->m_pObjLayer ? g_pView->m_pObjLayer->GetMyCharacter() : nullptr; }

void CSampleTown::WalkTo(int x, int y)
{
    // At most 40 tries, and the loop ends early if my character disappears. Each try aims at most
    // 4 tiles along each axis: from (10, 10) toward (20, 3) the first click aims at (14, 6). The
    // wait for arrival may run out; 300 ms more run before the next try.
    for (int tries = 0; tries < 40 && Me(); ++tries) {
        const int mx = Me()->GetTileX(), my = Me()->GetTileY();
        if (mx == x && my == y)
            return;
        const int tx = mx + std::clamp(x - mx, -4, 4), ty = my + std::clamp(y - my, -4, 4);
        int sx = 0, sy = 0;
        CellOnScreen(tx, ty, sx, sy);
        ClickAt(sx, sy);
        h.RunUntil([&] { return !Me() || (Me()->GetTileX() == tx && Me()->GetTileY() == ty); }, 20000);
        h.RunForMs(300);
    }
}

bool CSampleTown::ClickNpcAt(int x, int y)
{
    // Needs a view with an object layer. The first active NPC found on the cell is clicked 20
    // pixels above its pixel position.
    CObjLayer* layer = g_pView->m_pObjLayer;
    for (int i = 0; i < CObjLayer::kNpcs; ++i) {
        const CNpc& npc = layer->NpcSlot(i);
        if (npc.IsActive() && npc.GetTileX() == x && npc.GetTileY() == y) {
            int sx = 0, sy = 0;
            layer->GetBackground()->WorldToScreen(npc.GetPixelX(), npc.GetPixelY(), sx, sy);
            ClickAt(sx, sy - 20);
            return true;
        }
    }
    return false;
}

void CSampleTown::CellOnScreen(int x, int y, int& sx, int& sy)
{
    int px = 0, py = 0;
    CBGLayer::TileToPixel(x, y, px, py);
    // The tile's pixel position is offset by (32, 16) to its middle before conversion to screen
    // coordinates.
    g_pView->m_pBGLayer->WorldToScreen(px + 32, py + 16, sx, sy);
}

double CSampleTown::Shown(const std::string& text, int x, int y, uint8_t colour)
{
    const plat::PresentRecord& shown = h.Platform().video.lastPresent;
    // Only an 8-bit frame of at least 800x600 pixels is compared.
    if (shown.depth != 8 || shown.pixels.size() < 800u * 600u)
        return -1;
    std::vector<uint8_t>& alone = m_scratch;
    alone.assign(800 * 600, 0);
    g_pTextLayer->SetTarget(alone.data(), 800, 600);
    g_pTextLayer->DrawTextColored(x, y, text.c_str(), colour, 255, 1);
    int ink = 0, match = 0;
    // ink counts the pixels the text drew in colour, and match counts those the frame also shows
    // in colour. With 120 ink and 90 matching, the share is 0.75. Text that draws nothing gives 0.
    for (size_t i = 0; i < alone.size(); ++i)
        if (alone[i] == colour) {
            ++ink;
            match += shown.pixels[i] == colour ? 1 : 0;
        }
    return ink ? static_cast<double>(match) / ink : 0.0;
}
