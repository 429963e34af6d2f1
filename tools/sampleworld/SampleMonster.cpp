#include "sampleworld/SampleMonster.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "effects/SpecialAbil.h"
#include "datafiles/ObrBuilder.h"
#include "datafiles/RleEncoder.h"
#include "sampleworld/SampleFigure.h"
#include "datafiles/SpriteWriter.h"
#include "world/Creature.h"

namespace {

// Colours of the sample palette's 6 x 6 x 6 cube, off the cycled 16..35.
constexpr uint8_t C(int r, int g, int b) { return static_cast<uint8_t>(r * 36 + g * 6 + b); }
constexpr uint8_t kKey = 255;
constexpr uint8_t kBody = C(1, 4, 3), kRim = C(1, 2, 2), kSheen = C(3, 5, 5), kCrest = C(4, 5, 5);
constexpr uint8_t kHurt = C(5, 1, 1), kGlow = C(4, 5, 3), kMouth = C(2, 0, 0);
constexpr uint8_t kWhite = C(5, 5, 5), kBlack = 0;
constexpr int kW = 40, kH = 32;
// The foot point: the middle of the bottom edge.
constexpr int kFootX = 20, kFootY = 30;
// Screen steps of the eight directions (0 up-left, clockwise).
constexpr int kFacing[8][2] = {{-3, -2}, {0, -3}, {3, -2}, {3, 0}, {3, 2}, {0, 3}, {-3, 2}, {-3, 0}};

enum Pose { kStand, kCreepWide, kCreepTall, kWindUp, kLunge };

void Put(PixelMatrix& m, int x, int y, uint8_t c)
{
    if (x >= 0 && y >= 0 && x < static_cast<int>(m.width) && y < static_cast<int>(m.height))
        m.At(static_cast<uint32_t>(x), static_cast<uint32_t>(y)) = c;
}

void Ellipse(PixelMatrix& m, int cx, int cy, int rx, int ry, uint8_t fill, uint8_t rim)
{
    for (int y = -ry; y <= ry; ++y)
        for (int x = -rx; x <= rx; ++x) {
            const int d = x * x * ry * ry + y * y * rx * rx;
            const int r = rx * rx * ry * ry;
            if (d > r)
                continue;
            // The outer band of about one pixel is the rim.
            const int inner = (rx - 1) * (rx - 1) * (ry - 1) * (ry - 1);
            const int di = x * x * (ry - 1) * (ry - 1) + y * y * (rx - 1) * (rx - 1);
            Put(m, cx + x, cy + y, di > inner ? rim : fill);
        }
}

// One frame: the body in its pose, the crest along its back, and the eyes
// (with an open mouth in the lunge) toward the facing; seen from behind
// only the crest shows.
PixelMatrix Slime(int dir, Pose pose, uint8_t body)
{
    PixelMatrix m(kW, kH, kKey);
    const int fx = kFacing[dir][0], fy = kFacing[dir][1];
    int cx = kFootX, rx = 14, ry = 10;
    switch (pose) {
    case kCreepWide: rx = 16; ry = 8; break;
    case kCreepTall: rx = 12; ry = 12; break;
    case kWindUp: cx -= fx; ry = 9; break;
    case kLunge: cx += fx; rx = 15; ry = 11; break;
    default: break;
    }
    const int cy = kFootY - ry;
    Ellipse(m, cx, cy, rx, ry, body, kRim);
    for (int k = -2; k <= 2; ++k)
        Put(m, cx + 3 * k - fx, cy - ry + 1 + std::abs(k) / 2, kCrest);
    Ellipse(m, cx - rx / 2, cy - ry / 2, 2, 1, kSheen, kSheen);
    // Spots on the back, away from the facing.
    for (const auto& [sx, sy] : {std::pair{-5, 1}, std::pair{4, -2}, std::pair{0, 4}})
        Ellipse(m, cx + sx - fx, cy + sy - fy / 3, 1, 1, kRim, kRim);
    if (fy < 0) {
        // Turned away: one eye shows at the side it turns to.
        if (fx != 0) {
            Ellipse(m, cx + fx * 3, cy - 3, 2, 2, kWhite, kWhite);
            Put(m, cx + fx * 3 + fx / 3, cy - 4, kBlack);
        }
        return m;
    }
    const int ex = cx + fx * 2, ey = cy - 2 + fy / 2;
    for (int side : {-4, 4}) {
        Ellipse(m, ex + side, ey, 2, 2, kWhite, kWhite);
        Put(m, ex + side + fx / 3, ey + fy / 3, kBlack);
    }
    if (pose == kLunge)
        Ellipse(m, ex, ey + 5, 3, 2, kMouth, kMouth);
    return m;
}

SpriteFrameDef Frame(const PixelMatrix& m)
{
    SpriteFrameDef f = CSpriteWriter::Frame(CRleEncoder::Encode(m, kKey));
    f.rects[1] = {};
    f.points = {RlePoint{kFootX, kFootY}, RlePoint{}, RlePoint{}, RlePoint{}};
    return f;
}

// The slime's ability poses on a taller picture (its foot point kept at the
// bottom middle): the body in a pose and what it does drawn over it.
constexpr int kTallH = 52, kTallFootY = 50;

PixelMatrix Tall(const PixelMatrix& body)
{
    PixelMatrix m(kW, kTallH, kKey);
    for (uint32_t y = 0; y < body.height; ++y)
        for (uint32_t x = 0; x < body.width; ++x)
            m.At(x, y + kTallH - kH) = body.At(x, y);
    return m;
}

SpriteFrameDef TallFrame(const PixelMatrix& m)
{
    SpriteFrameDef f = Frame(m);
    f.points[0] = RlePoint{kFootX, kTallFootY};
    return f;
}

// The dash: stretched toward the facing, streaks behind.
PixelMatrix DashPose(int dir, int step)
{
    PixelMatrix m = Slime(dir, step % 2 ? kLunge : kCreepWide, kBody);
    const int fx = kFacing[dir][0], fy = kFacing[dir][1];
    for (int i = -1; i <= 1; ++i)
        for (int k = 3; k <= 5 + step % 2; ++k)
            Put(m, kFootX - fx * k + i * fy, kFootY - 10 - fy * k / 2 + i * 3, CSampleFigure::kDashMark);
    return m;
}

// The counter: hunched behind a shield of hardened slime, thrown out at the
// strike.
PixelMatrix CounterPose(int dir, int step)
{
    const bool strike = step == 4;
    PixelMatrix m = Slime(dir, strike ? kLunge : kWindUp, kBody);
    const int fx = kFacing[dir][0], fy = kFacing[dir][1];
    const int reach = strike ? 4 : 2;
    const int sx = kFootX + fx * reach, sy = kFootY - 10 + fy * reach / 2 - step % 2;
    for (int y = -5; y <= 5; ++y)
        for (int x = -4; x <= 4; ++x)
            Put(m, sx + x, sy + y, std::abs(x) == 4 || std::abs(y) == 5 ? kWhite : CSampleFigure::kCounterMark);
    return m;
}

// The raise, hold and lower of its quake: swelling with a glow that rises
// over it, holds and sinks.
PixelMatrix SpellPose(int dir, int orbY, int radius, uint8_t orb)
{
    PixelMatrix m = Tall(Slime(dir, radius > 4 ? kCreepTall : kStand, kBody));
    Ellipse(m, kFootX, orbY, radius, radius, orb, kWhite);
    return m;
}

Bytes SlimeSet(const std::string& name)
{
    std::vector<SpriteFrameDef> frames;
    std::vector<AnimDef> anims;
    auto add = [&frames](const SpriteFrameDef& f) {
        frames.push_back(f);
        return static_cast<uint32_t>(frames.size() - 1);
    };
    for (int d = 0; d < 8; ++d)
        for (Pose p : {kStand, kCreepWide, kCreepTall, kWindUp, kLunge}) {
            add(Frame(Slime(d, p, kBody)));
            // The lunge's mouth is where the hit lands.
            if (p == kLunge)
                frames.back().points[1] = RlePoint{kFootX + kFacing[d][0] * 3, kFootY - 6};
        }
    // The hit and dying frames, one a direction; the glow of its cast.
    const uint32_t hurt = static_cast<uint32_t>(frames.size());
    for (int d = 0; d < 8; ++d)
        add(Frame(Slime(d, kStand, kHurt)));
    anims.push_back({CSampleFigure::AnimName(CCreature::kAnimHit), 0, {{hurt, 0, 0, ""}}});
    const uint32_t glow = static_cast<uint32_t>(frames.size());
    for (int d = 0; d < 8; ++d)
        add(Frame(Slime(d, kStand, kGlow)));
    for (int d = 0; d < 8; ++d) {
        const auto at = [d](Pose p) { return static_cast<uint32_t>(d * CSampleMonster::kPoses + p); };
        const uint32_t lit = glow + static_cast<uint32_t>(d);
        anims.push_back({CSampleFigure::AnimName(CCreature::kAnimWalk + d), 3,
                         {{at(kCreepWide), 0, 0, ""}, {at(kStand), 0, 0, ""}, {at(kCreepTall), 0, 0, ""},
                          {at(kStand), 0, 0, ""}}});
        anims.push_back({CSampleFigure::AnimName(CCreature::kAnimStand + d), 4,
                         {{at(kStand), 0, 0, ""}, {at(kCreepTall), 0, 0, ""}}});
        anims.push_back({CSampleFigure::AnimName(CCreature::kAnimAttack + d), 2,
                         {{at(kStand), 0, 0, ""}, {at(kWindUp), 0, 0, ""}, {at(kWindUp), 0, 0, ""},
                          {at(kLunge), 0, 0, "swing"}, {at(kCreepTall), 0, 0, ""}, {at(kStand), 0, 0, ""}}});
        anims.push_back({CSampleFigure::AnimName(CCreature::kAnimCast + d), 2,
                         {{at(kStand), 0, 0, ""}, {lit, 0, 0, ""}, {lit, 0, 0, ""}, {at(kStand), 0, 0, ""}}});
    }
    for (int code : {CSpecialAbil::kCodeDashImage, CSpecialAbil::kCodeDashImageB}) {
        AnimDef fly{CSampleFigure::AnimName(code), 1, {}};
        const uint8_t mark =
            code == CSpecialAbil::kCodeDashImage ? CSampleFigure::kFlyMark : CSampleFigure::kFlyPastMark;
        for (int d16 = 0; d16 < 16; ++d16) {
            SpriteFrameDef f = Frame(CSampleFigure::Comet(d16, mark));
            f.points[0] = RlePoint{20, 20};
            fly.steps.push_back({add(f), 0, 0, ""});
        }
        anims.push_back(fly);
    }
    for (int d = 0; d < 8; ++d) {
        AnimDef dash{CSampleFigure::AnimName(CSpecialAbil::kCodeDash + d), CSampleFigure::kDashTicks, {}};
        for (int s = 0; s < CSampleFigure::kDashSteps; ++s)
            dash.steps.push_back({add(Frame(DashPose(d, s))), 0, 0, ""});
        anims.push_back(dash);
        AnimDef counter{CSampleFigure::AnimName(CSpecialAbil::kCodeCounter + d), CSampleFigure::kCounterTicks, {}};
        for (int s = 0; s < CSampleFigure::kCounterSteps; ++s)
            counter.steps.push_back({add(Frame(CounterPose(d, s))), 0, 0, s == 4 ? "swing" : ""});
        anims.push_back(counter);
        static constexpr int kOrbY[3] = {24, 14, 6};
        AnimDef raise{CSampleFigure::AnimName(CSpecialAbil::kCodeRaise + d), 3, {}};
        AnimDef hold{CSampleFigure::AnimName(CSpecialAbil::kCodeHold + d), 3, {}};
        AnimDef lower{CSampleFigure::AnimName(CSpecialAbil::kCodeLower + d), 3, {}};
        for (int s = 0; s < 3; ++s) {
            raise.steps.push_back({add(TallFrame(SpellPose(d, kOrbY[s], 2 + s, kGlow))), 0, 0, ""});
            lower.steps.push_back({add(TallFrame(SpellPose(d, kOrbY[2 - s], 4 - s, kGlow))), 0, 0, ""});
        }
        for (int s = 0; s < 2; ++s)
            hold.steps.push_back({add(TallFrame(SpellPose(d, 5, 5 - s, kSheen))), 0, 0, ""});
        anims.push_back(raise);
        anims.push_back(hold);
        anims.push_back(lower);
    }
    return CSpriteWriter::AnimSection(name, frames, anims);
}

}  // namespace

Bytes CSampleMonster::ObjectFile()
{
    const std::string type = std::to_string(kKind);
    // Class group 3: a monster's.
    CObrBuilder chr("CHR");
    chr.Character(type, CObrBuilder::CharRecord(type, 3, kKind, kStat, kName)).RawSet(SlimeSet(type));
    return chr.Build();
}
