#include "sampleworld/SampleFacilities.h"

#include <algorithm>
#include <string>

#include "colony/SimBuildingTable.h"

namespace {

// A facility of n cubes gives 100 n of each room, uses n of energy and costs
// 300 n juno, 15 n wood and stone and 5 n iron; it makes nothing by itself.
FacilityValues Plain(int n)
{
    FacilityValues v;
    v.capacity.fill(100 * n);
    v.energy = -n;
    v.cost = {300 * n, 15 * n, 15 * n, 5 * n, 0};
    return v;
}

// The power plants make energy and give no room; they burn iron.
FacilityValues Plant(int energy, int money, int stoneAndIron, int burnt)
{
    FacilityValues v;
    v.energy = energy;
    v.cost = {money, 0, stoneAndIron, stoneAndIron, 0};
    v.production = {0, 0, 0, -burnt, 0};
    return v;
}

FacilityValues ValuesOf(int type, int cubes)
{
    enum : int { kMoney, kWood, kStone, kIron, kCrystal };
    FacilityValues v = Plain(cubes);
    switch (type) {
    // The five that one cube each makes, as a new colony has one of each
    // colour: homes need no energy, the small power plant feeds the other
    // three.
    case 11:  // slum
        v.energy = 0;
        v.cost = {200, 20, 0, 0, 0};
        break;
    case 55:  // school: its teachers are paid each tick
        v.energy = -2;
        v.cost = {400, 30, 30, 0, 0};
        v.production[kMoney] = -30;
        break;
    case 48:  // farm
        v.cost = {300, 20, 0, 0, 0};
        v.production[kWood] = 4;
        break;
    case 7:  // meadow
        v.cost = {300, 10, 0, 0, 0};
        v.production[kMoney] = 40;
        break;
    case 54: return Plant(4, 500, 40, 1);
    case 52: return Plant(8, 800, 60, 2);
    case 49: return Plant(12, 1200, 80, 0);
    // The mines, the wood yard and the bank.
    case 16: v.production[kCrystal] = 2; break;
    case 31: v.production[kWood] = 6; break;
    case 34: v.production[kStone] = 6; break;
    case 37: v.production[kIron] = 6; break;
    case 27: v.production[kMoney] = 60; break;
    default: break;
    }
    return v;
}

}  // namespace

Bytes CSampleFacilities::File()
{
    static constexpr char kLetters[] = "WBRYL";
    CFacilityDatBuilder b;
    for (int type = 1; type < kSimEdgeFacility; ++type) {
        const SimBuildingType& t = g_simBuildingTable.GetType(type);
        const int cubes = static_cast<int>(std::count_if(t.recipe.begin(), t.recipe.end(), [](int c) { return c != kNoCube; }));
        // The headquarters and the empty base hold no cubes: no recipe
        // reaches them.
        if (cubes == 0)
            continue;
        // Any order of the letters names the recipe.
        std::string code;
        for (int c : t.recipe)
            code += c == kNoCube ? 'E' : kLetters[c];
        b.Add(code, ValuesOf(type, cubes));
    }
    return b.Build();
}
