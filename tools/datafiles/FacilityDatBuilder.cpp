/*
 * Collects facility records into one byte block. Each Add appends a three-byte code and then the
 * value arrays as u32s. Build copies the records and can add the end code from EndOnly.
 */
#include "datafiles/FacilityDatBuilder.h"

#include "core/ByteWriter.h"

CFacilityDatBuilder& CFacilityDatBuilder::Add(const std::string& code, const FacilityValues& v)
{
    CByteWriter w;
    for (size_t i = 0; i < 3; ++i)
        w.U8(static_cast<uint8_t>(i < code.size() ? code[i] : 'E') - 'A');
    for (int32_t c : v.capacity)
        w.U32(static_cast<uint32_t>(c));
    w.U32(static_cast<uint32_t>(v.energy));
    for (int32_t c : v.cost)
        w.U32(static_cast<uint32_t>(c));
    for (int32_t p : v.production)
        w.U32(static_cast<uint32_t>(p));
    m_records.insert(m_records.end(), w.Buffer().begin(), w.Buffer().end());
    return *this;
}

Bytes CFacilityDatBuilder::Build(bool withEnd) const
{
    Bytes out = m_records;
    if (withEnd) {
        const Bytes end = EndOnly();
        out.insert(out.end(), end.begin(), end.end());
    }
    return out;
}

// The code "END" in the same letter form: 4, 13, 3.
Bytes CFacilityDatBuilder::EndOnly() { return Bytes{'E' - 'A', 'N' - 'A', 'D' - 'A'}; }
