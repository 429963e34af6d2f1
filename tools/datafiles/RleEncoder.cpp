/*
 * Encodes a pixel matrix row by row into RLE, decodes it back with bounds checks, and makes seeded
 * test images. Each row is a list of runs. A run is a skip byte, a count byte, its pixels, and
 * then a byte that is 1 if another run follows in the row and 0 if not. Each pixel is preceded by
 * its level byte when the image has levels.
 */
#include "datafiles/RleEncoder.h"

#include "core/ByteWriter.h"

std::vector<uint8_t> CRleEncoder::Encode(const PixelMatrix& m, uint8_t key)
{
    // Levels are written only when the matrix has them, and Decode must then be given pixelBytes
    // 2.
    const bool two = !m.levels.empty();
    CByteWriter w;
    w.U32(m.width).U32(m.height);
    for (uint32_t y = 0; y < m.height; ++y) {
        struct Run {
            uint32_t skip;
            uint32_t start;
            uint32_t count;
        };
        std::vector<Run> runs;
        uint32_t x = 0;
        uint32_t last = 0;  // end of the previous run
        while (x < m.width) {
            if (m.At(x, y) == key) {
                ++x;
                continue;
            }
            uint32_t end = x;
            // A run stops at 255 pixels, and the next run then starts with skip 0.
            while (end < m.width && m.At(end, y) != key && end - x < 255)
                ++end;
            uint32_t skip = x - last;
            // A gap longer than 255 becomes empty runs of skip 255. For example, a lone pixel at
            // x=520 gives the runs (255,0), (255,0), (10,1).
            while (skip > 255) {
                runs.push_back({255, x, 0});
                skip -= 255;
            }
            runs.push_back({skip, x, end - x});
            last = end;
            x = end;
        }
        // A fully transparent row is one empty run: 0, 0, 0. Pixels after a row's last run are
        // never written.
        if (runs.empty()) {
            w.U8(0).U8(0).U8(0);
            continue;
        }
        for (size_t i = 0; i < runs.size(); ++i) {
            w.U8(runs[i].skip).U8(runs[i].count);
            for (uint32_t c = 0; c < runs[i].count; ++c) {
                const size_t at = static_cast<size_t>(y) * m.width + runs[i].start + c;
                if (two)
                    w.U8(m.levels[at]);
                w.U8(m.pixels[at]);
            }
            w.U8(i + 1 < runs.size() ? 1 : 0);
        }
    }
    return w.Buffer();
}

bool CRleEncoder::Decode(const std::vector<uint8_t>& rle, PixelMatrix& out, uint8_t clear, int pixelBytes)
{
    if (rle.size() < 8)
        return false;
    auto u32 = [&](size_t p) {
        return static_cast<uint32_t>(rle[p]) | (static_cast<uint32_t>(rle[p + 1]) << 8) |
               (static_cast<uint32_t>(rle[p + 2]) << 16) | (static_cast<uint32_t>(rle[p + 3]) << 24);
    };
    // Width and height are read as little-endian u32s, and every pixel starts as clear.
    out = PixelMatrix(u32(0), u32(4), clear);
    if (pixelBytes == 2)
        out.levels.assign(out.pixels.size(), 0);
    size_t pos = 8;
    for (uint32_t y = 0; y < out.height; ++y) {
        uint32_t x = 0;
        for (;;) {
            if (pos + 2 > rle.size())
                return false;
            x += rle[pos];
            const uint32_t count = rle[pos + 1];
            pos += 2;
            // The check covers the run's pixels and its end byte. A run past the width, or data
            // that ends too soon, returns false with out only partly filled.
            if (x + count > out.width || pos + count * pixelBytes + 1 > rle.size())
                return false;
            for (uint32_t c = 0; c < count; ++c) {
                const size_t at = static_cast<size_t>(y) * out.width + x + c;
                if (pixelBytes == 2)
                    out.levels[at] = rle[pos++];
                out.pixels[at] = rle[pos++];
            }
            x += count;
            if (rle[pos++] == 0)
                break;
        }
    }
    return true;
}

PixelMatrix CRleEncoder::Pattern(uint32_t w, uint32_t h, uint32_t seed, bool withLevels)
{
    PixelMatrix m(w, h);
    if (withLevels)
        m.levels.assign(m.pixels.size(), 0);
    // An LCG from the seed, so the same arguments always give the same image.
    uint32_t s = seed * 2654435761u + 12345u;
    for (uint32_t y = 0; y < h; ++y) {
        for (uint32_t x = 0; x < w; ++x) {
            s = s * 1103515245u + 12345u;
            // v is the high 16 bits of the state. A pixel is skipped when (v&7)<2, a chance of 2
            // in 8, and (x+y+seed)&3 is nonzero, 3 in 4 positions: 3 in 16 overall.
            const uint32_t v = s >> 16;
            // About one pixel in five transparent, in short gaps.
            if ((v & 7) < 2 && ((x + y + seed) & 3) != 0)
                continue;
            // Drawn values are 1..250, so no drawn pixel is 0. Skipped pixels keep the matrix's
            // first value, and levels are 0..7.
            m.At(x, y) = static_cast<uint8_t>(1 + v % 250);
            if (withLevels)
                m.levels[static_cast<size_t>(y) * w + x] = static_cast<uint8_t>((v >> 8) & 7);
        }
    }
    return m;
}
