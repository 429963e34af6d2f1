/*
 * Builds resource archive bytes in memory: an 11-byte magic, a count and an index offset patched
 * once known, each entry's data after optional 0xEE filler, and an index of 48 bytes per entry
 * sorted with ResCompareNames. An outer archive also gets the nested archive as bindfile.dat,
 * produced by a recursive Build on a builder marked nested, and check trailers on item.obr and
 * bindfile.dat. Add, Replace, Remove and Holds compare names through SameNameCI, so duplicates are
 * judged the way the reader sorts. Damage settings alter single fields during Build, and each
 * Build records what it stored for StoredEntry.
 */
#include "datafiles/ArchiveBuilder.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <numeric>
#include <set>
#include <stdexcept>

#include "core/ByteWriter.h"
#include "core/ResFile.h"
#include "world/StageTables.h"
#include "datafiles/FacilityDatBuilder.h"
#include "datafiles/FontBuilder.h"
#include "datafiles/MapFileBuilder.h"
#include "datafiles/ObrBuilder.h"
#include "datafiles/PalBuilder.h"
#include "datafiles/TileFileBuilder.h"

namespace {

// Per index entry: flag 1, name kResNameField (21), position 2, offset 4, size 4, two 4-byte words
// and 8 zeros, which totals 48; archiveEnd in Build relies on this.
constexpr size_t kEntrySize = 48;

// Compares as the reader's index does: both names are cut to kResNameField - 1 bytes in zeroed
// buffers, then passed to ResCompareNames. If a is longer than kResMaxName it never matches, so it
// never counts as a duplicate.
bool SameNameCI(const std::string& a, const char* b)
{
    char fa[kResNameField] = {};
    char fb[kResNameField] = {};
    std::strncpy(fa, a.c_str(), kResNameField - 1);
    std::strncpy(fb, b, kResNameField - 1);
    return a.size() <= static_cast<size_t>(kResMaxName) && ResCompareNames(fa, fb) == 0;
}

}  // namespace

// Deep-copies the nested builder, because a unique_ptr cannot be copied and two builders must not
// share one.
CArchiveBuilder::CArchiveBuilder(const CArchiveBuilder& other)
    : m_entries(other.m_entries),
      m_nested(other.m_nested ? std::make_unique<CArchiveBuilder>(*other.m_nested) : nullptr),
      m_damage(other.m_damage),
      m_gap(other.m_gap),
      m_trailers(other.m_trailers),
      m_isNested(other.m_isNested),
      m_noNested(other.m_noNested)
{
}

// Copies into a temporary first, so a throw while copying leaves this builder unchanged; the moves
// that follow only bring in finished members.
CArchiveBuilder& CArchiveBuilder::operator=(const CArchiveBuilder& other)
{
    if (this != &other) {
        CArchiveBuilder copy(other);
        m_entries = std::move(copy.m_entries);
        m_nested = std::move(copy.m_nested);
        m_damage = copy.m_damage;
        m_gap = copy.m_gap;
        m_trailers = copy.m_trailers;
        m_isNested = copy.m_isNested;
        m_noNested = copy.m_noNested;
    }
    return *this;
}

// bindfile.dat counts as held in an outer archive that will write a nested one, since Build
// appends it. A nested archive, or an outer one after NoNested, can take that name as an ordinary
// entry.
bool CArchiveBuilder::Holds(const std::string& name) const
{
    return std::any_of(m_entries.begin(), m_entries.end(),
                       [&](const Entry& e) { return SameNameCI(e.name, name.c_str()); }) ||
           (!m_isNested && !m_noNested && SameNameCI("bindfile.dat", name.c_str()));
}

CArchiveBuilder& CArchiveBuilder::Add(const std::string& name, Bytes data)
{
    // The reader bisects the index by name: a second entry of a name would
    // make which one it finds depend on where the search lands.
    if (Holds(name))
        throw std::invalid_argument("the archive already holds " + name);
    m_entries.push_back({name, std::move(data)});
    return *this;
}

CArchiveBuilder& CArchiveBuilder::Add(const std::string& name, std::string_view data)
{
    return Add(name, Bytes(data.begin(), data.end()));
}

// Add refuses duplicates, so at most one entry matches.
CArchiveBuilder& CArchiveBuilder::Replace(const std::string& name, Bytes data)
{
    for (Entry& e : m_entries)
        if (SameNameCI(e.name, name.c_str())) {
            e.data = std::move(data);
            return *this;
        }
    return Add(name, std::move(data));
}

// Unlike Replace, this removes every match; with no match the list is unchanged.
CArchiveBuilder& CArchiveBuilder::Remove(const std::string& name)
{
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(),
                                   [&](const Entry& e) { return SameNameCI(e.name, name.c_str()); }),
                    m_entries.end());
    return *this;
}

// Created on first call and marked nested, so its own Build writes no trailers and no further
// bindfile.dat; calling it also undoes an earlier NoNested.
CArchiveBuilder& CArchiveBuilder::Nested()
{
    if (!m_nested) {
        m_nested = std::make_unique<CArchiveBuilder>();
        m_nested->m_isNested = true;
    }
    m_noNested = false;
    return *m_nested;
}

CArchiveBuilder& CArchiveBuilder::NoNested()
{
    m_nested.reset();
    m_noNested = true;
    return *this;
}

CArchiveBuilder& CArchiveBuilder::SetGap(size_t gap)
{
    m_gap = gap;
    return *this;
}

CArchiveBuilder& CArchiveBuilder::SetTrailers(bool on)
{
    m_trailers = on;
    return *this;
}

// Example: bytes 01 02 03 04 05 give words 0x04030201 and 0x00000005, so x is 0x04030204 and sum
// is 0x04030206. Empty data gives {0, 0}, and the sum wraps modulo 2^32.
std::pair<uint32_t, uint32_t> CArchiveBuilder::Checksum(const uint8_t* data, size_t size)
{
    uint32_t x = 0;
    uint32_t sum = 0;
    for (size_t i = 0; i < size; i += 4) {
        uint32_t w = 0;
        for (size_t k = 0; k < 4 && i + k < size; ++k)
            w |= static_cast<uint32_t>(data[i + k]) << (8 * k);
        x ^= w;
        sum += w;
    }
    return {x, sum};
}

Bytes CArchiveBuilder::WithTrailer(Bytes data)
{
    auto [x, sum] = Checksum(data.data(), data.size());
    CByteWriter w;
    w.U32(x).U32(sum);
    data.insert(data.end(), w.Buffer().begin(), w.Buffer().end());
    return data;
}

// Works on a copy of the entries, so trailers and bindfile.dat never enter m_entries and repeated
// Builds give the same bytes.
Bytes CArchiveBuilder::Build() const
{
    std::vector<Entry> entries = m_entries;
    // With badTrailers, the lowest bit of the trailer's first byte, which belongs to the XOR word,
    // is flipped.
    auto addTrailer = [this](Bytes data) {
        data = WithTrailer(std::move(data));
        if (m_damage.badTrailers)
            data[data.size() - 8] ^= 1;
        return data;
    };
    if (!m_isNested && m_trailers) {
        for (Entry& e : entries)
            if (SameNameCI(e.name, "item.obr"))
                e.data = addTrailer(std::move(e.data));
    }
    if (!m_isNested && !m_noNested) {
        // The empty builder is marked nested, because an outer one would add its own bindfile.dat
        // and recurse without end.
        CArchiveBuilder empty;
        empty.m_isNested = true;
        Bytes nested = m_nested ? m_nested->Build() : empty.Build();
        entries.push_back({"bindfile.dat", m_trailers ? addTrailer(std::move(nested)) : std::move(nested)});
    }

    CByteWriter w;
    // The 10 characters plus NUL make 11 bytes, so the count lands at offset 11 and the index
    // offset at 15, where PatchU32 writes them.
    w.Bytes(m_damage.badMagic ? "Resource:(" : "Resource:)", 11);
    w.U32(0).U32(0);  // count and index offset, patched below

    std::vector<uint32_t> offsets(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        // Filler goes before each entry and the offset is taken after it, so with gap 4 the first
        // entry starts at 19 + 4 = 23.
        for (size_t g = 0; g < m_gap; ++g)
            w.U8(0xEE);
        offsets[i] = static_cast<uint32_t>(w.Size());
        w.Bytes(entries[i].data.data(), entries[i].data.size());
    }

    std::vector<size_t> order(entries.size());
    std::iota(order.begin(), order.end(), 0);
    // Stable sorting keeps added order for long names that compare equal after truncation;
    // unsorted skips sorting altogether.
    if (!m_damage.unsorted) {
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
            char na[kResNameField] = {};
            char nb[kResNameField] = {};
            std::strncpy(na, entries[a].name.c_str(), kResNameField - 1);
            std::strncpy(nb, entries[b].name.c_str(), kResNameField - 1);
            return ResCompareNames(na, nb) < 0;
        });
    }

    uint32_t indexOffset = static_cast<uint32_t>(w.Size());
    w.Bytes(m_damage.badIndexMagic ? "Index:Q" : "Index:P", 8);
    // The index ends the file, so its end is the index magic's end plus 48 bytes per slot; the
    // beyond-end damage options measure from here.
    uint32_t archiveEnd = static_cast<uint32_t>(w.Size() + order.size() * kEntrySize);
    for (size_t slot = 0; slot < order.size(); ++slot) {
        const Entry& e = entries[order[slot]];
        const int s = static_cast<int>(slot);
        w.U8(1);
        // Pads with z to all kResNameField bytes, so no NUL ends the name.
        if (m_damage.unterminatedNameAt == s) {
            std::string full = e.name;
            full.resize(kResNameField, 'z');
            w.Bytes(full.data(), kResNameField);
        } else {
            w.FixedString(e.name, kResNameField);
        }
        w.U16(m_damage.wrongPositionAt == s ? m_damage.wrongPosition : static_cast<uint32_t>(slot));
        uint32_t offset = offsets[order[slot]];
        uint32_t size = static_cast<uint32_t>(e.data.size());
        if (m_damage.offsetBeyondEndAt == s)
            offset = archiveEnd + m_damage.beyondBy;
        // Makes offset + size end beyondBy past archiveEnd: with end 200, offset 50 and beyondBy
        // 1, size is 151.
        if (m_damage.sizeBeyondEndAt == s)
            size = archiveEnd - offset + m_damage.beyondBy;
        w.U32(offset).U32(size);
        w.U32(0);
        w.U32(0xDEADBEEF);  // the cursor field: anything in a file
        w.Zeros(8);
    }
    // extraCount makes the header claim entries that the index does not hold.
    w.PatchU32(11, static_cast<uint32_t>(order.size()) + m_damage.extraCount);
    // Here w.Size() is the file's length, so that offset points at the end with no index bytes
    // after it.
    w.PatchU32(15, m_damage.indexOffsetBeyondEnd ? static_cast<uint32_t>(w.Size()) : indexOffset);

    // Kept with trailers and bindfile.dat included, so StoredEntry returns what was written; the
    // truncation below is not reflected.
    m_lastStored = std::move(entries);
    Bytes out = std::move(w.Buffer());
    if (out.size() > m_damage.truncateTo)
        out.resize(m_damage.truncateTo);
    return out;
}

// Returns false when the file cannot be opened, fewer bytes are written, or closing fails; empty
// data writes an empty file.
bool CArchiveBuilder::Write(const std::string& path) const
{
    Bytes data = Build();
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    bool ok = data.empty() || std::fwrite(data.data(), 1, data.size(), f) == data.size();
    return std::fclose(f) == 0 && ok;
}

// Matches names exactly, case included, unlike the other lookups, and sees only the last Build's
// entries; before any Build it returns empty.
Bytes CArchiveBuilder::StoredEntry(const std::string& name) const
{
    for (const Entry& e : m_lastStored)
        if (e.name == name)
            return e.data;
    return {};
}
