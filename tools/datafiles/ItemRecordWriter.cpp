/*
 * Fills an ItemRecord from two names and two kind/value pairs. It also writes a record as bytes at
 * its fixed field offsets and pads the gaps with 0xEE.
 */
#include "datafiles/ItemRecordWriter.h"

#include <cstring>

#include "core/ByteWriter.h"

ItemRecord MakeItemRecord(const std::string& korean, const std::string& english, int equipType, int kind1,
                          int value1, int kind2, int value2)
{
    ItemRecord r;
    // strncpy writes exactly size-1 bytes, so the last byte of each name array is left as the
    // record had it.
    std::strncpy(r.koreanName.data(), korean.c_str(), r.koreanName.size() - 1);
    std::strncpy(r.englishName.data(), english.c_str(), r.englishName.size() - 1);
    r.equipType = static_cast<uint16_t>(equipType);
    r.kind1 = kind1;
    r.value1 = value1;
    r.kind2 = kind2;
    r.value2 = value2;
    return r;
}

std::vector<uint8_t> WriteItemRecord(const ItemRecord& rec)
{
    CByteWriter w;
    // Writes 0xEE until the buffer reaches offset to. If the buffer is already there or past it,
    // it writes nothing.
    auto pad = [&w](size_t to) {
        while (w.Size() < to)
            w.U8(0xEE);
    };
    w.Bytes(rec.koreanName.data(), ItemRecord::kNameSize);
    w.Bytes(rec.englishName.data(), ItemRecord::kNameSize);
    w.U32(static_cast<uint32_t>(rec.weight));
    pad(ItemRecord::kRequiredLevel);
    w.U32(static_cast<uint32_t>(rec.requiredLevel));
    pad(ItemRecord::kPrice);
    w.U32(static_cast<uint32_t>(rec.price));
    w.U16(rec.equipType);
    pad(ItemRecord::kClassRestriction);
    w.U32(static_cast<uint32_t>(rec.classRestriction));
    pad(ItemRecord::kKind1);
    // These six u32s follow one another from the kKind1 offset, with no padding between them.
    for (int32_t v : {rec.kind1, rec.value1, rec.kind2, rec.value2, rec.transferMode, rec.picture})
        w.U32(static_cast<uint32_t>(v));
    w.Bytes(rec.spriteSetName.data(), ItemRecord::kNameSize);
    // The trailing pad brings the record to ItemRecord::kSize.
    pad(ItemRecord::kSize);
    return w.Buffer();
}
