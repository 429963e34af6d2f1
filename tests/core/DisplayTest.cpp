/*
 * Exercises the display through the headless platform: each test builds a CDisplay from
 * DisplayParams, drives Lock, GetBits, Unlock, GetDC and Draw, and checks what the fake video
 * device recorded in its present records, counters and settings. The fixture clears the global
 * g_frameNotPresented around each test and destroys the display in TearDown. The platform's
 * settings store holds the window placement that construction reads and rewrites. Failure counts
 * queued on the fake video drive the bounded retry paths, and the depth and row padding set on it
 * drive the pixel conversion checks.
 */
#include "core/Display.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>

#include "app/FrameClock.h"
#include "core/Layer.h"
#include "core/PaletteManager.h"
#include "core/ResFile.h"
#include "fixtures/TestArchive.h"
#include "datafiles/PalBuilder.h"
#include "platform/Loop.h"
#include "platform/headless/HeadlessPlatform.h"

namespace {

// Settings key holding the Window_Position_* values; SaveRect writes under it and Saved reads from
// it, so both must use the same path the display uses.
constexpr const char* kKey = "Software\\Brennix\\Quorvel";

// A layer that writes its frame number at its own column of row 0.
class CCountingLayer : public CLayer {
public:
    explicit CCountingLayer(CDisplay* d) : m_display(d) {}
    // Counts each call and, while the display is locked, writes the count at offset draws of the
    // buffer: the first frame writes 1 at byte 1 and the second writes 2 at byte 2, which the
    // present checks look for. When the display is unlocked GetBits gives null and nothing is
    // written.
    int Draw() override
    {
        ++draws;
        if (uint8_t* bits = m_display->GetBits())
            bits[draws] = static_cast<uint8_t>(draws);
        return 1;
    }
    int draws = 0;

private:
    CDisplay* m_display;
};

class DisplayTest : public ::testing::Test {
protected:
    // g_frameNotPresented is a global that tests set to hold frames back; clearing it before and
    // after each test keeps one test's setting from reaching the next.
    void SetUp() override { g_frameNotPresented = 0; }
    void TearDown() override
    {
        display.reset();
        g_frameNotPresented = 0;
    }
    void Make(bool fullScreen)
    {
        DisplayParams p;
        // Only the requested mode is passed; a saved placement in platform.settings can still
        // switch the display to windowed, as MissingValueCountsAsMissingKey shows.
        p.fullScreen = fullScreen ? 1 : 0;
        display = std::make_unique<CDisplay>(p);
    }
    void SaveRect(uint32_t fs, int l, int t, int r, int b)
    {
        auto& s = platform.settings;
        s.CreateKey(kKey);
        s.SetDword(kKey, "Window_Position_FS", fs);
        // Negative edges are stored as their two's-complement bit pattern, e.g. INT32_MIN becomes
        // 0x80000000.
        s.SetDword(kKey, "Window_Position_LEFT", static_cast<uint32_t>(l));
        s.SetDword(kKey, "Window_Position_TOP", static_cast<uint32_t>(t));
        s.SetDword(kKey, "Window_Position_RIGHT", static_cast<uint32_t>(r));
        s.SetDword(kKey, "Window_Position_BOTTOM", static_cast<uint32_t>(b));
    }
    // 0xFFFFFFFF marks an absent value; no value expected in these tests equals it.
    uint32_t Saved(const char* name) { return platform.settings.GetDword(kKey, name).value_or(0xFFFFFFFF); }

    plat::CHeadlessPlatform platform;
    plat::CHeadlessVideo& video = platform.video;
    std::unique_ptr<CDisplay> display;
};

TEST_F(DisplayTest, LockWordStateMachine)
{
    Make(true);
    ASSERT_TRUE(display->Ok());
    EXPECT_EQ(display->Lock(), 0);
    uint8_t* first = display->GetBits();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(display->Lock(), 0);  // does not nest; the first lock stays
    EXPECT_EQ(display->GetBits(), first);
    EXPECT_EQ(display->GetDC(), nullptr);
    display->ReleaseDC(first);
    // Handing the bits pointer to ReleaseDC leaves the lock word at kLocked; only Unlock releases
    // it, returning 1 the first time and 0 once already free.
    EXPECT_EQ(display->GetLockWord(), CDisplay::kLocked);
    EXPECT_EQ(display->Unlock(), 1);
    EXPECT_EQ(display->Unlock(), 0);
    EXPECT_EQ(display->GetBits(), nullptr) << "no pointer outlives its lock";

    // GetDC hands out the buffer only while the lock word is kFree and moves it to kDcOut; until
    // ReleaseDC restores kFree, Lock fails and ClearBackBuffer and Draw return 0.
    uint8_t* dc = display->GetDC();
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(display->GetLockWord(), CDisplay::kDcOut);
    EXPECT_NE(display->Lock(), 0) << "no lock while the text buffer is out";
    EXPECT_EQ(display->ClearBackBuffer(), 0);
    EXPECT_EQ(display->Draw(), 0);
    display->ReleaseDC(dc);
    EXPECT_EQ(display->GetLockWord(), CDisplay::kFree);
}

TEST_F(DisplayTest, FailedLocksLeaveTheDisplayUnlockedAndRetriesAreBounded)
{
    Make(true);
    // One queued kVideoFailed is not retried: Lock returns that code and leaves the lock word
    // kFree with no bits pointer.
    video.FailLocks(plat::kVideoFailed, 1);
    EXPECT_EQ(display->Lock(), plat::kVideoFailed);
    EXPECT_EQ(display->GetLockWord(), CDisplay::kFree);
    EXPECT_EQ(display->GetBits(), nullptr);

    // Each of the two surface-lost failures is followed by restoring both surfaces, so the third
    // attempt succeeds after four restores.
    video.FailLocks(plat::kVideoSurfaceLost, 2);
    const int restores = video.restores;
    EXPECT_EQ(display->Lock(), 0);
    EXPECT_EQ(video.restores, restores + 4);  // primary and back, twice
    display->Unlock();

    // With 1000 still-drawing failures queued, Lock gives up after kMaxTries attempts and returns
    // the last code.
    video.FailLocks(plat::kVideoStillDrawing, 1000);
    EXPECT_EQ(display->Lock(), plat::kVideoStillDrawing);
    EXPECT_EQ(display->GetLockWord(), CDisplay::kFree);
    // The bound, not the failures, ended it: the rest are still queued.
    video.FailLocks(plat::kVideoOk, 0);
    // Draining the remaining queue with direct video locks counts what is left, which shows how
    // many attempts the display made.
    int left = 0;
    for (plat::VideoLock l; video.Lock(plat::kSurfaceBack, l) != plat::kVideoOk;)
        ++left;
    EXPECT_EQ(left, 1000 - CDisplay::kMaxTries);
}

TEST_F(DisplayTest, SkipDrawFramesStayLockedAndPresentTogether)
{
    Make(true);
    CCountingLayer layer(display.get());
    display->AddLayer(&layer);
    // While g_frameNotPresented is set, Draw runs the layers but skips the present and keeps the
    // buffer locked, so the next Draw draws into the same buffer; the second frame's present
    // therefore holds both layer writes.
    g_frameNotPresented = 1;
    EXPECT_EQ(display->Draw(), 1);
    EXPECT_EQ(layer.draws, 1);
    EXPECT_EQ(video.presents, 0u);
    EXPECT_EQ(display->GetLockWord(), CDisplay::kLocked);
    g_frameNotPresented = 0;
    EXPECT_EQ(display->Draw(), 1);
    ASSERT_EQ(video.presents, 1u);
    EXPECT_EQ(video.lastPresent.pixels[1], 1);
    EXPECT_EQ(video.lastPresent.pixels[2], 2);
    EXPECT_EQ(display->GetLockWord(), CDisplay::kFree);

    // With flipping off Draw still returns 1 but presents nothing; the flag is restored and the
    // layer removed before the display is destroyed.
    display->SetNeedsFlip(0);
    EXPECT_EQ(display->Draw(), 1);
    EXPECT_EQ(video.presents, 1u);
    display->SetNeedsFlip(1);
    display->RemoveLayer(&layer);
}

TEST_F(DisplayTest, PresentRetriesAreBounded)
{
    Make(true);
    // Three still-drawing flip failures fit within the retry bound, so the present succeeds; 1000
    // do not, and Draw returns 0 with the headless clock advanced by no more than kMaxTries times
    // kRetryPauseMs.
    video.FailFlips(plat::kVideoStillDrawing, 3);
    EXPECT_EQ(display->Draw(), 1);
    EXPECT_EQ(video.presents, 1u);
    video.FailFlips(plat::kVideoStillDrawing, 1000);
    const uint32_t before = platform.clock.NowMs();
    EXPECT_EQ(display->Draw(), 0);
    EXPECT_EQ(video.presents, 1u);
    EXPECT_LE(platform.clock.NowMs() - before, CDisplay::kMaxTries * CDisplay::kRetryPauseMs);
    EXPECT_EQ(display->GetLockWord(), CDisplay::kFree);

    // Windowed: a copy that fails for any reason is retried, within the bound.
    display.reset();
    // Starts the windowed display from an empty settings store, so nothing saved by the
    // full-screen display decides its mode.
    platform.settings = plat::CMemorySettings{};
    Make(false);
    ASSERT_FALSE(display->IsFullScreen());
    // In windowed mode a copy failing with any code, lost surface or plain failure, is retried:
    // three queued failures still end in a present, while 500 exhaust the bound and Draw returns
    // 0.
    video.FailBlts(plat::kVideoSurfaceLost, 1);
    video.FailBlts(plat::kVideoFailed, 2);
    EXPECT_EQ(display->Draw(), 1);
    EXPECT_EQ(video.presents, 2u);
    video.FailBlts(plat::kVideoFailed, 500);
    EXPECT_EQ(display->Draw(), 0);
    EXPECT_EQ(video.presents, 2u);
}

// Fills every byte of the entries, including the fourth byte of each four-byte entry, which
// Expected ignores.
plat::PaletteEntries RandomEntries(std::mt19937& rng)
{
    plat::PaletteEntries e;
    for (auto& b : e)
        b = static_cast<uint8_t>(rng());
    return e;
}

// What a desktop of that depth shows for index i.
std::vector<uint8_t> Expected(int depth, const plat::PaletteEntries& e, uint8_t i)
{
    // Entries are four bytes each with red, green and blue first; index 0 is shown black whatever
    // its entry holds.
    uint32_t r = e[i * 4], g = e[i * 4 + 1], b = e[i * 4 + 2];
    if (i == 0)
        r = g = b = 0;
    // 15-bit packs 5-5-5 and 16-bit packs 5-6-5, both low byte first; 24 and 32 bits store blue,
    // green, red, with a zero fourth byte for 32. For example r=255, g=128, b=64 at depth 16 gives
    // 31<<11 | 32<<5 | 8 = 0xFC08, bytes 0x08 then 0xFC.
    switch (depth) {
    case 15: {
        uint16_t v = static_cast<uint16_t>((r >> 3) << 10 | (g >> 3) << 5 | b >> 3);
        return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)};
    }
    case 16: {
        uint16_t v = static_cast<uint16_t>((r >> 3) << 11 | (g >> 2) << 5 | b >> 3);
        return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)};
    }
    case 24: return {static_cast<uint8_t>(b), static_cast<uint8_t>(g), static_cast<uint8_t>(r)};
    default: return {static_cast<uint8_t>(b), static_cast<uint8_t>(g), static_cast<uint8_t>(r), 0};
    }
}

TEST_F(DisplayTest, ConversionOfARandomPaletteForEveryDepth)
{
    std::mt19937 rng(42);
    for (int depth : {15, 16, 24, 32}) {
        display.reset();
        video.desktopDepth = depth;
        // With twelve bytes of padding per row the surface pitch is not the packed row size, yet
        // the record is compared as packed rows of 800 pixels.
        video.rowPadding = 12;  // rows of the surface are not packed
        Make(false);
        ASSERT_TRUE(display->Ok());
        EXPECT_EQ(display->GetDesktopDepth(), depth);
        plat::PaletteEntries entries = RandomEntries(rng);
        display->SetPaletteEntries(entries.data());
        const plat::PaletteEntries given = entries;
        entries.fill(0x77);  // the display holds its own copy

        ASSERT_EQ(display->Lock(), 0);
        uint8_t* bits = display->GetBits();
        std::vector<uint8_t> frame(800 * 600);
        for (auto& p : frame)
            p = static_cast<uint8_t>(rng());
        std::memcpy(bits, frame.data(), frame.size());
        display->Unlock();
        display->Lock();  // the frame is still there: one system buffer
        // Draw presents the relocked buffer, turning each 8-bit index into bpp bytes through the
        // palette copy the display kept.
        display->Draw();

        const plat::PresentRecord& rec = video.lastPresent;
        ASSERT_EQ(rec.depth, depth);
        const size_t bpp = static_cast<size_t>(plat::CHeadlessVideo::BytesPerPixel(depth));
        for (size_t i = 0; i < frame.size(); ++i) {
            std::vector<uint8_t> want = Expected(depth, given, frame[i]);
            for (size_t k = 0; k < bpp; ++k)
                ASSERT_EQ(rec.pixels[i * bpp + k], want[k]) << "depth " << depth << " pixel " << i;
        }
    }
}

TEST_F(DisplayTest, FullScreenKeepsPaletteEntryZeroAndAlternatesBuffers)
{
    Make(true);
    // Only entry 0 is set, to 10, 20, 30; in full screen the device palette keeps it as given,
    // unlike windowed conversion, where index 0 is shown black.
    plat::PaletteEntries e{};
    e[0] = 10;
    e[1] = 20;
    e[2] = 30;
    display->SetPaletteEntries(e.data());
    EXPECT_EQ(video.palette[0], 10);

    // Frame 1 all 1s, frame 2 all 2s: the third lock hands back frame 1.
    for (uint8_t v : {1, 2}) {
        ASSERT_EQ(display->Lock(), 0);
        std::memset(display->GetBits(), v, 800 * 600);
        display->Draw();
    }
    // Each Draw presents the locked buffer and swaps, so after two frames the next Lock returns
    // the buffer that held frame 1 while the last present shows frame 2.
    ASSERT_EQ(display->Lock(), 0);
    EXPECT_EQ(display->GetBits()[0], 1);
    EXPECT_EQ(video.lastPresent.pixels[0], 2);
    EXPECT_EQ(video.lastPresent.palette[0], 10);
    display->Unlock();
}

TEST_F(DisplayTest, PaddedEightBitSurfacesAreCopiedRowByRow)
{
    video.desktopDepth = 8;
    // Sixteen bytes of row padding mean the 8-bit surface is not one packed block; column 799 of
    // every 37th row is checked, and y & 0xFF wraps from row 256 on.
    video.rowPadding = 16;
    Make(false);
    ASSERT_EQ(display->Lock(), 0);
    uint8_t* bits = display->GetBits();
    for (int y = 0; y < 600; ++y)
        std::memset(bits + y * 800, y & 0xFF, 800);
    display->Draw();
    ASSERT_EQ(video.lastPresent.depth, 8);
    for (int y = 0; y < 600; y += 37)
        EXPECT_EQ(video.lastPresent.pixels[static_cast<size_t>(y) * 800 + 799], y & 0xFF);
}

TEST_F(DisplayTest, FirstRunStartsFullScreenWithACentredPlacement)
{
    // With no saved settings the display starts full screen and writes a default placement whose
    // saved edges are inclusive: left 560 to right 1359 spans 800 pixels and top 240 to bottom 839
    // spans 600.
    Make(true);
    EXPECT_TRUE(display->IsFullScreen());
    EXPECT_EQ(g_fullScreenMode, 1u);
    EXPECT_EQ(Saved("Window_Position_FS"), 1u);
    EXPECT_EQ(Saved("default"), 1u);
    EXPECT_EQ(Saved("Window_Position_LEFT"), 560u);
    EXPECT_EQ(Saved("Window_Position_TOP"), 240u);
    EXPECT_EQ(Saved("Window_Position_RIGHT"), 1359u);
    EXPECT_EQ(Saved("Window_Position_BOTTOM"), 839u);
}

TEST_F(DisplayTest, BadRectanglesAreReplacedOnlyWhileWindowed)
{
    // In full screen a saved rectangle only 100 wide comes back unchanged from LoadWindowPos; in
    // windowed mode the same rectangle is replaced by the centred placement.
    SaveRect(1, 10, 10, 110, 500);  // 100 wide
    Make(true);
    int fs = -1;
    WindowPlacement r;
    display->LoadWindowPos(&fs, &r);
    EXPECT_EQ(fs, 1);
    EXPECT_EQ(r.right, 110) << "kept in full screen";
    display.reset();

    SaveRect(0, 10, 10, 110, 500);
    Make(false);
    EXPECT_EQ(Saved("Window_Position_LEFT"), 560u);
    EXPECT_EQ(video.windowRect, (plat::Rect{560, 240, 1360, 840}));
    display.reset();

    SaveRect(0, 1920 - 127, 10, 1920 + 700, 700);  // left beyond the screen
    Make(false);
    EXPECT_EQ(Saved("Window_Position_LEFT"), 560u);
    display.reset();

    SaveRect(0, 100, 50, 899, 649);
    Make(false);
    EXPECT_FALSE(display->IsFullScreen());
    // Saved inclusive edges 100, 50, 899, 649 become the exclusive window rectangle 100, 50, 900,
    // 650.
    EXPECT_EQ(video.windowRect, (plat::Rect{100, 50, 900, 650}));
}

TEST_F(DisplayTest, AWindowSavedOffTheScreenIsNotOpenedThereAtStartUp)
{
    // The start-up builds the display full screen; the saved flag would make
    // it windowed at a place beyond the desktop.
    SaveRect(0, 1920 - 127, 10, 1920 + 700, 700);
    // The saved flag of 0 would switch to windowed, but its rectangle is rejected, so full screen
    // is kept, the flag is rewritten as 1 and the centred placement replaces the edges.
    Make(true);
    EXPECT_TRUE(display->IsFullScreen());
    EXPECT_EQ(Saved("Window_Position_FS"), 1u);
    EXPECT_EQ(Saved("Window_Position_LEFT"), 560u);
    display.reset();

    SaveRect(0, 100, 50, 899, 649);  // on the screen: opened windowed there
    Make(true);
    EXPECT_FALSE(display->IsFullScreen());
    EXPECT_EQ(video.windowRect, (plat::Rect{100, 50, 900, 650}));
}

TEST_F(DisplayTest, MissingValueCountsAsMissingKey)
{
    SaveRect(0, 100, 50, 899, 649);
    Make(true);  // the saved flag switches to windowed
    EXPECT_FALSE(display->IsFullScreen());
    EXPECT_FALSE(video.fullScreen);
    EXPECT_EQ(g_fullScreenMode, 0u);
    display.reset();

    // Only two of the five values are present; the display treats this as no saved key, keeps the
    // requested full screen and writes the whole default placement.
    platform.settings = plat::CMemorySettings{};
    platform.settings.CreateKey(kKey);
    platform.settings.SetDword(kKey, "Window_Position_FS", 0);
    platform.settings.SetDword(kKey, "Window_Position_LEFT", 100);
    Make(true);
    EXPECT_TRUE(display->IsFullScreen()) << "the current flag, as with no key";
    EXPECT_EQ(Saved("Window_Position_LEFT"), 560u);
}

TEST_F(DisplayTest, SavedEdgesThatGiveNoWindowCountAsMissing)
{
    // Even while full screen, where the size rules do not apply, edges that
    // make no window are not taken to the windowed mode they switch to.
    SaveRect(0, 500, 50, 100, 649);  // right before left
    Make(true);
    EXPECT_TRUE(display->IsFullScreen());
    EXPECT_EQ(Saved("Window_Position_LEFT"), 560u);
    display.reset();

    // A width from INT32_MIN to INT32_MAX cannot be held in an int; the edges count as missing and
    // the default right edge 1359 is written.
    SaveRect(0, INT32_MIN, 0, INT32_MAX, 599);  // wider than an int holds
    Make(true);
    EXPECT_TRUE(display->IsFullScreen());
    EXPECT_EQ(Saved("Window_Position_RIGHT"), 1359u);
    display.reset();

    SaveRect(0, 100, 50, 899, 649);  // a real rectangle still switches
    Make(true);
    EXPECT_FALSE(display->IsFullScreen());
    EXPECT_EQ(video.windowRect, (plat::Rect{100, 50, 900, 650}));
}

TEST_F(DisplayTest, UpdateWindowPlacementKeepsTheMinimumSize)
{
    SaveRect(0, 100, 50, 899, 649);
    Make(false);
    // A 100 by 50 window is grown so both sides are 129: it becomes 200..329 by 100..229, and the
    // saved inclusive edges are 328 and 228.
    video.windowRect = plat::Rect{200, 100, 300, 150};  // 100 x 50
    display->UpdateWindowPlacement();
    EXPECT_EQ(video.windowRect, (plat::Rect{200, 100, 329, 229}));
    EXPECT_EQ(Saved("Window_Position_RIGHT"), 328u);
    EXPECT_EQ(Saved("Window_Position_BOTTOM"), 228u);
}

TEST_F(DisplayTest, ConstructionFailureIsReported)
{
    // Failing surface creation leaves Ok false, shows one dialog box and posts a quit to the loop;
    // Draw on that display does not report success.
    video.FailSurfaces(true);
    Make(true);
    EXPECT_FALSE(display->Ok());
    ASSERT_EQ(platform.dialogs.boxes.size(), 1u);
    EXPECT_TRUE(plat::Loop().QuitPosted());
    EXPECT_NE(display->Draw(), 1);
}

// The frame the player sees for a known palette and picture, converted for a
// 32-bit desktop, as a hash. QUORVEL_UPDATE_GOLDEN=1 rewrites the file.
TEST_F(DisplayTest, GoldenFrameOfPaletteAndPicture)
{
    // An 800x600 picture of 8x8 blocks whose index is (x/8 + y/8*3) mod 256; for example pixel
    // (16, 8) gets 2 + 3 = 5.
    std::vector<uint8_t> picture(800 * 600);
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x)
            picture[static_cast<size_t>(y) * 800 + x] = static_cast<uint8_t>((x / 8 + y / 8 * 3) & 0xFF);
    // The palette and picture go into a test archive and are read back by name, so the frame also
    // passes through CPaletteManager and ResRead.
    CArchiveBuilder b;
    b.Add("Tolmar.PAL", BuildPalFile(TestPalette())).Add("loading.bin", picture);
    CTestArchive archive(b);

    video.desktopDepth = 32;
    Make(false);
    auto palette = std::make_unique<CPaletteManager>(display.get());
    ASSERT_EQ(palette->LoadPalette("data\\Tolmar.PAL"), 1);
    const int h = ResOpen("data\\loading.bin");
    ASSERT_GE(h, 0);
    ASSERT_EQ(display->Lock(), 0);
    // The picture is read straight into the locked back buffer, one byte per element.
    ASSERT_EQ(ResRead(display->GetBits(), 1, picture.size(), h), picture.size());
    display->Draw();
    ASSERT_EQ(video.presents, 1u);

    std::ostringstream hex;
    hex << std::hex << video.lastPresent.hash;
    const std::string path = std::string(QUORVEL_SOURCE_DIR) + "/tests/golden/display_frame.txt";
    // With QUORVEL_UPDATE_GOLDEN=1 the hash is written and the test skipped; otherwise a missing
    // file leaves golden empty and the comparison fails.
    const char* update = std::getenv("QUORVEL_UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
        std::ofstream(path) << hex.str() << "\n";
        GTEST_SKIP() << "golden written";
    }
    std::ifstream in(path);
    std::string golden;
    in >> golden;
    EXPECT_EQ(hex.str(), golden);
}

}  // namespace
