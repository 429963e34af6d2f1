/*
 * Draws the spell pictures for the sample archive and adds them as entries. Each picture starts as
 * a pixel matrix filled with the key colour. Discs are drawn into it, and it is run-length encoded
 * with that key and packed by the sprite writer. AddTo is the entry point: it calls Composite,
 * Flames and BodyPart with fixed names and hands each result to the archive builder.
 */
#include "sampleworld/SpellSprites.h"

#include <vector>

#include "datafiles/RleEncoder.h"
#include "datafiles/SpriteWriter.h"

namespace {

// Matrices are created filled with this colour and the encoder is given it as the key, so every
// pixel no disc touches stays keyed.
constexpr uint8_t kKey = 255;
// Unit steps of the 16 directions, 2 up, 6 right, 10 down, 14 left.
constexpr int kDir16[16][2] = {{-2, -2}, {-1, -3}, {0, -3}, {1, -3}, {2, -2}, {3, -1}, {3, 0},  {3, 1},
                               {2, 2},   {1, 3},   {0, 3},  {-1, 3}, {-2, 2}, {-3, 1}, {-3, 0}, {-3, -1}};

// Fills the ring whose squared distance from the centre lies between inner squared and r squared
// inclusive, clipped to the matrix; inner 0 gives a solid disc. For r 5 and inner 3, squared
// distances 9 through 25 are filled.
void Disc(PixelMatrix& m, int cx, int cy, int r, int inner, uint8_t colour)
{
    for (int y = -r; y <= r; ++y)
        for (int x = -r; x <= r; ++x) {
            const int d = x * x + y * y;
            const int px = cx + x, py = cy + y;
            if (d <= r * r && d >= inner * inner && px >= 0 && py >= 0 && px < static_cast<int>(m.width) &&
                py < static_cast<int>(m.height))
                m.At(static_cast<uint32_t>(px), static_cast<uint32_t>(py)) = colour;
        }
}

SpriteFrameDef Centred(const PixelMatrix& m)
{
    SpriteFrameDef f = CSpriteWriter::Frame(CRleEncoder::Encode(m, kKey));
    // The first point is the frame's centre; an 11 by 11 frame gets (5, 5).
    f.points = {RlePoint{static_cast<int32_t>(m.width / 2), static_cast<int32_t>(m.height / 2)}, RlePoint{},
                RlePoint{}, RlePoint{}};
    return f;
}

}  // namespace

Bytes CSpellSprites::Composite(const std::string& name, int steps, const SpellColours& c)
{
    std::vector<SpriteFrameDef> frames;
    for (int i = 0; i < 4; ++i) {
        // Radii are 5, 8, 11 and 14, so sides are 11 to 29; frames 1 and 3 get the light ring.
        const int r = 5 + 3 * i;
        PixelMatrix m(static_cast<uint32_t>(2 * r + 1), static_cast<uint32_t>(2 * r + 1), kKey);
        Disc(m, r, r, r, r - 2, (i & 1) ? c.light : c.mid);
        Disc(m, r, r, r / 3, 0, c.dark);
        frames.push_back(Centred(m));
    }
    std::vector<SprEntryDef> entries;
    for (int k = 0; k < steps; ++k) {
        SprEntryDef e{"S" + std::to_string(k), {}};
        for (int p = 0; p < kPartsPerStep; ++p) {
            // For step 1, part 2 the direction index is (3 + 10) % 16 = 13, and the part uses
            // frame (1 + 2) % 4 = 3. Reach grows by 3 per step, and every part is raised 20
            // pixels.
            const int* d = kDir16[(k * 3 + p * 5) % 16];
            const int reach = 4 + 3 * k;
            e.parts.push_back({static_cast<uint32_t>((k + p) % 4), d[0] * reach, d[1] * reach - 20});
        }
        entries.push_back(e);
    }
    return CSpriteWriter::SprFile(name, 1, frames, {entries});
}

Bytes CSpellSprites::Flames(const std::string& name, const SpellColours& c)
{
    std::vector<SpriteFrameDef> frames, second;
    for (int i = 0; i < kFlameFrames; ++i) {
        const int r = 4 + i;
        PixelMatrix m(static_cast<uint32_t>(2 * r + 1), static_cast<uint32_t>(3 * r + 1), kKey);
        Disc(m, r, 2 * r, r, 0, c.mid);
        Disc(m, r, r, r / 2 + 1, 0, c.light);
        // The glow keeps the flame's shape, recolours every unkeyed pixel dark and sets every
        // level to 3.
        PixelMatrix glow = m;
        glow.levels.assign(glow.pixels.size(), 3);
        for (uint8_t& p : glow.pixels)
            p = p == kKey ? kKey : c.dark;
        SpriteFrameDef f = CSpriteWriter::Frame(CRleEncoder::Encode(m, kKey));
        // The anchor is the frame's bottom centre; the glow's sits 2 pixels lower.
        f.points[0] = {r, 3 * r};
        SpriteFrameDef g = CSpriteWriter::Frame(CRleEncoder::Encode(glow, kKey));
        g.points[0] = {r, 3 * r + 2};
        frames.push_back(f);
        second.push_back(g);
    }
    return CSpriteWriter::EffectFile(name, frames, second, {});
}

Bytes CSpellSprites::BodyPart(int list, const SpellColours& c)
{
    // Lists 0 and 1 get radius 8 and 5; lists 2 to 7 get 7, 7, 6, 6, 5, 5.
    const int r = list == 0 ? 8 : list == 1 ? 5 : 7 - (list - 2) / 2;
    std::vector<SpriteFrameDef> frames;
    for (int d = 0; d < kBodyFrames; ++d) {
        PixelMatrix m(static_cast<uint32_t>(2 * r + 1), static_cast<uint32_t>(2 * r + 1), kKey);
        // The direction steps are at most 3 in size, so t times a step over 3 stays within r and
        // the bar stays inside the matrix.
        if (list == 1) {
            // A leg: a bar turned a sixteenth at a time.
            for (int t = -r; t <= r; ++t)
                m.At(static_cast<uint32_t>(r + t * kDir16[d][0] / 3), static_cast<uint32_t>(r + t * kDir16[d][1] / 3)) =
                    c.dark;
        } else {
            Disc(m, r, r, r, 0, list == 0 ? c.light : c.mid);
            // The dark dot sits toward direction d, at (r - 2) / 3 of a unit step per unit.
            Disc(m, r + kDir16[d][0] * (r - 2) / 3, r + kDir16[d][1] * (r - 2) / 3, 1, 0, c.dark);
        }
        frames.push_back(CSpriteWriter::Frame(CRleEncoder::Encode(m, kKey)));
    }
    return CSpriteWriter::SlrFile(frames);
}

void CSpellSprites::AddTo(CArchiveBuilder& b, const SpellColours& c)
{
    b.Add("hinotori.spr", Composite("hinotori", kHinotoriSteps, c));
    // The same three colours are used in a different order.
    b.Add("Hellion.spr", Composite("Hellion", kHellionSteps, SpellColours{c.dark, c.light, c.mid}));
    b.Add("fbird_fire.tlr", Flames("fbird_fire", c));
    b.Add("Head.slr", BodyPart(0, c));
    b.Add("Leg.slr", BodyPart(1, c));
    // Body1 to Body6 use lists 2 to 7.
    for (int i = 1; i <= 6; ++i)
        b.Add("Body" + std::to_string(i) + ".slr", BodyPart(1 + i, c));
}
