// Builds resource archives: "Resource.dat" with an optional nested
// "bindfile.dat", laid out as the game reads them (index sorted with the
// reader's own comparator, positions stored, check trailers on
// "bindfile.dat" and "item.obr"), and with options that damage them.
//
//   CArchiveBuilder b;
//   b.Add("Shan.fnt", bytes).Add("insult.txt", "word\r\n");
//   b.Nested().Add("item.obr", records);       // goes into bindfile.dat
//   b.Write("Resource.dat");
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using Bytes = std::vector<uint8_t>;

// Ways to damage an archive. Slots count positions in the written index
// (after sorting); -1 leaves that field alone.
struct CArchiveDamage {
    bool unsorted = false;         // index kept in the order the entries were added
    bool badMagic = false;         // "Resource:(" in the header
    bool badIndexMagic = false;    // "Index:Q" before the index
    int wrongPositionAt = -1;      // that slot stores wrongPosition as its position
    uint16_t wrongPosition = 0;
    uint32_t extraCount = 0;       // header count this much larger than the index written
    bool indexOffsetBeyondEnd = false;
    int offsetBeyondEndAt = -1;    // that slot's offset points past the archive's end
    int sizeBeyondEndAt = -1;      // that slot's size runs past the archive's end
    uint32_t beyondBy = 1;         // how far those two reach past the end
    int unterminatedNameAt = -1;   // that slot's 21 name bytes hold no NUL
    size_t truncateTo = SIZE_MAX;  // the archive cut to this many bytes
    bool badTrailers = false;      // trailers written with one bit flipped
};

class CArchiveBuilder {
public:
    CArchiveBuilder() = default;
    CArchiveBuilder(const CArchiveBuilder& other);
    CArchiveBuilder& operator=(const CArchiveBuilder& other);

    // Entries are stored in the order added; the index is sorted. A name the
    // archive already holds (compared as the reader compares, without
    // regard to case; "bindfile.dat" is the nested archive's) is refused
    // with std::invalid_argument.
    CArchiveBuilder& Add(const std::string& name, Bytes data);
    CArchiveBuilder& Add(const std::string& name, std::string_view data);
    // The entry of that name (compared case-insensitively) gets new data,
    // or goes; Replace adds it when absent.
    CArchiveBuilder& Replace(const std::string& name, Bytes data);
    CArchiveBuilder& Remove(const std::string& name);
    // Whether an entry of that name is held (compared as Add compares).
    bool Holds(const std::string& name) const;
    // The nested archive, written as the entry "bindfile.dat". Every outer
    // archive has one (empty unless entries are added), as the game needs;
    // NoNested() leaves it out.
    CArchiveBuilder& Nested();
    CArchiveBuilder& NoNested();

    CArchiveDamage& Damage() { return m_damage; }
    // Bytes of filler (0xEE) before each entry's data, so a read past an
    // entry's end would show.
    CArchiveBuilder& SetGap(size_t gap);
    // Whether "bindfile.dat" and "item.obr" get their check trailers
    // (default yes).
    CArchiveBuilder& SetTrailers(bool on);

    Bytes Build() const;
    bool Write(const std::string& path) const;

    // The entry bytes as stored in the archive built last (trailer included).
    // Empty when absent.
    Bytes StoredEntry(const std::string& name) const;

    // XOR and sum of the little-endian words of data (last word zero-padded).
    static std::pair<uint32_t, uint32_t> Checksum(const uint8_t* data, size_t size);
    // data followed by its 8-byte trailer.
    static Bytes WithTrailer(Bytes data);

private:
    struct Entry {
        std::string name;
        Bytes data;
    };
    std::vector<Entry> m_entries;
    std::unique_ptr<CArchiveBuilder> m_nested;
    CArchiveDamage m_damage;
    size_t m_gap = 0;
    bool m_trailers = true;
    bool m_isNested = false;
    bool m_noNested = false;
    mutable std::vector<Entry> m_lastStored;
};
