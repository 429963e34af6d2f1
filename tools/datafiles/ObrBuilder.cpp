/*
 * Builds object files. Entry methods append records to m_entries and count them, and set methods
 * append sprite-set bytes to m_sets through RawSet. Build writes the prefix, the first header, the
 * entries, the second header and then the sets. The declared counts, the second version and the
 * prefix can be set apart from the data. The static helpers make character records and fill an
 * archive with empty object files.
 */
#include "datafiles/ObrBuilder.h"

#include <algorithm>

#include "core/ByteWriter.h"
#include "datafiles/RleEncoder.h"
#include "world/StageHolder.h"

CObrBuilder& CObrBuilder::Character(const std::string& setName, const CharacterRecord& record)
{
    CByteWriter w;
    // The record follows a 32-byte set name and four zero bytes.
    w.FixedString(setName, 32).Zeros(4).Bytes(record.bytes.data(), record.bytes.size());
    m_entries.insert(m_entries.end(), w.Buffer().begin(), w.Buffer().end());
    ++m_entryCount;
    return *this;
}

CObrBuilder& CObrBuilder::Item(const std::string& name, const std::string& setName,
                               const std::vector<std::pair<size_t, uint32_t>>& fields)
{
    // Only the first 32 bytes of each name are kept, and the record's other bytes start as zero.
    Bytes rec(188, 0);
    std::copy_n(name.begin(), std::min<size_t>(name.size(), 32), rec.begin());
    std::copy_n(setName.begin(), std::min<size_t>(setName.size(), 32), rec.begin() + 124);
    // Each field goes in as four little-endian bytes at its offset. Bytes past 188 are dropped, so
    // a field at 186 keeps only its two low bytes.
    for (const auto& [off, v] : fields)
        for (size_t i = 0; i < 4 && off + i < rec.size(); ++i)
            rec[off + i] = static_cast<uint8_t>(v >> (8 * i));
    return ItemRecordEntry(rec);
}

CObrBuilder& CObrBuilder::ItemRecordEntry(const Bytes& record)
{
    m_entries.insert(m_entries.end(), record.begin(), record.end());
    ++m_entryCount;
    return *this;
}

CObrBuilder& CObrBuilder::Building(const std::string& name, const std::string& setName)
{
    CByteWriter w;
    w.FixedString(name, 32).FixedString(setName, 32);
    m_entries.insert(m_entries.end(), w.Buffer().begin(), w.Buffer().end());
    ++m_entryCount;
    return *this;
}

CObrBuilder& CObrBuilder::AnimSet(const std::string& name)
{
    // Two RLE frames come from fixed patterns (4x3 with seed 1, and 5x2 with seed 2), so every
    // call gives the same bytes.
    std::vector<SpriteFrameDef> frames = {CSpriteWriter::Frame(CRleEncoder::Encode(CRleEncoder::Pattern(4, 3, 1))),
                                          CSpriteWriter::Frame(CRleEncoder::Encode(CRleEncoder::Pattern(5, 2, 2)))};
    // WALK_0 has flag 1 and two steps; STAND_0 has flag 0 and one step.
    std::vector<AnimDef> anims = {{"WALK_0", 1, {{0, 0, 0, ""}, {1, 0, 0, ""}}}, {"STAND_0", 0, {{1, 0, 0, ""}}}};
    return RawSet(CSpriteWriter::AnimSection(name, frames, anims));
}

CObrBuilder& CObrBuilder::ItemSet(const std::string& name, int w, int h, const std::vector<uint8_t>& pieces,
                                  const std::vector<uint8_t>& solid)
{
    ItemSetDef def;
    def.name = name;
    def.images.push_back({{32, 16}, 64, 32, CRleEncoder::Encode(CRleEncoder::Pattern(8, 4, 3))});
    def.planeW = w;
    def.planeH = h;
    const size_t cells = static_cast<size_t>(w) * static_cast<size_t>(h);
    def.planes[0] = pieces;
    def.planes[1] = solid;
    // Each plane is cut or padded to w*h: pieces with 255 and solid with 0, and the third plane is
    // all zeros. For example, w=3 and h=2 with pieces {1,2} gives {1,2,255,255,255,255}.
    def.planes[0].resize(cells, 255);
    def.planes[1].resize(cells, 0);
    def.planes[2].assign(cells, 0);
    return RawSet(CSpriteWriter::ItemSection(def));
}

CObrBuilder& CObrBuilder::RawSet(const Bytes& bytes)
{
    m_sets.insert(m_sets.end(), bytes.begin(), bytes.end());
    ++m_setCount;
    return *this;
}

CObrBuilder& CObrBuilder::SecondVersion(uint32_t version)
{
    m_secondVersion = version;
    return *this;
}

CObrBuilder& CObrBuilder::DeclaredEntries(uint32_t n)
{
    m_declaredEntries = n;
    return *this;
}

CObrBuilder& CObrBuilder::DeclaredSets(uint32_t m)
{
    m_declaredSets = m;
    return *this;
}

CObrBuilder& CObrBuilder::Prefix(size_t n)
{
    m_prefix = n;
    return *this;
}

Bytes CObrBuilder::Build() const
{
    CByteWriter w;
    // The prefix is filled with 0x5A bytes.
    w.Bytes(std::string(m_prefix, '\x5A').data(), m_prefix);
    w.FixedString(m_tag, 4).U32(256);
    // A declared count of -1 means it is unset. The int64 field lets every u32 passed to
    // DeclaredEntries take effect, including 0xFFFFFFFF.
    w.U32(m_declaredEntries >= 0 ? static_cast<uint32_t>(m_declaredEntries) : m_entryCount).Zeros(8);
    w.Bytes(m_entries.data(), m_entries.size());
    // Only a CHR section gets 64 zero bytes after its entries.
    if (m_tag == "CHR")
        w.Zeros(64);
    // The second header is four zeros, the version (256 unless SecondVersion sets it), the set
    // count and then eight zeros.
    w.Zeros(4).U32(m_secondVersion);
    w.U32(m_declaredSets >= 0 ? static_cast<uint32_t>(m_declaredSets) : m_setCount).Zeros(8);
    w.Bytes(m_sets.data(), m_sets.size());
    return w.Buffer();
}

CharacterRecord CObrBuilder::CharRecord(const std::string& typeName, uint8_t group, uint32_t cls, uint32_t stat,
                                        const std::string& displayName)
{
    CharacterRecord rec;
    // The type name (up to 34 bytes) and the display name (up to 16) are copied with no terminator
    // added. The rest of each field stays as the record was built.
    std::copy_n(typeName.begin(), std::min<size_t>(typeName.size(), 34), rec.bytes.begin() + CharacterRecord::kTypeName);
    std::copy_n(displayName.begin(), std::min<size_t>(displayName.size(), 16),
                rec.bytes.begin() + CharacterRecord::kDisplayName);
    rec.bytes[CharacterRecord::kClassGroup] = group;
    rec.SetU32(CharacterRecord::kClass, cls);
    // All five stats get the same value, which is 10 by default.
    for (size_t off : {size_t{CharacterRecord::kStrength}, size_t{CharacterRecord::kAgility},
                       size_t{CharacterRecord::kConstitution}, size_t{CharacterRecord::kWisdom},
                       size_t{CharacterRecord::kCourage}})
        rec.SetU32(off, stat);
    return rec;
}

void CObrBuilder::AddObjectFiles(CArchiveBuilder& b)
{
    for (const char* name : kObjectFiles) {
        // Only item.obr becomes an ITM section, with a 23-byte prefix. Every other name gets an
        // empty CHR section.
        if (std::string(name) == "item.obr")
            b.Add(name, CObrBuilder("ITM").Prefix(23).Build());
        else
            b.Add(name, CObrBuilder("CHR").Build());
    }
}
