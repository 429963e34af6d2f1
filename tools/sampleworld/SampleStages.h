// The sample world's stages beyond the town and the ways between them: every
// stage the client can travel to is a small field of its own tile files
// ("2stage.map" .. "7stage.map"), as large as the cells the client sets the
// player down on and leads on from; stone roads join them, the cells that
// lead on (the walk-on exits, the cells that open the region map) are
// lettered with where they go, and a block lettered with the stage's name
// stands where the player arrives. The town's own ways are laid on its map
// the same way.
#pragma once
#include <functional>
#include <string>

#include "datafiles/ArchiveBuilder.h"

class CMapFileBuilder;

class CSampleStages {
public:
    // A tile file drawn in full, by its name without "data\" and extension.
    using GroundDrawing = std::function<Bytes(const std::string& name)>;
    // An object file of one building drawn in full, lettered with label, on
    // a footprint of w x h cells.
    using StructureDrawing = std::function<Bytes(const std::string& name, const std::string& label, int w, int h)>;

    // Lays a stage's roads and lettered cells on its map, whose tile slots
    // hold the stage's tile files in the order of its table. Cells off the
    // map are left out.
    static void LayWays(CMapFileBuilder& m, int stage);
    // The map of stage 1..6 (empty for any other).
    static Bytes Map(int stage);
    // Adds the maps of stages 1..6, the lettered tile files of every stage's
    // ways (in place of what b holds under their names), and every tile and
    // object file of stages 1..6 that b lacks: those the maps lay drawn by
    // ground and structure, the others plain (one flat diamond, one small
    // block).
    static void AddTo(CArchiveBuilder& b, const GroundDrawing& ground, const StructureDrawing& structure);
};
