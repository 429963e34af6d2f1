/*
 * Collects tiles, either a ground diamond of one colour that is run-length encoded or a tile given
 * whole, and then lets CSpriteWriter::TileFile lay out the file. Build then overwrites that file's
 * first 12 bytes with the magic in a 4-byte field, the version and the count, and rewrites the
 * 32-byte name slot at offset 20. A count of -2 stands for the real number of tiles.
 */
#include "datafiles/TileFileBuilder.h"

#include <algorithm>

#include "core/ByteWriter.h"

bool CTileFileBuilder::DiamondHolds(int c, int r)
{
    if (r < 0 || r > 30 || c < 0 || c > 63)
        return false;
    // k is the row's half-width in pairs: r=0 gives k=1, so columns 30..33; r=15 gives k=16, so
    // all 64 columns; r=16 gives k=15, so columns 2..61.
    const int k = r < 16 ? r + 1 : 31 - r;
    return c >= 32 - 2 * k && c < 32 + 2 * k;
}

PixelMatrix CTileFileBuilder::DiamondPixels(uint8_t colour)
{
    PixelMatrix m(64, 31);
    for (uint32_t r = 0; r < 31; ++r)
        for (uint32_t c = 0; c < 64; ++c)
            if (DiamondHolds(static_cast<int>(c), static_cast<int>(r)))
                m.At(c, r) = colour;
    return m;
}

CTileFileBuilder& CTileFileBuilder::Diamond(uint8_t colour)
{
    m_tiles.push_back(TileDef{0, CRleEncoder::Encode(DiamondPixels(colour))});
    return *this;
}

CTileFileBuilder& CTileFileBuilder::Tile(TileDef tile)
{
    m_tiles.push_back(std::move(tile));
    return *this;
}

CTileFileBuilder& CTileFileBuilder::Magic(const std::string& magic)
{
    m_magic = magic;
    return *this;
}

CTileFileBuilder& CTileFileBuilder::Version(uint32_t version)
{
    m_version = version;
    return *this;
}

CTileFileBuilder& CTileFileBuilder::Count(int32_t count)
{
    m_count = count;
    return *this;
}

Bytes CTileFileBuilder::Build() const
{
    Bytes out = CSpriteWriter::TileFile(m_name, m_tiles);
    CByteWriter header;
    header.FixedString(m_magic, 4).U32(m_version);
    // Any count other than -2 is written as given, so -1 becomes 0xFFFFFFFF.
    header.U32(static_cast<uint32_t>(m_count == -2 ? static_cast<int32_t>(m_tiles.size()) : m_count));
    // This overwrites bytes TileFile has already placed, so out must hold at least the 12 header
    // bytes.
    std::copy(header.Buffer().begin(), header.Buffer().end(), out.begin());
    // The set's name slot as it stands: a name of 32 bytes keeps no NUL.
    std::fill_n(out.begin() + 20, 32, 0);
    // Names longer than 32 bytes are cut to 32; shorter ones leave the zero fill behind them.
    std::copy_n(m_name.begin(), std::min<size_t>(m_name.size(), 32), out.begin() + 20);
    return out;
}
