/*
 * Makes a test palette and wraps palette bytes in a .pal file with a 40-byte header.
 */
#include "datafiles/PalBuilder.h"

#include <cstddef>

PalRgb TestPalette()
{
    PalRgb p{};
    int i = 0;
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b, ++i) {
                // A 6x6x6 colour cube fills indices 0..215 at r*36+g*6+b, with steps of 51 from 0
                // to 255.
                p[i * 3] = static_cast<uint8_t>(r * 51);
                p[i * 3 + 1] = static_cast<uint8_t>(g * 51);
                p[i * 3 + 2] = static_cast<uint8_t>(b * 51);
            }
    for (; i < 248; ++i) {
        // 32 greys fill indices 216..247, going from 4 up to 252 in steps of 8.
        const uint8_t grey = static_cast<uint8_t>(4 + (i - 216) * 8);
        p[i * 3] = p[i * 3 + 1] = p[i * 3 + 2] = grey;
    }
    // Ties: copies of cube colours 40, 80, ..., 200 and 215.
    for (int k = 0; i < 256; ++i, ++k) {
        // Indices 248..254 copy cube colours 40, 65, ..., 190, and index 255 copies 215, which is
        // white.
        const int src = k < 7 ? 40 + k * 25 : 215;
        for (int c = 0; c < 3; ++c)
            p[i * 3 + c] = p[src * 3 + c];
    }
    return p;
}

std::vector<uint8_t> BuildPalFile(const PalRgb& rgb, bool scaled)
{
    std::vector<uint8_t> out(40 + rgb.size(), 0);
    out[0] = 'P';
    out[1] = 'A';
    out[2] = 'L';
    // After 'PAL', the header is zeros except for the scaled flag at byte 38.
    out[38] = scaled ? 1 : 0;
    for (std::size_t i = 0; i < rgb.size(); ++i)
        out[40 + i] = rgb[i];
    return out;
}
