/*
 * Makes test fonts whose glyphs carry their own identity in their bits, and reads that identity
 * back from a drawn cell. HangulFont marks one row of each initial, medial and final piece glyph
 * with its set and index. EnglishFont marks the first two rows of each glyph. AddTo stores both
 * fonts in an archive. ReadCell turns screen pixels into 16-bit rows, which DecodeHangul and
 * DecodeAscii then decode.
 */
#include "datafiles/FontBuilder.h"

#include "datafiles/ArchiveBuilder.h"

namespace {

constexpr int kGlyphBytes = 32;

void PutPiece(Bytes& font, int offset, int perSet, int sets, int row)
{
    for (int s = 0; s < sets; ++s)
        for (int g = 1; g < perSet; ++g) {
            // Glyph 0 of each set stays blank. The marked row gets byte 0xC0|set and then the
            // index, which DecodeRow reads back from a row's high and low bytes.
            const int at = offset + (s * perSet + g) * kGlyphBytes + row * 2;
            font[at] = static_cast<uint8_t>(0xC0 | s);
            font[at + 1] = static_cast<uint8_t>(g);
        }
}

bool DecodeRow(uint16_t row, int& set, int& index)
{
    if ((row & 0xC000) != 0xC000)
        return false;
    set = (row >> 8) & 7;
    index = row & 31;
    return true;
}

}  // namespace

Bytes CFontBuilder::HangulFont()
{
    // At 32 bytes per glyph, 8 sets of 20 initials end at 5120, 4 sets of 22 medials end at 7936,
    // and 4 sets of 28 finals end at 11520.
    Bytes font(11520, 0);
    PutPiece(font, 0, 20, 8, kInitialRow);
    PutPiece(font, 5120, 22, 4, kMedialRow);
    PutPiece(font, 7936, 28, 4, kFinalRow);
    return font;
}

Bytes CFontBuilder::EnglishFont()
{
    Bytes font(4096, 0);
    for (int c = 0; c < 256; ++c) {
        font[c * 16] = 0xFF;
        font[c * 16 + 1] = static_cast<uint8_t>(c);
    }
    return font;
}

void CFontBuilder::AddTo(CArchiveBuilder& archive)
{
    archive.Add("Shan.fnt", HangulFont());
    archive.Add("Seng.fnt", EnglishFont());
}

void CFontBuilder::ReadCell(const uint8_t* bits, int pitch, int x, int y, int width, uint8_t colour,
                            uint16_t rows[16])
{
    // Bit 15 of each row is column x. bits holds one byte per pixel, with pitch bytes per line.
    for (int r = 0; r < 16; ++r) {
        uint16_t v = 0;
        for (int c = 0; c < width; ++c)
            if (bits[(y + r) * pitch + x + c] == colour)
                v = static_cast<uint16_t>(v | (0x8000 >> c));
        rows[r] = v;
    }
}

CGlyphPieces CFontBuilder::DecodeHangul(const uint16_t rows[16])
{
    CGlyphPieces p;
    DecodeRow(rows[kInitialRow], p.initialSet, p.initial);
    DecodeRow(rows[kMedialRow], p.medialSet, p.medial);
    // If a row lacks the 0xC000 mark, that piece's fields keep their CGlyphPieces values.
    DecodeRow(rows[kFinalRow], p.finalSet, p.final);
    return p;
}

int CFontBuilder::DecodeAscii(const uint16_t rows[16])
{
    // A row's high byte holds the cell's first 8 columns. Row 0 must carry the 0xFF mark, and row
    // 1 holds the character code.
    if ((rows[0] >> 8) != 0xFF)
        return -1;
    return rows[1] >> 8;
}
