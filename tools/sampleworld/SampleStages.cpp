#include "sampleworld/SampleStages.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "datafiles/MapFileBuilder.h"
#include "datafiles/ObrBuilder.h"
#include "datafiles/RleEncoder.h"
#include "datafiles/TileFileBuilder.h"
#include "sampleworld/SampleLettering.h"
#include "sampleworld/SampleWorld.h"
#include "world/StageLoader.h"
#include "world/StageTables.h"

namespace {

using L = CSampleLettering;

// Palette cube entries (r, g, b in 0..5), clear of the cycled 16..35.
constexpr uint8_t C(int r, int g, int b) { return static_cast<uint8_t>(r * 36 + g * 6 + b); }
constexpr uint8_t kKey = 255;
constexpr uint8_t kSign = C(5, 4, 1), kSignRim = C(3, 2, 0), kSignText = C(1, 1, 0);
constexpr uint8_t kPlainGround = C(2, 2, 1);
constexpr uint8_t kGroundFlag = 1;

struct Cell {
    int x, y;
};

// A stage's field: its size in cells, the tile files of its ground and its
// roads (null: none). The town (stage 0) draws its own ground and has its
// roads of stone; stage 6, which no exit or region map leads to, is a
// small field for a server that sends the player there.
struct Field {
    int w, h;
    const char* ground;
    const char* road;
    const char* name;  // what its blocks and the ways to it are lettered
};
constexpr Field kFields[kStageTableCount] = {
    {0, 0, nullptr, "stone1", "TOWN"},
    {272, 398, "grndii", "2st_stone", "EURASIA"},
    {92, 124, "grnd_brush", "stone2", "EAST"},
    {131, 410, "ground1", "stone1", "SOUTH"},
    {39, 236, "2grass1", "2st_stone", "CUSCO"},
    {237, 198, "desert", nullptr, "ABYDOS"},
    {16, 16, "snwgrss", nullptr, "SNOW"},
};

// The cells the client leads on from (its exits and the cells that open a
// region map; x0..x1 and y0..y1 inclusive), each drawn from a tile file of
// that stage which no map lays otherwise, lettered with where it leads.
struct Way {
    int stage;
    int x0, y0, x1, y1;
    const char* tile;
    const char* label;
};
constexpr Way kWays[] = {
    {0, 185, 374, 187, 376, "manhall", "EURASIA"},  // to stage 1
    {0, 318, 291, 320, 293, "nboardst", "EAST"},    // to stage 2
    {0, 167, 294, 167, 294, "foun_st", "REGIONS"},  // the game master's region maps
    {0, 168, 295, 168, 295, "foun_st", "REGIONS"},
    {1, 161, 111, 163, 113, "harbor", "TOWN"},
    {1, 177, 384, 179, 384, "magm01", "REGIONS"},
    {1, 263, 389, 265, 391, "magm02", "SOUTH"},  // to stage 3, the free fights
    {2, 67, 106, 72, 108, "headstone_t1", "TOWN"},
    {3, 114, 401, 116, 403, "bbwall_shadow", "EURASIA"},
    {4, 26, 228, 32, 229, "2dark_line", "REGIONS"},
    {5, 216, 189, 230, 191, "oiledg_t", "REGIONS"},
};

// Roads three cells wide through the points in turn, along x first: from
// where the client sets the player down to the ways.
struct Road {
    int stage;
    int points;
    std::array<Cell, 4> at;
};
constexpr Road kRoads[] = {
    {0, 2, {{{175, 375}, {183, 375}}}},
    {0, 3, {{{316, 298}, {316, 292}, {317, 292}}}},
    {1, 4, {{{162, 115}, {162, 136}, {177, 136}, {177, 382}}}},
    {1, 4, {{{177, 370}, {256, 370}, {256, 390}, {261, 390}}}},
    {2, 3, {{{85, 117}, {85, 107}, {74, 107}}}},
    {3, 2, {{{124, 402}, {118, 402}}}},
    {4, 2, {{{28, 216}, {28, 226}}}},
};

// A block lettered with the stage's name beside each place the player
// arrives at, its far corner at (x, y); its object file belongs to that
// stage alone.
struct Landmark {
    int stage;
    int x, y;
    const char* file;
};
constexpr int kLandmarkSide = 2;
constexpr Landmark kLandmarks[] = {
    {1, 166, 133, "ytree1"}, {1, 181, 364, "ytree2"},  {1, 260, 387, "ytree3"}, {2, 89, 114, "stnpost1"},
    {3, 127, 399, "bbwall1"}, {4, 32, 213, "pyramyd"}, {5, 223, 180, "sunin1"},
};

using Rng = CSampleWorld::Rng;

// A table path's archive entry ("data\" taken off).
std::string Entry(const std::string& path) { return path.substr(path.find('\\') + 1); }

std::vector<std::string> BareTileNames(int stage)
{
    std::vector<std::string> out;
    for (const std::string& path : StageTileFiles(stage))
        out.push_back(CSampleWorld::BareName(path));
    return out;
}

// The archive entry of a stage's file by its bare name (empty if the table
// has none).
std::string EntryOf(const std::vector<std::string>& paths, const std::string& bare)
{
    for (const std::string& path : paths)
        if (CSampleWorld::BareName(path) == bare)
            return Entry(path);
    return {};
}

// Two tiles: the sign's plain diamond, and the same lettered.
Bytes LetteredTiles(const std::string& name, const std::string& label)
{
    CTileFileBuilder b(name);
    for (int lettered = 0; lettered < 2; ++lettered) {
        PixelMatrix m = CTileFileBuilder::DiamondPixels(kSign);
        const PixelMatrix shape = m;
        auto outside = [&shape](int x, int y) {
            return x < 0 || y < 0 || x >= static_cast<int>(shape.width) || y >= static_cast<int>(shape.height) ||
                   shape.At(static_cast<uint32_t>(x), static_cast<uint32_t>(y)) == kKey;
        };
        for (int y = 0; y < static_cast<int>(m.height); ++y)
            for (int x = 0; x < static_cast<int>(m.width); ++x)
                if (!outside(x, y) &&
                    (outside(x - 1, y) || outside(x + 1, y) || outside(x, y - 1) || outside(x, y + 1)))
                    m.At(static_cast<uint32_t>(x), static_cast<uint32_t>(y)) = kSignRim;
        if (lettered)
            L::DrawCentred(m, 32, 15, label, kSignText);
        b.Tile(TileDef{0, CRleEncoder::Encode(m, kKey)});
    }
    return b.Build();
}

bool IsLaid(const std::string& bare)
{
    return std::any_of(std::begin(kFields) + 1, std::end(kFields), [&bare](const Field& f) {
        return (f.ground && bare == f.ground) || (f.road && bare == f.road);
    });
}

}  // namespace

void CSampleStages::LayWays(CMapFileBuilder& m, int stage)
{
    if (stage < 0 || stage >= kStageTableCount)
        return;
    const std::vector<std::string> tiles = BareTileNames(stage);
    auto slotOf = [&tiles](const char* name) {
        return static_cast<uint8_t>(std::find(tiles.begin(), tiles.end(), name) - tiles.begin());
    };
    auto lay = [&m](int x, int y, uint8_t slot, uint16_t image) {
        if (x >= 0 && y >= 0 && x < m.Width() && y < m.Height())
            m.Cell(x, y, kGroundFlag, slot, image);
    };
    Rng rng{static_cast<uint32_t>(4242 + stage)};
    if (const char* road = kFields[stage].road) {
        const uint8_t slot = slotOf(road);
        for (const Road& r : kRoads) {
            if (r.stage != stage)
                continue;
            for (int i = 1; i < r.points; ++i) {
                Cell at = r.at[static_cast<size_t>(i - 1)];
                const Cell to = r.at[static_cast<size_t>(i)];
                for (;;) {
                    for (int dy = -1; dy <= 1; ++dy)
                        for (int dx = -1; dx <= 1; ++dx)
                            lay(at.x + dx, at.y + dy, slot, static_cast<uint16_t>(rng.Next() % 3));
                    if (at.x != to.x)
                        at.x += at.x < to.x ? 1 : -1;
                    else if (at.y != to.y)
                        at.y += at.y < to.y ? 1 : -1;
                    else
                        break;
                }
            }
        }
    }
    for (const Way& w : kWays) {
        if (w.stage != stage)
            continue;
        const uint8_t slot = slotOf(w.tile);
        const int cx = (w.x0 + w.x1) / 2, cy = (w.y0 + w.y1) / 2;
        for (int y = w.y0; y <= w.y1; ++y)
            for (int x = w.x0; x <= w.x1; ++x)
                lay(x, y, slot, x == cx && y == cy ? 1 : 0);
    }
}

Bytes CSampleStages::Map(int stage)
{
    if (stage < 1 || stage >= kStageTableCount)
        return {};
    const Field& f = kFields[stage];
    CMapFileBuilder m(f.w, f.h);
    const std::vector<std::string> tiles = BareTileNames(stage);
    for (size_t i = 0; i < tiles.size(); ++i)
        m.TileName(static_cast<int>(i), tiles[i]);
    const uint8_t ground = static_cast<uint8_t>(std::find(tiles.begin(), tiles.end(), f.ground) - tiles.begin());
    Rng rng{static_cast<uint32_t>(977 * stage + 5)};
    for (int y = 0; y < f.h; ++y)
        for (int x = 0; x < f.w; ++x)
            m.Cell(x, y, kGroundFlag, ground, static_cast<uint16_t>(rng.Next() % 3));
    LayWays(m, stage);
    Bytes footprint;
    for (int dx = 0; dx < kLandmarkSide; ++dx)
        for (int dy = 0; dy < kLandmarkSide; ++dy)
            footprint.push_back(static_cast<uint8_t>(dx << 4 | dy));
    for (const Landmark& l : kLandmarks)
        if (l.stage == stage)
            m.Structure("Landmark", static_cast<uint32_t>(l.x), static_cast<uint32_t>(l.y), l.file, footprint, f.name);
    m.MapName(f.name).MapText("A field of the sample world.");
    return m.Build();
}

void CSampleStages::AddTo(CArchiveBuilder& b, const GroundDrawing& ground, const StructureDrawing& structure)
{
    for (const Way& w : kWays)
        b.Replace(EntryOf(StageTileFiles(w.stage), w.tile), LetteredTiles(w.tile, w.label));
    for (const Landmark& l : kLandmarks)
        b.Replace(EntryOf(StageObjectFiles(l.stage), l.file),
                  structure(l.file, kFields[l.stage].name, kLandmarkSide, kLandmarkSide));
    for (int stage = 1; stage < kStageTableCount; ++stage) {
        for (const std::string& path : StageTileFiles(stage)) {
            const std::string entry = Entry(path), bare = CSampleWorld::BareName(path);
            if (!b.Holds(entry))
                b.Add(entry, IsLaid(bare) ? ground(bare) : CTileFileBuilder(bare).Diamond(kPlainGround).Build());
        }
        for (const std::string& path : StageObjectFiles(stage)) {
            const std::string entry = Entry(path), bare = CSampleWorld::BareName(path);
            if (!b.Holds(entry))
                b.Add(entry, CObrBuilder("BLD").Building(bare, bare).ItemSet(bare, 1, 1, {0}, {1}).Build());
        }
        b.Add(StageMapName(stage), Map(stage));
    }
}
