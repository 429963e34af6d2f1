// The sample world's people, drawn by our own code: a figure that faces
// the eight directions, and the animated set of a playable kind or a
// townsman with an animation for every action code the creatures and the
// abilities look up. Each ability's poses carry a colour of their own, so
// what plays can be told on the screen.
#pragma once
#include <cstdint>
#include <string>

#include "datafiles/ArchiveBuilder.h"
#include "datafiles/RleEncoder.h"

class CSampleFigure {
public:
    // Colours of the sample palette's 6 x 6 x 6 cube that only these poses
    // use: the dash's sash and speed lines, the flight ("FLY") and the
    // flight past the target ("FLYPAST"), the counter's shield, and the orb
    // of the raise, hold and lower phases.
    static constexpr uint8_t kDashMark = 5 * 36 + 2 * 6 + 1;
    static constexpr uint8_t kFlyMark = 4 * 36 + 3 * 6 + 0;
    static constexpr uint8_t kFlyPastMark = 5 * 36 + 0 * 6 + 4;
    static constexpr uint8_t kCounterMark = 2 * 36 + 3 * 6 + 5;
    static constexpr uint8_t kRaiseMark = 5 * 36 + 5 * 6 + 3;
    static constexpr uint8_t kHoldMark = 5 * 36 + 4 * 6 + 0;
    static constexpr uint8_t kLowerMark = 4 * 36 + 4 * 6 + 1;
    // Steps and ticks per step of the ability poses: a dash outlasts its
    // strike (frame 25 of the flight), the counter strikes from its fifth
    // step.
    static constexpr int kDashSteps = 4, kDashTicks = 8;
    static constexpr int kCounterSteps = 6, kCounterTicks = 4;
    static constexpr int kRaiseSteps = 3, kHoldSteps = 2, kLowerSteps = 3;

    // The name this world's sets give the animation of an action code, as
    // their artist wrote it: the pose and the direction ("WALK_3"), or the
    // pose alone where one animation serves every direction ("FLY"); empty
    // for a code no pose has.
    static std::string AnimName(int code);
    // A standing or walking figure of 24 x 44 facing dir (0 up-left,
    // clockwise); step 0 stands, 1 and 2 swing the legs, 3 strikes with the
    // fist out. The nose and the arrow on the chest show the facing.
    static PixelMatrix Figure(uint8_t body, uint8_t trim, int dir, int step, const std::string& letter);
    // A flight picture of 40 x 40 in one of the 16 directions (0 up-left,
    // clockwise): a head of colour with its tail behind.
    static PixelMatrix Comet(int dir16, uint8_t colour);
    // The animated set as it sits in an object file.
    static Bytes Set(const std::string& name, uint8_t body, uint8_t trim, const std::string& letter);
};
