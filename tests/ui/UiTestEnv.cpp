/*
 * Provides the UiTest fixture: an in-memory game archive with the widget sprite files, an 800 by
 * 600 screen and a text layer with built fonts. The widget globals, command ring and GM flag are
 * reset at both construction and destruction, so no test sees another's leftovers.
 */
#include "ui/UiTestEnv.h"

#include <algorithm>

#include "app/CommandRing.h"
#include "app/FrameClock.h"
#include "datafiles/FontBuilder.h"
#include "fixtures/WidgetSprites.h"
#include "fixtures/TestArchive.h"
#include "ui/WidgetGlobals.h"

CArchiveBuilder UiTest::Archive()
{
    CArchiveBuilder b = CTestArchive::MinimalGame();
    CWidgetSprites::AddTo(b);
    b.Add("Btn.slr", CWidgetSprites::File(4, 30, 16, 10));
    b.Add("Row.slr", CWidgetSprites::File(6, 40, 12, 20));
    b.Add("Win.slr", CWidgetSprites::Picture(200, 150, 7));
    b.Add("Fan.slr", CWidgetSprites::File(3, 24, 24, 30));
    b.Add("Bar.slr", CWidgetSprites::File(1, 120, 12, 110));
    return b;
}

UiTest::UiTest() : m_world(Archive()), m_screen(800 * 600, 0)
{
    // Korean is the default; tests call English(true) to switch.
    English(false);
    const Bytes han = CFontBuilder::HangulFont(), eng = CFontBuilder::EnglishFont();
    m_text.SetFontData(han.data(), han.size(), eng.data(), eng.size());
    g_pTextLayer = &m_text;
    ResetWidgetGlobals();
    g_commandRing.Reset();
    g_gmFlag = 0;
    g_uiFrameTicks = 1;
}

UiTest::~UiTest()
{
    // The layer is unhooked before the UI object is destroyed, so the holder never points at freed
    // memory.
    g_layerHolder.SetLayer(nullptr);
    m_ui.reset();
    g_pTextLayer = nullptr;
    ResetWidgetGlobals();
    g_commandRing.Reset();
    g_gmFlag = 0;
}

CWidgetContainer& UiTest::Root()
{
    if (!m_ui) {
        // Created on first use and hooked as the current layer.
        m_ui = std::make_unique<CDaradirUzedo>(nullptr);
        g_layerHolder.SetLayer(m_ui.get());
    }
    return *m_ui->GetRootContainer();
}

std::vector<int32_t> UiTest::Commands()
{
    std::vector<int32_t> out;
    // Pops in queue order and empties the ring, so a call also throws away whatever a test does
    // not check.
    while (!g_commandRing.IsEmpty())
        out.push_back(static_cast<int32_t>(g_commandRing.Pop()));
    return out;
}

void UiTest::English(bool on)
{
    // 0409 selects English and 0412 Korean.
    m_world.Platform().settings.SetString("Control Panel\\International", "Locale", on ? "00000409" : "00000412");
}

void UiTest::Frames(CWidget& w, int frames, uint32_t ticks)
{
    // The tick count stays set after the call.
    g_uiFrameTicks = ticks;
    for (int i = 0; i < frames; ++i)
        w.Draw(Screen());
}
