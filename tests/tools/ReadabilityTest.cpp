// The sample world read as a new user reads it: the texts the client writes
// in colours of its own (a whisper's answer in the chat window, the damage
// numbers and the misses over the battle's shaded ground) stand out from
// what lies under them in the presented frames, palette and all.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "app/QuillonView.h"
#include "demoserver/DemoBattle.h"
#include "support/SampleTown.h"
#include "tools/MonsterBattle.h"
#include "world/Character.h"
#include "world/ObjLayer.h"

namespace {

constexpr uint8_t kShift = 42, k1 = 2, kEnter = 28, kSpace = 57;
constexpr uint8_t kA = 30, kN = 49, kD = 32, kR = 19, kE = 18, kW = 17, kH = 35, kI = 23;
// The client's colours: a whisper from another, another creature's loss,
// my own loss and a miss.
constexpr uint8_t kWhisper = 222, kLoss = 233, kMyLoss = 20, kMiss = 60;
// The field above the chat window, right of the battle bar; the chat
// window's lines.
constexpr int kFieldLeft = 110, kFieldBottom = 418, kChatTop = 448;

double Luminance(const plat::PresentRecord& shown, uint8_t entry)
{
    double sum = 0;
    const double weights[3] = {0.2126, 0.7152, 0.0722};
    for (size_t k = 0; k < 3; ++k) {
        const double c = shown.palette[size_t{entry} * 4 + k] / 255.0;
        sum += weights[k] * (c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
    }
    return sum;
}

// The contrast ratio between the letters of one colour inside the box and
// the middle of what lies around them (the rest of the letters' box and a
// pixel round it); 0 when the box holds no letters of it.
double InkContrast(const plat::PresentRecord& shown, uint8_t colour, int left, int top, int right, int bottom)
{
    int x0 = right, y0 = bottom, x1 = -1, y1 = -1, ink = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            if (shown.pixels[static_cast<size_t>(y) * 800 + static_cast<size_t>(x)] == colour) {
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
                ++ink;
            }
    if (ink < 10)
        return 0;
    std::vector<double> ground;
    for (int y = std::max(y0 - 1, 0); y <= std::min(y1 + 1, 599); ++y)
        for (int x = std::max(x0 - 1, 0); x <= std::min(x1 + 1, 799); ++x)
            if (const uint8_t c = shown.pixels[static_cast<size_t>(y) * 800 + static_cast<size_t>(x)]; c != colour)
                ground.push_back(Luminance(shown, c));
    std::nth_element(ground.begin(), ground.begin() + static_cast<long>(ground.size() / 2), ground.end());
    const double a = Luminance(shown, colour), b = ground[ground.size() / 2];
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

}  // namespace

TEST(SampleWorldReadability, WhispersAndDamageNumbersStandOutFromWhatLiesUnderThem)
{
    CSampleTown town;
    ASSERT_TRUE(town.LogIn(false));
    const plat::PresentRecord& shown = town.h.Platform().video.lastPresent;

    // "!andrew hi": Andrew's answer in the chat window.
    town.h.KeyDown(kShift);
    town.Key(k1);
    town.h.KeyUp(kShift);
    town.Type({kA, kN, kD, kR, kE, kW, kSpace, kH, kI}, true);
    town.Key(kEnter);
    town.h.RunForMs(800);
    ASSERT_EQ(town.Shown("From Andrew : Hello! The merchant by the crossing sells blades.", 25, kChatTop + 21 + 14 * 4,
                         kWhisper),
              1.0);
    EXPECT_GE(InkContrast(shown, kWhisper, 0, kChatTop, 590, 600), 4.5);

    // The slime fought by clicks; every damage number and miss on screen
    // is measured on the ground it crosses.
    ASSERT_TRUE(ChallengeTheTideSlime(town));
    CObjLayer* layer = g_pView->m_pObjLayer;
    CCharacter* monster = layer->FindCharacterById(DemoMonster::kId);
    ASSERT_NE(monster, nullptr);
    std::map<uint8_t, int> seen;
    std::map<uint8_t, double> worst;
    auto look = [&] {
        for (uint8_t colour : {kLoss, kMyLoss, kMiss})
            if (const double c = InkContrast(shown, colour, kFieldLeft, 0, 800, kFieldBottom); c > 0) {
                ++seen[colour];
                worst[colour] = seen[colour] == 1 ? c : std::min(worst[colour], c);
            }
    };
    for (int clicks = 0; clicks < 40 && layer->m_battleOver == 0; ++clicks) {
        for (int i = 0; i < 400 && !(layer->GetMyCharacter()->GetAction() == CCreature::orderStand &&
                                     monster->GetAction() == CCreature::orderStand);
             ++i) {
            town.h.RunForMs(50);
            look();
        }
        int sx = 0, sy = 0;
        BodyOnScreen(*monster, sx, sy);
        town.ClickAt(sx, sy);
        for (int i = 0; i < 30; ++i) {
            town.h.RunForMs(50);
            look();
        }
    }
    ASSERT_EQ(layer->m_battleOver, 1);
    // Its losses went up over it; its attacks on me each showed my loss or
    // a miss.
    EXPECT_GT(seen[kLoss], 0);
    EXPECT_GT(seen[kMyLoss] + seen[kMiss], 0);
    for (const auto& [colour, contrast] : worst)
        EXPECT_GE(contrast, 3.5) << "colour " << int{colour} << ", seen " << seen[colour] << " times";
}
