// Builds stage map files: the planes of the background layer and the
// object section after them, field by field as the game reads them.
//
//   CMapFileBuilder m(3, 2);
//   m.TileName(0, "GRASS1").Cell(1, 0, 1, 0, 7, 0x21);
//   m.Structure("house", 1, 1, "bld1", {0x00, 0x10});
//   CByteReader r(m.Build()...);
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "datafiles/ArchiveBuilder.h"

class CMapFileBuilder {
public:
    // A map of w x h cells (each 0..512); every cell starts empty.
    CMapFileBuilder(int w, int h);

    // The cells the planes hold.
    int Width() const { return m_w; }
    int Height() const { return m_h; }

    // The width and height written in the header, whatever the planes hold.
    CMapFileBuilder& DeclaredSize(int32_t w, int32_t h);
    // Up to 32 bytes; a name of 32 bytes has no NUL.
    CMapFileBuilder& TileName(int slot, const std::string& name);
    CMapFileBuilder& Cell(int x, int y, uint8_t flags, uint8_t tileSet, uint16_t image, uint8_t area = 0);
    // Every cell the same.
    CMapFileBuilder& Fill(uint8_t flags, uint8_t tileSet, uint16_t image);

    // The object section.
    CMapFileBuilder& MapName(const std::string& name);
    CMapFileBuilder& MapText(const std::string& text);
    CMapFileBuilder& Structure(const std::string& name, uint32_t x, uint32_t y, const std::string& building,
                               const Bytes& data, const std::string& text = "");
    CMapFileBuilder& NpcPlace(const std::string& name, uint32_t x, uint32_t y, uint32_t a, uint32_t b,
                              const std::string& text = "");
    // An object of a kind with no bytes of its own.
    CMapFileBuilder& OtherObject(uint32_t kind);
    // The object count written, whatever was added.
    CMapFileBuilder& DeclaredObjects(uint32_t count);

    // Header, names and the four planes.
    Bytes Planes() const;
    // The object section alone.
    Bytes Objects() const;
    // Both: a whole map file.
    Bytes Build() const;

    // A length-prefixed text: u8 length, or 255 and a u16 length.
    static Bytes Text(const std::string& text);
    // "1stage.map" .. "7stage.map": small all-ground maps, no objects.
    static void AddStageMaps(CArchiveBuilder& b, int size = 8);
    // Stage 0's map made large enough to hold the servers' start cell.
    static void ReplaceStartStage(CArchiveBuilder& b);

private:
    struct MapCell {
        uint8_t flags = 0;
        uint8_t tileSet = 0;
        uint16_t image = 0;
        uint8_t area = 0;
    };
    MapCell& At(int x, int y) { return m_cells[static_cast<size_t>(y) * static_cast<size_t>(m_w) + static_cast<size_t>(x)]; }

    int m_w;
    int m_h;
    int32_t m_declaredW;
    int32_t m_declaredH;
    std::vector<std::string> m_names = std::vector<std::string>(256);
    std::vector<MapCell> m_cells;
    std::string m_mapName;
    std::string m_mapText;
    Bytes m_objects;
    uint32_t m_objectCount = 0;
};
