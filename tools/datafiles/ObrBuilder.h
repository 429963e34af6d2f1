// Builds object files (.obr): one CHR, ITM or BLD section with its entry
// records, the second header and the sprite sets, as the game reads them;
// counts and versions can be written wrong on purpose.
//
//   CObrBuilder chr("CHR");
//   chr.Character("eric", CObrBuilder::CharRecord("0", 0, 0)).AnimSet("eric");
//   b.Add("eric.obr", chr.Build());
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "datafiles/ArchiveBuilder.h"
#include "datafiles/SpriteWriter.h"
#include "world/CharacterRecord.h"

class CObrBuilder {
public:
    // tag: "CHR", "ITM" or "BLD" (or anything, to damage the file).
    explicit CObrBuilder(std::string tag) : m_tag(std::move(tag)) {}

    // A character entry: its sprite-set name and record.
    CObrBuilder& Character(const std::string& setName, const CharacterRecord& record);
    // An item entry: a 188-byte record with the name at 0, the sprite-set
    // name at 124 and the given u32 fields by offset.
    CObrBuilder& Item(const std::string& name, const std::string& setName,
                      const std::vector<std::pair<size_t, uint32_t>>& fields = {});
    // An item entry of a whole 188-byte record.
    CObrBuilder& ItemRecordEntry(const Bytes& record);
    CObrBuilder& Building(const std::string& name, const std::string& setName);
    // A small animated set (two frames, "WALK_0" and "STAND_0").
    CObrBuilder& AnimSet(const std::string& name);
    // An item set; planes w x h: the piece map and the solid map.
    CObrBuilder& ItemSet(const std::string& name, int w, int h, const std::vector<uint8_t>& pieces,
                         const std::vector<uint8_t>& solid);
    // Raw bytes where a set would go.
    CObrBuilder& RawSet(const Bytes& bytes);

    CObrBuilder& SecondVersion(uint32_t version);
    CObrBuilder& DeclaredEntries(uint32_t n);
    CObrBuilder& DeclaredSets(uint32_t m);
    // Bytes in front of the section (the item file has 23).
    CObrBuilder& Prefix(size_t n);

    Bytes Build() const;

    // A record of a character kind: type name, class group and class, the
    // five stats and a display name.
    static CharacterRecord CharRecord(const std::string& typeName, uint8_t group, uint32_t cls,
                                      uint32_t stat = 10, const std::string& displayName = "");
    // The 45 object files read at start-up ("item.obr" 23 bytes in), each
    // an empty section of its tag.
    static void AddObjectFiles(CArchiveBuilder& b);

private:
    std::string m_tag;
    Bytes m_entries;
    uint32_t m_entryCount = 0;
    Bytes m_sets;
    uint32_t m_setCount = 0;
    int64_t m_declaredEntries = -1;
    int64_t m_declaredSets = -1;
    uint32_t m_secondVersion = 256;
    size_t m_prefix = 0;
};
