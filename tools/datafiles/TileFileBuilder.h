// Builds .tle tile files for the map layer: ground tiles as 64 x 31
// diamonds of one colour, with a header that may be damaged.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "datafiles/ArchiveBuilder.h"
#include "datafiles/RleEncoder.h"
#include "datafiles/SpriteWriter.h"

class CTileFileBuilder {
public:
    // name: up to 32 bytes (32 leave no NUL).
    explicit CTileFileBuilder(std::string name) : m_name(std::move(name)) {}

    // A ground diamond of one colour (the shape the map layer draws).
    CTileFileBuilder& Diamond(uint8_t colour);
    CTileFileBuilder& Tile(TileDef tile);
    // Header fields as written (default "TLE", 256, the tile count).
    CTileFileBuilder& Magic(const std::string& magic);
    CTileFileBuilder& Version(uint32_t version);
    CTileFileBuilder& Count(int32_t count);

    Bytes Build() const;

    // The 64 x 31 diamond: row r holds columns 32 - 2k .. 32 + 2k - 1 with
    // k = r + 1 for r < 16 and 31 - r below; 255 elsewhere.
    static PixelMatrix DiamondPixels(uint8_t colour);
    // Whether the diamond of a tile's box holds the box pixel (c, r).
    static bool DiamondHolds(int c, int r);

private:
    std::string m_name;
    std::vector<TileDef> m_tiles;
    std::string m_magic = "TLE";
    uint32_t m_version = 256;
    int32_t m_count = -2;  // -2: the tile count
};
