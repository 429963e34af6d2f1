#include "sampleworld/SampleFigure.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "sampleworld/SampleLettering.h"
#include "effects/SpecialAbil.h"
#include "datafiles/SpriteWriter.h"
#include "world/Creature.h"

namespace {

using Ab = CSpecialAbil;
using Cr = CCreature;

constexpr uint8_t C(int r, int g, int b) { return static_cast<uint8_t>(r * 36 + g * 6 + b); }
constexpr uint8_t kKey = 255, kBlack = 0, kWhite = C(5, 5, 5);
constexpr uint8_t kSkin = C(5, 4, 3), kSkinRim = C(3, 2, 1);
uint8_t Grey(int level) { return static_cast<uint8_t>(216 + std::clamp(level, 0, 31)); }

// Screen steps of the eight directions (0 up-left, clockwise).
constexpr int kFacing[8][2] = {{-3, -2}, {0, -3}, {3, -2}, {3, 0}, {3, 2}, {0, 3}, {-3, 2}, {-3, 0}};

// The figure's foot point, and where the ability poses paste it on their
// taller picture (room above the head for the orb, around it for the
// shield and the speed lines).
constexpr int kFootX = 12, kFootY = 42;
constexpr int kPoseW = 40, kPoseH = 64, kPoseX = 8, kPoseY = 20;

void FillRect(PixelMatrix& m, int x0, int y0, int x1, int y1, uint8_t c)
{
    for (int y = std::max(0, y0); y < std::min<int>(y1, static_cast<int>(m.height)); ++y)
        for (int x = std::max(0, x0); x < std::min<int>(x1, static_cast<int>(m.width)); ++x)
            m.At(static_cast<uint32_t>(x), static_cast<uint32_t>(y)) = c;
}

void FrameRect(PixelMatrix& m, int x0, int y0, int x1, int y1, uint8_t c)
{
    FillRect(m, x0, y0, x1, y0 + 1, c);
    FillRect(m, x0, y1 - 1, x1, y1, c);
    FillRect(m, x0, y0, x0 + 1, y1, c);
    FillRect(m, x1 - 1, y0, x1, y1, c);
}

void Disc(PixelMatrix& m, int cx, int cy, int r, uint8_t c)
{
    for (int y = -r; y <= r; ++y)
        for (int x = -r; x <= r; ++x)
            if (x * x + y * y <= r * r)
                FillRect(m, cx + x, cy + y, cx + x + 1, cy + y + 1, c);
}

// A line of 2 x 2 dots from (x0, y0) to (x1, y1).
void Line(PixelMatrix& m, int x0, int y0, int x1, int y1, uint8_t c)
{
    const int n = std::max({std::abs(x1 - x0), std::abs(y1 - y0), 1});
    for (int i = 0; i <= n; ++i) {
        const int x = x0 + (x1 - x0) * i / n, y = y0 + (y1 - y0) * i / n;
        FillRect(m, x, y, x + 2, y + 2, c);
    }
}

void Paste(PixelMatrix& to, const PixelMatrix& from, int ox, int oy)
{
    for (uint32_t y = 0; y < from.height; ++y)
        for (uint32_t x = 0; x < from.width; ++x)
            if (from.At(x, y) != kKey)
                FillRect(to, ox + static_cast<int>(x), oy + static_cast<int>(y), ox + static_cast<int>(x) + 1,
                         oy + static_cast<int>(y) + 1, from.At(x, y));
}

SpriteFrameDef FrameAt(const PixelMatrix& m, int hotX, int hotY)
{
    SpriteFrameDef f = CSpriteWriter::Frame(CRleEncoder::Encode(m, kKey));
    f.rects[1] = {};
    f.points = {RlePoint{hotX, hotY}, RlePoint{}, RlePoint{}, RlePoint{}};
    return f;
}

struct Look {
    uint8_t body, trim;
    const std::string& letter;
};

// The figure of a step on the taller picture of the poses.
PixelMatrix PoseBase(const Look& k, int dir, int step)
{
    PixelMatrix m(kPoseW, kPoseH, kKey);
    Paste(m, CSampleFigure::Figure(k.body, k.trim, dir, step, k.letter), kPoseX, kPoseY);
    return m;
}

// Running leaned into the facing: the sash across the chest and three
// speed lines trailing behind.
PixelMatrix DashPose(const Look& k, int dir, int step)
{
    PixelMatrix m = PoseBase(k, dir, 1 + step % 2);
    const int fx = kFacing[dir][0], fy = kFacing[dir][1];
    Line(m, kPoseX + 5, kPoseY + 15, kPoseX + 17, kPoseY + 29, CSampleFigure::kDashMark);
    const int cx = kPoseX + 12, cy = kPoseY + 24;
    for (int i = -1; i <= 1; ++i) {
        const int bx = cx - fx * 3 + i * fy * 2, by = cy - fy * 3 + i * fx * 2;
        Line(m, bx, by, bx - fx * (3 + (step + i + 1) % 2), by - fy * (3 + (step + i + 1) % 2),
             CSampleFigure::kDashMark);
    }
    return m;
}

// The counter: the shield held up toward the facing (two bobbing guards),
// thrust out with the fist at the strike, drawn back after it.
PixelMatrix CounterPose(const Look& k, int dir, int step)
{
    const bool strike = step == 4;
    PixelMatrix m = PoseBase(k, dir, strike ? 3 : 0);
    const int fx = kFacing[dir][0], fy = kFacing[dir][1];
    const int reach = strike ? 4 : step == 5 ? 1 : 2;
    const int sx = kPoseX + 12 + fx * reach, sy = kPoseY + 22 + fy * reach - (step % 2);
    const int w = strike ? 6 : 5, h = strike ? 8 : 7;
    FillRect(m, sx - w, sy - h, sx + w, sy + h, CSampleFigure::kCounterMark);
    FrameRect(m, sx - w, sy - h, sx + w, sy + h, kWhite);
    FillRect(m, sx - 1, sy - h + 2, sx + 1, sy + h - 2, kWhite);
    return m;
}

// The raise, hold and lower of a spell: both arms up to the orb, which
// rises over the head, glows there and sinks again.
PixelMatrix SpellPose(const Look& k, int dir, int orbY, int radius, uint8_t orb)
{
    PixelMatrix m = PoseBase(k, dir, 0);
    const int cx = kPoseX + 12, oy = kPoseY + orbY;
    for (int side : {-1, 1})
        Line(m, cx + side * 7, kPoseY + 16, cx + side * 3, oy + radius, kSkin);
    Disc(m, cx, oy, radius, orb);
    Disc(m, cx - 1, oy - 1, std::max(radius / 3, 1), kWhite);
    return m;
}

}  // namespace

PixelMatrix CSampleFigure::Figure(uint8_t body, uint8_t trim, int dir, int step, const std::string& letter)
{
    PixelMatrix m(24, 44, kKey);
    const int fx = kFacing[dir][0];
    const int fy = kFacing[dir][1];
    // legs
    const int swing = step == 0 || step == 3 ? 0 : (step == 1 ? 3 : -3);
    FillRect(m, 7 + swing, 30, 11 + swing, 43, Grey(7));
    FillRect(m, 13 - swing, 30, 17 - swing, 43, Grey(7));
    // body
    FillRect(m, 5, 14, 19, 32, body);
    FrameRect(m, 5, 14, 19, 32, trim);
    CSampleLettering::Draw(m, 10, 16, letter, kWhite);
    // arrow of the facing on the chest
    for (int k = 0; k < 4; ++k) {
        const int px = 12 + fx * k / 3;
        const int py = 27 + fy * k / 3;
        FillRect(m, px - 1, py - 1, px + 1, py + 1, C(5, 5, 0));
    }
    // head, with a nose toward the facing (not shown when facing away)
    FillRect(m, 7, 2, 17, 13, kSkin);
    FrameRect(m, 7, 2, 17, 13, kSkinRim);
    if (fy >= 0) {
        FillRect(m, 12 + fx - 2, 6, 12 + fx - 1, 8, kBlack);
        FillRect(m, 12 + fx + 1, 6, 12 + fx + 2, 8, kBlack);
    } else {
        FillRect(m, 8, 2, 16, 6, C(2, 1, 0));  // hair: seen from behind
    }
    FillRect(m, 12 + fx * 2 - 1, 8 + std::max(0, fy), 12 + fx * 2 + 1, 10 + std::max(0, fy), C(4, 2, 1));
    if (step == 3)
        FillRect(m, 11 + fx * 3, 21 + fy * 2, 14 + fx * 3, 24 + fy * 2, kSkin);
    return m;
}

PixelMatrix CSampleFigure::Comet(int dir16, uint8_t colour)
{
    PixelMatrix m(40, 40, kKey);
    // Direction 0 is up-left, 4 right of it up, 6 right: clockwise from
    // three quarters of a turn back.
    const double a = -0.75 * std::numbers::pi + dir16 * std::numbers::pi / 8;
    const double ux = std::cos(a), uy = std::sin(a);
    for (int i = 7; i >= 1; --i) {
        const int x = 20 + static_cast<int>(std::lround(ux * (10 - 3 * i)));
        const int y = 20 + static_cast<int>(std::lround(uy * (10 - 3 * i)));
        Disc(m, x, y, std::max(5 - i / 2, 1), i % 2 ? colour : Grey(26));
    }
    const int hx = 20 + static_cast<int>(std::lround(ux * 10)), hy = 20 + static_cast<int>(std::lround(uy * 10));
    Disc(m, hx, hy, 6, colour);
    Disc(m, hx, hy, 2, kWhite);
    return m;
}

std::string CSampleFigure::AnimName(int code)
{
    static constexpr struct {
        int first, count;
        const char* pose;
    } kPoses[] = {{0, 8, "WALK"},     {8, 8, "STAND"},    {16, 8, "DASH"},  {24, 1, "FLY"},
                  {25, 8, "COUNTER"}, {41, 1, "FLYPAST"}, {43, 1, "HIT"},   {44, 8, "ATTACK"},
                  {52, 8, "RAISE"},   {60, 8, "HOLD"},    {68, 8, "LOWER"}, {76, 8, "CAST"}};
    for (const auto& p : kPoses)
        if (code >= p.first && code < p.first + p.count)
            return p.count == 1 ? p.pose : std::string(p.pose) + "_" + std::to_string(code - p.first);
    return {};
}

Bytes CSampleFigure::Set(const std::string& name, uint8_t body, uint8_t trim, const std::string& letter)
{
    const Look look{body, trim, letter};
    std::vector<SpriteFrameDef> frames;
    std::vector<AnimDef> anims;
    auto add = [&](const PixelMatrix& m, int hotX, int hotY) {
        frames.push_back(FrameAt(m, hotX, hotY));
        return static_cast<uint32_t>(frames.size() - 1);
    };
    auto pose = [&](const PixelMatrix& m) { return add(m, kPoseX + kFootX, kPoseY + kFootY); };
    // The walk, stand, attack and cast share four frames a direction: the
    // stand, two strides and the strike, whose fist marks the attack's hit.
    for (int d = 0; d < 8; ++d) {
        const uint32_t base = static_cast<uint32_t>(frames.size());
        for (int s = 0; s < 4; ++s)
            add(Figure(body, trim, d, s, letter), kFootX, kFootY);
        frames.back().points[1] = RlePoint{12 + kFacing[d][0] * 3, 22 + kFacing[d][1] * 2};
        anims.push_back({AnimName(Cr::kAnimWalk + d), 2,
                         {{base + 1, 0, 0, ""}, {base, 0, 0, ""}, {base + 2, 0, 0, ""}, {base, 0, 0, ""}}});
        anims.push_back({AnimName(Cr::kAnimStand + d), 0, {{base, 0, 0, ""}, {base, 0, 0, ""}}});
        anims.push_back({AnimName(Cr::kAnimAttack + d), 2,
                         {{base, 0, 0, ""}, {base + 3, 0, 0, "swing"}, {base + 1, 0, 0, ""}, {base, 0, 0, ""}}});
        anims.push_back({AnimName(Cr::kAnimCast + d), 2,
                         {{base, 0, 0, ""}, {base + 1, 0, 0, "swing"}, {base + 2, 0, 0, ""}, {base, 0, 0, ""}}});
    }
    // The hit and dying frames: one a direction, from the first on.
    const uint32_t hit = static_cast<uint32_t>(frames.size());
    for (int d = 0; d < 8; ++d)
        add(Figure(C(5, 0, 0), trim, d, 0, letter), kFootX, kFootY);
    anims.push_back({AnimName(Cr::kAnimHit), 0, {{hit, 0, 0, ""}}});
    // The flights, one step a 16-step direction.
    for (int code : {Ab::kCodeDashImage, Ab::kCodeDashImageB}) {
        AnimDef fly{AnimName(code), 1, {}};
        const uint8_t mark = code == Ab::kCodeDashImage ? kFlyMark : kFlyPastMark;
        for (int d16 = 0; d16 < 16; ++d16)
            fly.steps.push_back({add(Comet(d16, mark), 20, 20), 0, 0, ""});
        anims.push_back(fly);
    }
    for (int d = 0; d < 8; ++d) {
        AnimDef dash{AnimName(Ab::kCodeDash + d), kDashTicks, {}};
        for (int s = 0; s < kDashSteps; ++s)
            dash.steps.push_back({pose(DashPose(look, d, s)), 0, 0, ""});
        anims.push_back(dash);
        AnimDef counter{AnimName(Ab::kCodeCounter + d), kCounterTicks, {}};
        for (int s = 0; s < kCounterSteps; ++s)
            counter.steps.push_back({pose(CounterPose(look, d, s)), 0, 0, s == 4 ? "swing" : ""});
        anims.push_back(counter);
        // The orb at the chest, the head and over it; then held high.
        static constexpr int kOrbY[3] = {14, 2, -10};
        AnimDef raise{AnimName(Ab::kCodeRaise + d), 3, {}}, hold{AnimName(Ab::kCodeHold + d), 3, {}},
            lower{AnimName(Ab::kCodeLower + d), 3, {}};
        for (int s = 0; s < kRaiseSteps; ++s)
            raise.steps.push_back({pose(SpellPose(look, d, kOrbY[s], 3 + s, kRaiseMark)), 0, 0, ""});
        for (int s = 0; s < kHoldSteps; ++s)
            hold.steps.push_back({pose(SpellPose(look, d, -12, 6 - s, kHoldMark)), 0, 0, ""});
        for (int s = 0; s < kLowerSteps; ++s)
            lower.steps.push_back({pose(SpellPose(look, d, kOrbY[2 - s], 5 - s, kLowerMark)), 0, 0, ""});
        anims.push_back(raise);
        anims.push_back(hold);
        anims.push_back(lower);
    }
    return CSpriteWriter::AnimSection(name, frames, anims);
}
