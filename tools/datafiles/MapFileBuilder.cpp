/*
 * Assembles a stage map file. The cell planes and the 256 tile names are set through Cell, Fill
 * and TileName. The object section is built up by Structure, NpcPlace and OtherObject, each of
 * which appends bytes to m_objects and adds one to the count. Build writes Planes and then
 * Objects. DeclaredSize and DeclaredObjects set the width, height and count that are written,
 * apart from what the planes and objects hold.
 */
#include "datafiles/MapFileBuilder.h"

#include <algorithm>

#include "core/ByteWriter.h"

// The planes are clamped to 0..512 a side, but the declared size keeps the raw values. So
// CMapFileBuilder(600, 2) holds 512x2 cells and writes 600 and 2.
CMapFileBuilder::CMapFileBuilder(int w, int h)
    : m_w(std::clamp(w, 0, 512)), m_h(std::clamp(h, 0, 512)), m_declaredW(w), m_declaredH(h),
      m_cells(static_cast<size_t>(m_w) * static_cast<size_t>(m_h))
{
}

CMapFileBuilder& CMapFileBuilder::DeclaredSize(int32_t w, int32_t h)
{
    m_declaredW = w;
    m_declaredH = h;
    return *this;
}

CMapFileBuilder& CMapFileBuilder::TileName(int slot, const std::string& name)
{
    // slot must be 0..255, or at throws std::out_of_range. A name longer than 32 bytes keeps its
    // first 32.
    m_names.at(static_cast<size_t>(slot)) = name.substr(0, 32);
    return *this;
}

CMapFileBuilder& CMapFileBuilder::Cell(int x, int y, uint8_t flags, uint8_t tileSet, uint16_t image, uint8_t area)
{
    // At does no bounds check, so x must be below Width() and y below Height().
    At(x, y) = MapCell{flags, tileSet, image, area};
    return *this;
}

CMapFileBuilder& CMapFileBuilder::Fill(uint8_t flags, uint8_t tileSet, uint16_t image)
{
    // Each cell keeps its own area.
    for (MapCell& c : m_cells)
        c = MapCell{flags, tileSet, image, c.area};
    return *this;
}

CMapFileBuilder& CMapFileBuilder::MapName(const std::string& name)
{
    m_mapName = name;
    return *this;
}

CMapFileBuilder& CMapFileBuilder::MapText(const std::string& text)
{
    m_mapText = text;
    return *this;
}

Bytes CMapFileBuilder::Text(const std::string& text)
{
    CByteWriter w;
    // Lengths up to 254 take one byte. A length of 255 or more writes 255 and then the length as a
    // u16, so a length of 300 gives 255, 300.
    if (text.size() < 255)
        w.U8(static_cast<uint32_t>(text.size()));
    else
        w.U8(255).U16(static_cast<uint32_t>(text.size()));
    w.Bytes(text.data(), text.size());
    return w.Buffer();
}

CMapFileBuilder& CMapFileBuilder::Structure(const std::string& name, uint32_t x, uint32_t y,
                                            const std::string& building, const Bytes& data, const std::string& text)
{
    CByteWriter w;
    // Kind 1 holds a name, a position, a building name, a data block with a u32 length, then the
    // text.
    w.U32(1).FixedString(name, 32).U32(x).U32(y).FixedString(building, 32);
    w.U32(static_cast<uint32_t>(data.size())).Bytes(data.data(), data.size());
    const Bytes t = Text(text);
    w.Bytes(t.data(), t.size());
    m_objects.insert(m_objects.end(), w.Buffer().begin(), w.Buffer().end());
    ++m_objectCount;
    return *this;
}

CMapFileBuilder& CMapFileBuilder::NpcPlace(const std::string& name, uint32_t x, uint32_t y, uint32_t a, uint32_t b,
                                           const std::string& text)
{
    CByteWriter w;
    // Kind 3 holds a name, a position, the two values a and b, then the text.
    w.U32(3).FixedString(name, 32).U32(x).U32(y).U32(a).U32(b);
    const Bytes t = Text(text);
    w.Bytes(t.data(), t.size());
    m_objects.insert(m_objects.end(), w.Buffer().begin(), w.Buffer().end());
    ++m_objectCount;
    return *this;
}

CMapFileBuilder& CMapFileBuilder::OtherObject(uint32_t kind)
{
    CByteWriter w;
    w.U32(kind);
    m_objects.insert(m_objects.end(), w.Buffer().begin(), w.Buffer().end());
    ++m_objectCount;
    return *this;
}

CMapFileBuilder& CMapFileBuilder::DeclaredObjects(uint32_t count)
{
    // Later Structure, NpcPlace or OtherObject calls still add one each to this count, so call
    // DeclaredObjects after them to fix the number.
    m_objectCount = count;
    return *this;
}

Bytes CMapFileBuilder::Planes() const
{
    CByteWriter w;
    // The header is 'BGL', a zero, version 256 and 12 zeros, then the declared size and 256 names
    // of 32 bytes each. That makes 8220 bytes before the planes.
    w.Bytes("BGL", 3).U8(0).U32(256).Zeros(12);
    w.U32(static_cast<uint32_t>(m_declaredW)).U32(static_cast<uint32_t>(m_declaredH));
    for (const std::string& name : m_names) {
        w.Bytes(name.data(), name.size());
        w.Zeros(32 - name.size());
    }
    // The planes come one after another, each in row order: flags, tile set, image as a u16, then
    // area. A 3x2 map adds 6+6+12+6 bytes.
    for (const MapCell& c : m_cells)
        w.U8(c.flags);
    for (const MapCell& c : m_cells)
        w.U8(c.tileSet);
    for (const MapCell& c : m_cells)
        w.U16(c.image);
    for (const MapCell& c : m_cells)
        w.U8(c.area);
    return w.Buffer();
}

Bytes CMapFileBuilder::Objects() const
{
    CByteWriter w;
    // Uses the same 20-byte header form as Planes, with the tag 'OJL'.
    w.Bytes("OJL", 3).U8(0).U32(256).Zeros(12);
    w.FixedString(m_mapName, 32);
    const Bytes t = Text(m_mapText);
    w.Bytes(t.data(), t.size());
    w.U32(m_objectCount);
    w.Bytes(m_objects.data(), m_objects.size());
    return w.Buffer();
}

Bytes CMapFileBuilder::Build() const
{
    Bytes out = Planes();
    const Bytes objects = Objects();
    out.insert(out.end(), objects.begin(), objects.end());
    return out;
}

void CMapFileBuilder::AddStageMaps(CArchiveBuilder& b, int size)
{
    // Every map is all ground (flags 1, set 0, image 0) and is named after its stage.
    for (int stage = 1; stage <= 7; ++stage) {
        CMapFileBuilder m(size, size);
        m.Fill(1, 0, 0).MapName("stage " + std::to_string(stage));
        b.Add(std::to_string(stage) + "stage.map", m.Build());
    }
}

void CMapFileBuilder::ReplaceStartStage(CArchiveBuilder& b)
{
    // Replaces "1stage.map" with a 360x360 map of the same ground.
    CMapFileBuilder m(360, 360);
    m.Fill(1, 0, 0).MapName("stage 1");
    b.Replace("1stage.map", m.Build());
}
