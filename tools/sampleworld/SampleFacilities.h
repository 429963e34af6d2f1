// The sample world's "Facility.dat": what its facilities cost, the room
// they give the colony, the energy they make or use and what each adds to
// the colony's money and resources every tick.
#pragma once
#include "datafiles/FacilityDatBuilder.h"

class CSampleFacilities {
public:
    // A record for every facility a recipe can make, then "END".
    static Bytes File();
};
