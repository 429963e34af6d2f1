// The sample world's monster, the tide slime: a blob with eyes that faces
// the eight directions, creeps, lunges, flinches and glows, drawn by our
// own code like the town's people, with every animation of the selected
// table an ability plays (its quake's raise, hold and lower among them).
// Its kind is a Poseidon caller, so its attacks may call the wave on the
// one it fights.
#pragma once
#include <cstdint>

#include "datafiles/ArchiveBuilder.h"

class CSampleMonster {
public:
    // The kind's number (its type name and its class).
    static constexpr uint16_t kKind = 1401;
    static constexpr const char* kFile = "reviatan.obr";
    static constexpr const char* kName = "Tide slime";
    // Its strength, agility, constitution, wisdom and courage.
    static constexpr uint32_t kStat = 10;
    // Frames of each direction: stand, two creeping steps, the wind-up and
    // the lunge that marks the hit.
    static constexpr int kPoses = 5;
    // Steps of its attack.
    static constexpr int kAttackSteps = 6;

    // The object file with the kind's one character entry and its set.
    static Bytes ObjectFile();
};
