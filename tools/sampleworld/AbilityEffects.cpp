/*
 * Draws the two ability effect sets dot by dot and returns each as effect file bytes. Each drawing
 * is a Picture whose colour image and blend-level image are filled together. Set encodes both as
 * run-length frames with key 255 as transparent, so one index names the same frame in both lists.
 * The animations refer to those indices, and CSpriteWriter::EffectFile takes both lists with them.
 */
#include "sampleworld/AbilityEffects.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "datafiles/RleEncoder.h"
#include "datafiles/SpriteWriter.h"

namespace {

// An index in a 6 x 6 x 6 colour cube with each part 0..5: C(5,4,2) is 5*36+4*6+2 = 206, so 255 is
// never produced and can serve as the key.
constexpr uint8_t C(int r, int g, int b) { return static_cast<uint8_t>(r * 36 + g * 6 + b); }
constexpr uint8_t kKey = 255;
// Screen steps of the eight directions (0 up-left, clockwise).
constexpr int kFacing[8][2] = {{-3, -2}, {0, -3}, {3, -2}, {3, 0}, {3, 2}, {0, 3}, {-3, 2}, {-3, 0}};

struct Picture {
    PixelMatrix image, levels;
    explicit Picture(int w, int h)
        : image(static_cast<uint32_t>(w), static_cast<uint32_t>(h), kKey), levels(image)
    {
        // Undrawn pixels keep the key colour and blend level 0.
        levels.levels.assign(levels.pixels.size(), 0);
    }
    // A dot of colour, with its blend level in the second image.
    void Dot(int x, int y, uint8_t colour, uint8_t level)
    {
        // Dots off the picture are dropped, so bursts and rings may run past its edges.
        if (x < 0 || y < 0 || x >= static_cast<int>(image.width) || y >= static_cast<int>(image.height))
            return;
        image.At(static_cast<uint32_t>(x), static_cast<uint32_t>(y)) = colour;
        levels.At(static_cast<uint32_t>(x), static_cast<uint32_t>(y)) = colour;
        levels.levels[static_cast<size_t>(y) * levels.width + static_cast<size_t>(x)] = level;
    }
};

SpriteFrameDef FrameOf(const PixelMatrix& m, int hotX, int hotY)
{
    SpriteFrameDef f = CSpriteWriter::Frame(CRleEncoder::Encode(m, kKey));
    f.rects[1] = {};
    f.points = {RlePoint{hotX, hotY}, RlePoint{}, RlePoint{}, RlePoint{}};
    return f;
}

struct Set {
    std::vector<SpriteFrameDef> frames, second;
    uint32_t Add(const Picture& p, int hotX, int hotY)
    {
        frames.push_back(FrameOf(p.image, hotX, hotY));
        second.push_back(FrameOf(p.levels, hotX, hotY));
        // Both lists grow together, so the returned index fits each.
        return static_cast<uint32_t>(frames.size() - 1);
    }
};

}  // namespace

Bytes CAbilityEffects::PowerBrake()
{
    // Sparks thrown out from the landing toward the dash, two steps wide.
    Set set;
    std::vector<AnimDef> anims;
    for (int d = 0; d < 8; ++d) {
        AnimDef a{"DASH_" + std::to_string(d), 0, {}};
        for (int s = 0; s < 2; ++s) {
            Picture p(48, 48);
            for (int k = 0; k < 6; ++k)
                for (int i = -1; i <= 1; ++i) {
                    // Dot k lies k + 3s facing steps out; i spreads three dots with the facing's
                    // parts swapped. For d = 3 (3, 0), s = 1, k = 0: x = 33, y = 21, 24, 27; the
                    // second step sits 9 pixels further out with level 3.
                    const int x = 24 + kFacing[d][0] * (k + 3 * s) + i * kFacing[d][1];
                    const int y = 24 + kFacing[d][1] * (k + 3 * s) + i * kFacing[d][0];
                    p.Dot(x, y, k % 2 ? C(5, 5, 4) : C(5, 4, 2), static_cast<uint8_t>(2 + s));
                }
            a.steps.push_back({set.Add(p, 24, 40), 0, 0, ""});
        }
        anims.push_back(a);
    }
    return CSpriteWriter::EffectFile("POWERBRAKE", set.frames, set.second, anims);
}

Bytes CAbilityEffects::MagicBall()
{
    // A ring around the caster's body: rising, turning in place, falling.
    Set set;
    auto ring = [&set](int lift, int turn) {
        Picture p(56, 72);
        for (int a = 0; a < 24; ++a) {
            static constexpr int kCos[24] = {100, 97, 87, 71, 50, 26, 0, -26, -50, -71, -87, -97,
                                             -100, -97, -87, -71, -50, -26, 0, 26, 50, 71, 87, 97};
            // The entry 18 places on gives the sine, so the ring is an ellipse 26 wide and 8 high
            // on each side of (28, 60 - lift); at lift 32 it spans y 20..36.
            const int x = 28 + kCos[a] * 26 / 100, y = 60 - lift + kCos[(a + 18) % 24] * 8 / 100;
            // turn shifts which fourth points are bright, so the four effect steps spin the ring.
            const bool bright = (a + turn) % 4 == 0;
            p.Dot(x, y, bright ? C(5, 5, 5) : C(4, 3, 5), bright ? 1 : 3);
            p.Dot(x + 1, y, bright ? C(5, 5, 5) : C(4, 3, 5), bright ? 1 : 3);
        }
        return set.Add(p, 28, 60 + kOverlayDrop);
    };
    AnimDef up{"MAGICUP_0", 0, {}}, effect{"MAGICEFFECT_0", 0, {}}, down{"MAGICDOWN_0", 0, {}};
    for (int s = 0; s < 3; ++s) {
        // up lifts 8, 20, 32, down returns 32, 20, 8.
        up.steps.push_back({ring(8 + 12 * s, 0), 0, 0, ""});
        down.steps.push_back({ring(32 - 12 * s, 0), 0, 0, ""});
    }
    for (int s = 0; s < 4; ++s)
        effect.steps.push_back({ring(32, s), 0, 0, ""});
    return CSpriteWriter::EffectFile("MAGICBALL", set.frames, set.second, {up, effect, down});
}
