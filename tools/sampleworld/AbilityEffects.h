// The shared effect sets of the abilities in the sample world, drawn by our
// own code: the dash's trail ("POWERBRAKE.TLR", one animation a direction,
// a burst pushed out toward it) and the overlays of the fire storm and the
// earthquake ("MAGICBALL.TLR": "MAGICUP_0", "MAGICEFFECT_0", "MAGICDOWN_0",
// a ring that rises, spins and falls around the caster). Every frame has a
// second image of blend levels, as the sets carry.
#pragma once

#include "datafiles/ArchiveBuilder.h"

class CAbilityEffects {
public:
    // How far below the caster's foot the overlays are placed, which their
    // hot spots undo.
    static constexpr int kOverlayDrop = 60;

    static Bytes PowerBrake();
    static Bytes MagicBall();
};
