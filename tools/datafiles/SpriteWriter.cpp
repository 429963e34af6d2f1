/*
 * Writes the sprite formats: tile, animation, effect, sprite and SLR files, plus the animation and
 * item set sections held in object files. Each frame goes through FrameRecord and each animation
 * list through Animations. Frame builds a frame whose size is read from its RLE header and whose
 * rects and points come from a seed. Integers are written as u32s and names as 32-byte fixed
 * fields.
 */
#include "datafiles/SpriteWriter.h"

#include "core/ByteWriter.h"

namespace {

uint32_t RleW(const std::vector<uint8_t>& rle)
{
    // Width and height are the first two little-endian u32s of the RLE data. Data shorter than 8
    // bytes gives 0.
    return rle.size() < 8 ? 0 : (rle[0] | (rle[1] << 8) | (rle[2] << 16) | (static_cast<uint32_t>(rle[3]) << 24));
}

uint32_t RleH(const std::vector<uint8_t>& rle)
{
    return rle.size() < 8 ? 0 : (rle[4] | (rle[5] << 8) | (rle[6] << 16) | (static_cast<uint32_t>(rle[7]) << 24));
}

void FrameRecord(CByteWriter& w, const SpriteFrameDef& f)
{
    // Rects go out as left, top, right, bottom and points as x, y. Negative values keep their
    // two's-complement bits as u32s.
    for (const RleRect& r : f.rects)
        w.U32(static_cast<uint32_t>(r.left)).U32(static_cast<uint32_t>(r.top))
            .U32(static_cast<uint32_t>(r.right)).U32(static_cast<uint32_t>(r.bottom));
    for (const RlePoint& p : f.points)
        w.U32(static_cast<uint32_t>(p.x)).U32(static_cast<uint32_t>(p.y));
    w.U32(static_cast<uint32_t>(f.width)).U32(static_cast<uint32_t>(f.height));
    w.U32(static_cast<uint32_t>(f.rle.size())).Bytes(f.rle.data(), f.rle.size());
}

void Animations(CByteWriter& w, const std::vector<AnimDef>& anims, bool withFlag)
{
    w.U32(static_cast<uint32_t>(anims.size()));
    for (const AnimDef& a : anims) {
        // Each animation is a 32-byte name, a flag byte only when withFlag, a step count, then
        // each step's a, b and frame as u32s with a 32-byte sound name.
        w.FixedString(a.name, 32);
        if (withFlag)
            w.U8(a.flag);
        w.U32(static_cast<uint32_t>(a.steps.size()));
        for (const AnimStepDef& s : a.steps) {
            w.U32(static_cast<uint32_t>(s.a)).U32(static_cast<uint32_t>(s.b)).U32(s.frame);
            w.FixedString(s.sound, 32);
        }
    }
}

}  // namespace

SpriteFrameDef CSpriteWriter::Frame(std::vector<uint8_t> rle, int32_t seed)
{
    SpriteFrameDef f;
    f.width = static_cast<int32_t>(RleW(rle));
    f.height = static_cast<int32_t>(RleH(rle));
    // Rect 0 covers the whole image. Rect 1 and the points come from the seed, so seed 2 gives
    // rect {2,3,4,5} and points (2,-2) to (5,-5).
    f.rects[0] = RleRect{0, 0, f.width, f.height};
    f.rects[1] = RleRect{seed, seed + 1, seed + 2, seed + 3};
    for (int i = 0; i < 4; ++i)
        f.points[static_cast<size_t>(i)] = RlePoint{seed + i, -seed - i};
    f.rle = std::move(rle);
    return f;
}

std::vector<uint8_t> CSpriteWriter::TileFile(const std::string& name, const std::vector<TileDef>& tiles)
{
    CByteWriter w;
    // The tile count is written twice: in the header and again after the name.
    w.Bytes("TLE", 3).U8(0).U32(256).U32(static_cast<uint32_t>(tiles.size())).Zeros(8);
    w.FixedString(name, 32).U32(static_cast<uint32_t>(tiles.size()));
    for (const TileDef& t : tiles)
        w.U8(t.flag).U32(static_cast<uint32_t>(t.rle.size())).Bytes(t.rle.data(), t.rle.size());
    return w.Buffer();
}

std::vector<uint8_t> CSpriteWriter::AnimSection(const std::string& name, const std::vector<SpriteFrameDef>& frames,
                                                const std::vector<AnimDef>& anims)
{
    CByteWriter w;
    w.FixedString(name, 32).U32(static_cast<uint32_t>(frames.size()));
    for (const SpriteFrameDef& f : frames)
        FrameRecord(w, f);
    // A section carries no magic or version, unlike AnimFile.
    Animations(w, anims, true);
    return w.Buffer();
}

std::vector<uint8_t> CSpriteWriter::AnimFile(const std::string& name, const std::vector<SpriteFrameDef>& frames,
                                             const std::vector<AnimDef>& anims)
{
    CByteWriter w;
    // The magic is 'ANI' with 0x1a, followed by version 1.
    w.Bytes("ANI\x1a", 4).U32(1);
    w.FixedString(name, 32).U32(static_cast<uint32_t>(frames.size())).Zeros(8);
    for (const SpriteFrameDef& f : frames)
        FrameRecord(w, f);
    // 36 zero bytes separate the frames from the animation list.
    w.Zeros(36);
    Animations(w, anims, true);
    return w.Buffer();
}

std::vector<uint8_t> CSpriteWriter::EffectFile(const std::string& name, const std::vector<SpriteFrameDef>& frames,
                                               const std::vector<SpriteFrameDef>& second,
                                               const std::vector<AnimDef>& anims)
{
    CByteWriter w;
    w.FixedString(name, 32).U32(static_cast<uint32_t>(frames.size()));
    for (size_t i = 0; i < frames.size(); ++i) {
        // Each frame is followed by its partner from second, which must hold at least
        // frames.size() entries.
        FrameRecord(w, frames[i]);
        FrameRecord(w, second[i]);
    }
    // Effect animations have no flag byte.
    Animations(w, anims, false);
    return w.Buffer();
}

std::vector<uint8_t> CSpriteWriter::SprFile(const std::string& name, uint8_t headerValue,
                                            const std::vector<SpriteFrameDef>& frames,
                                            const std::vector<std::vector<SprEntryDef>>& groups)
{
    CByteWriter w;
    // The magic is 'SPR' with 0x1a, then 16 zeros. headerValue is one byte followed by three
    // zeros.
    w.Bytes("SPR\x1a", 4).Zeros(16);
    w.FixedString(name, 32).U8(headerValue).Zeros(3).U32(static_cast<uint32_t>(frames.size()));
    for (const SpriteFrameDef& f : frames)
        FrameRecord(w, f);
    w.U32(static_cast<uint32_t>(groups.size()));
    for (const auto& group : groups) {
        w.U32(static_cast<uint32_t>(group.size()));
        for (const SprEntryDef& e : group) {
            // Groups nest: a group count, then an entry count for each group, then for each entry
            // a 32-byte name and its parts as a, b and frame.
            w.FixedString(e.name, 32).U32(static_cast<uint32_t>(e.parts.size()));
            for (const SprPartDef& p : e.parts)
                w.U32(static_cast<uint32_t>(p.a)).U32(static_cast<uint32_t>(p.b)).U32(p.frame);
        }
    }
    return w.Buffer();
}

std::vector<uint8_t> CSpriteWriter::ItemSection(const ItemSetDef& s)
{
    CByteWriter w;
    w.FixedString(s.name, 32).U32(static_cast<uint32_t>(s.images.size()));
    for (const ItemImageDef& im : s.images) {
        w.U32(static_cast<uint32_t>(im.hotSpot.x)).U32(static_cast<uint32_t>(im.hotSpot.y));
        w.U32(static_cast<uint32_t>(im.cx)).U32(static_cast<uint32_t>(im.cy));
        w.U32(static_cast<uint32_t>(im.rle.size())).Bytes(im.rle.data(), im.rle.size());
    }
    // After the images come the set's point, its size and the plane size.
    w.U32(static_cast<uint32_t>(s.point.x)).U32(static_cast<uint32_t>(s.point.y));
    w.U32(static_cast<uint32_t>(s.cx)).U32(static_cast<uint32_t>(s.cy));
    w.U32(static_cast<uint32_t>(s.planeW)).U32(static_cast<uint32_t>(s.planeH));
    // Planes are written raw with no length of their own, so their size is implied only by planeW
    // and planeH.
    for (const auto& p : s.planes)
        w.Bytes(p.data(), p.size());
    // Both tail lengths come before both tails.
    w.U32(static_cast<uint32_t>(s.tail1.size())).U32(static_cast<uint32_t>(s.tail2.size()));
    w.Bytes(s.tail1.data(), s.tail1.size()).Bytes(s.tail2.data(), s.tail2.size());
    return w.Buffer();
}

std::vector<uint8_t> CSpriteWriter::SlrFile(const std::vector<SpriteFrameDef>& frames)
{
    CByteWriter w;
    // The header is 'SLR ' with a space, 36 zeros, the frame count and 8 zeros. No name or
    // animations come with the frames.
    w.Bytes("SLR ", 4).Zeros(36).U32(static_cast<uint32_t>(frames.size())).Zeros(8);
    for (const SpriteFrameDef& f : frames)
        FrameRecord(w, f);
    return w.Buffer();
}
