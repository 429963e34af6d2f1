/*
 * Builds the fixture for the effect and ability tests. It is a creature bed over an in-memory
 * archive that holds effect sprite sets, spell sprites and sound files of distinct lengths, plus a
 * caster animation set built from options. The constructor points the global effects, text layer
 * and palette at its own members and loads the sets, and the destructor clears those globals
 * again, so beds may follow one another but should not overlap. Tests call Begin to start an
 * ability with its counters reset, drive the routine, then use Frame to redraw all effects on a
 * blank 800 x 600 screen. Sounds maps played buffers back to file names by their length, and
 * FindTextRow and ShowsOnly inspect text on the screen.
 */
#include "EffectBed.h"

#include <algorithm>
#include <cstdlib>
#include <map>

#include "app/FrameClock.h"

#include "audio/SoundManager.h"
#include "core/AnimSpriteSet.h"
#include "core/ByteReader.h"
#include "core/ResFile.h"
#include "effects/AbilityCaster.h"
#include "effects/RouteTrail.h"
#include "datafiles/FontBuilder.h"
#include "datafiles/RleEncoder.h"
#include "sampleworld/SampleFigure.h"
#include "sampleworld/SpellSprites.h"
#include "datafiles/SpriteWriter.h"
#include "datafiles/WaveWriter.h"
#include "fixtures/TestArchive.h"
#include "rules/GameData.h"
#include "world/BGLayer.h"
#include "world/StageHolder.h"

namespace {

// Every sound an effect or routine plays, each with its own length.
const std::map<std::string, uint32_t>& SoundLengths()
{
    // The lengths are 110 to 220 ms in steps of 10, so each is unique. The nearest-length match in
    // Sounds can then name exactly one file.
    static const std::map<std::string, uint32_t> kLengths = {
        {"healself.wav", 110}, {"healother.wav", 120}, {"freeze.wav", 130}, {"hide.wav", 140},
        {"thunder1.wav", 150}, {"thunder3.wav", 160}, {"18.wav", 170},      {"powerbreak.wav", 180},
        {"maxforce.wav", 190}, {"ghost.wav", 200},         {"hinotori.wav", 210},   {"hellion.wav", 220}};
    return kLengths;
}

// An 8 x 8 frame whose pattern differs by seed, with point 0 at (4, 7). Without hitRect, its first
// rectangle is emptied.
SpriteFrameDef Square(uint32_t seed, bool hitRect)
{
    SpriteFrameDef f = CSpriteWriter::Frame(CRleEncoder::Encode(CRleEncoder::Pattern(8, 8, seed)));
    f.points[0] = {4, 7};
    if (!hitRect)
        f.rects[0] = RleRect{};
    return f;
}

// An effect set of kSetFrames frames and the given animations.
Bytes EffectSet(const std::string& name, const std::vector<AnimDef>& anims = {}, int count = CEffectBed::kSetFrames)
{
    std::vector<SpriteFrameDef> frames, second;
    for (int i = 0; i < count; ++i) {
        frames.push_back(Square(static_cast<uint32_t>(i + 1), true));
        SpriteFrameDef s = CSpriteWriter::Frame(CRleEncoder::Encode(CRleEncoder::Pattern(4, 4, 9, true)));
        s.points[0] = {2, 2};
        second.push_back(s);
    }
    return CSpriteWriter::EffectFile(name, frames, second, anims);
}

// Only step hitStep carries the hit flag 1, and the default -1 marks none. Ticks are stored in 8
// bits.
AnimDef Anim(const std::string& name, int steps, int ticks, int hitStep = -1)
{
    AnimDef a{name, static_cast<uint8_t>(ticks), {}};
    for (int s = 0; s < steps; ++s)
        a.steps.push_back({s == hitStep ? 1u : 0u, 0, 0, ""});
    return a;
}

CArchiveBuilder Archive()
{
    CArchiveBuilder b = CTestArchive::MinimalGame();
    for (const char* name :
         {"deathman.TLR", "ghost2.tlr", "ghost3.tlr", "ghost5.tlr", "ghost6.tlr", "poseidonwave.TLR", "earthquake.TLR",
          "firestom.tlr", "useitem_light.tlr", "UsedItem2.TLR"})
        b.Add(name, EffectSet(name));
    b.Add("useitem.TLR", EffectSet("useitem", {}, CEffectBed::kUseItemFrames));
    CSpellSprites::AddTo(b);
    b.Add("poseidon.spr", CSpellSprites::Composite("poseidon", CEffectBed::kPoseidonSteps, {}));
    // 4 bases times 4 colours make 16 files, such as used_item1_g.TLR, which Freeze looks up.
    for (const char* colour : {"r", "b", "g", "y"}) {
        for (const char* base : {"using_item_", "using_item1_", "used_item_", "used_item1_"}) {
            const std::string name = std::string(base) + colour + ".TLR";
            b.Add(name, EffectSet(name));
        }
    }
    // One three-step DASH_ animation for each of the eight directions, 0 to 7.
    std::vector<AnimDef> trail;
    for (int d = 0; d < 8; ++d)
        trail.push_back(Anim("DASH_" + std::to_string(d), 3, 0));
    b.Add("POWERBRAKE.TLR", EffectSet("POWERBRAKE", trail));
    b.Add("MaximumForce.TLR", EffectSet("MaximumForce"));
    b.Add("MAGICBALL.TLR",
          EffectSet("MAGICBALL", {Anim("MAGICUP_0", 2, 0), Anim("MAGICEFFECT_0", 2, 0), Anim("MAGICDOWN_0", 2, 0)}));
    // Each sound is a wave of its own length, which is how Sounds later tells them apart.
    for (const auto& [name, ms] : SoundLengths())
        b.Add(name, CWaveWriter::SimpleWave(ms));
    return b;
}

// The caster's set: every action code an ability looks up, named as the
// sample world's artist names them; the game's own table selects them.
void BuildCasterSet(CAnimSpriteSet& set, const CasterSetOptions& o)
{
    std::vector<AnimDef> anims;
    // Adds count animations for codes base to base + count - 1. A base listed in missing drops the
    // whole family.
    auto family = [&](int base, int steps, int ticks, int hitStep, int count) {
        if (o.missing.count(base))
            return;
        for (int d = 0; d < count; ++d)
            anims.push_back(Anim(CSampleFigure::AnimName(base + d), steps, ticks, hitStep));
    };
    // These four families share the cast steps, ticks and hit step, with one animation per each of
    // eight directions.
    for (int base : {CSpecialAbil::kCodeStand, CSpecialAbil::kCodeCounter, CSpecialAbil::kCodeAttackCast,
                     CSpecialAbil::kCodeHealCast})
        family(base, o.castSteps, o.castTicks, o.hitStep, 8);
    family(CSpecialAbil::kCodeDash, o.dashSteps, o.castTicks, -1, 8);
    // The dash-image families have a single animation of dashImages steps at 1 tick, so fewer
    // images leave some directions without one.
    family(CSpecialAbil::kCodeDashImage, o.dashImages, 1, -1, 1);
    family(CSpecialAbil::kCodeDashImageB, o.dashImages, 1, -1, 1);
    // The spell phases always run at 3 ticks per step, whatever castTicks is.
    for (int base : {CSpecialAbil::kCodeRaise, CSpecialAbil::kCodeHold, CSpecialAbil::kCodeLower})
        family(base, o.spellSteps, 3, -1, 8);
    // Frame 0 has no hit rectangle, and frame 1 has one.
    const Bytes bytes = CSpriteWriter::AnimSection("0", {Square(1, false), Square(2, true)}, anims);
    CByteReader r(bytes.data(), bytes.size());
    set.Read(r);
    set.SetAnimation(kCharAnimNames, kCharAnimSlots);
}

}  // namespace

// The effects must be registered and the archive opened before the loaders below read the data
// files.
CEffectBed::CEffectBed(const CasterSetOptions& caster, int mapSize)
    : bed(mapSize, {}, Archive()), fx(&bed.Layer()), screen(800 * 600, kBlank)
{
    SetEffects(&fx);
    ResOpenArchive();
    g_soundManager.Init();
    g_bodyPartLists.Load();
    fx.LoadResources();
    g_powerBrakeSet.Load("data\\POWERBRAKE.TLR");
    g_magicBallSet.Load("data\\MAGICBALL.TLR");
    g_maximumForceSet.Load("data\\MaximumForce.TLR");
    // The caster set replaces character set 0 of the layer, whose animations the abilities look
    // up.
    BuildCasterSet(*bed.Layer().GetCharSet(0), caster);
    const Bytes han = CFontBuilder::HangulFont(), eng = CFontBuilder::EnglishFont();
    text.SetFontData(han.data(), han.size(), eng.data(), eng.size());
    g_pTextLayer = &text;
    // Blend level L turns every pixel into 200 + L.
    uint8_t* blend = palette.GetBlendTable();
    for (int level = 0; level < 8; ++level)
        std::fill(blend + level * 65536, blend + (level + 1) * 65536, static_cast<uint8_t>(200 + level));
    g_pPalette = &palette;
}

CEffectBed::~CEffectBed()
{
    SetEffects(nullptr);
    g_pTextLayer = nullptr;
    g_pPalette = nullptr;
    g_routeTrail.Stop();
    g_bodyPartLists.Free();
    FreeGameData();
}

// Each frame advances the game frame counter and blanks the screen before drawing. The screen
// therefore holds only the last frame drawn.
void CEffectBed::Frame(int n)
{
    for (int i = 0; i < n; ++i) {
        ++g_gameFrameCount;
        std::fill(screen.begin(), screen.end(), kBlank);
        fx.DrawAll(screen.data());
    }
}

void CEffectBed::ScreenOf(int x, int y, int& sx, int& sy) { Ground().WorldToScreen(x, y, sx, sy); }

// Starts the ability and zeroes its frame counter. Ids 4 and 12 begin with the phase set to the
// cast value, and every other id begins with phase 0.
void CEffectBed::Begin(CCreature& caster, int id, CCreature* target, int x, int y, int value)
{
    caster.StartAbility(id, target, x, y, value, 1, nullptr);
    CAbilityCaster::FrameCounter(caster) = 0;
    CAbilityCaster::Phase(caster) = (id == 4 || id == 12) ? CAbilityCaster::CastValue(caster) : 0;
}

std::vector<std::string> CEffectBed::Sounds()
{
    const plat::CRecordingSoundDevice& dev = bed.world.Platform().sound;
    std::vector<std::string> out;
    // m_soundsSeen persists across calls, so each call returns only the sounds played since the
    // last one.
    for (; m_soundsSeen < dev.calls.size(); ++m_soundsSeen) {
        const plat::SoundCall& call = dev.calls[m_soundsSeen];
        // Buffer numbers count from 1; calls other than plays and calls without a buffer are
        // skipped.
        if (call.kind != plat::SoundCall::Play || call.buffer <= 0)
            continue;
        const uint32_t ms = dev.buffers[static_cast<size_t>(call.buffer - 1)].lengthMs;
        // The nearest length: the device rounds to whole samples.
        std::string name = "?";
        // Only a length within 4 ms can match; otherwise the name stays "?". For example, a buffer
        // of 131 ms gives freeze.wav.
        int64_t best = 5;
        for (const auto& [n, len] : SoundLengths())
            if (std::llabs(static_cast<int64_t>(len) - ms) < best) {
                best = std::llabs(static_cast<int64_t>(len) - ms);
                name = n;
            }
        out.push_back(name);
    }
    return out;
}

int CEffectBed::FindTextRow(uint8_t colour) const
{
    // The row of the first pixel in the colour, counted on an 800-pixel-wide screen, or -1 when
    // the colour is absent.
    const auto it = std::find(screen.begin(), screen.end(), colour);
    return it == screen.end() ? -1 : static_cast<int>((it - screen.begin()) / 800);
}

bool CEffectBed::ShowsOnly(const char* line, int x, int y, uint8_t colour)
{
    // Draws the line alone into a blank buffer of the same size and compares whole screens. The
    // result is true only when nothing else is drawn.
    std::vector<uint8_t> expected(screen.size(), kBlank);
    text.SetTarget(expected.data(), 800, 600);
    text.DrawTextColored(x, y, line, colour, 255, 0);
    return expected == screen;
}
