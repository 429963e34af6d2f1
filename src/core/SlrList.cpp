/*
 * Loads sprite lists into per-frame records that hold hit rectangles, anchor points and frame
 * bytes, then draws, hit-tests, expands, crops and copies them. Load fetches the entry through
 * ReadEntry and passes the bytes to LoadFromMemory, which parses each frame record with
 * CByteReader and the RLE helpers. m_rle records whether frames hold run-length data or decoded
 * pixels. Draw's remap path, DrawEx and CheckFrame act only on RLE frames, while SetAsTextTarget,
 * CopyFrom and CreateCropped act only on decoded ones, and Decode is the one step from the first
 * form to the second. Every per-frame method goes through FrameAt, whose null result for a bad
 * index each of them checks.
 */
#include "core/SlrList.h"

#include <algorithm>
#include <cstring>

#include "core/ByteReader.h"
#include "core/ResFile.h"
#include "core/TextLayer.h"
#include "platform/Debug.h"
#include "platform/Dialogs.h"

namespace {

const char kErrorCaption[] = "Error~";
const char kDataMissing[] = "Data file not found!";
const char kBindMissing[] = "Bind Data file not found!";

// Writes v least significant byte first, so 0x104 becomes the bytes 04 01 00 00; CreateCropped
// uses this to build the width and height header of a decoded frame.
void StoreU32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// Copies a run of at most 255 bytes. Fixed-size pieces, the last one
// overlapping the one before, beat both an inline `rep movs` and a call at
// these lengths; nothing outside [dst, dst + n) is written.
inline void CopyRun(uint8_t* dst, const uint8_t* src, size_t n)
{
    // With n = 20, the loop copies bytes 0..15 and stops because 16 + 16 is not below 20, and the
    // final copy covers bytes 4..19, writing 4..15 a second time with the same bytes. With n = 16,
    // the loop does not run and one copy covers the whole run.
    if (n >= 16) {
        size_t i = 0;
        for (; i + 16 < n; i += 16)
            std::memcpy(dst + i, src + i, 16);
        std::memcpy(dst + n - 16, src + n - 16, 16);
    } else if (n >= 8) {
        // For n from 8 to 15, two copies taken from each end cover the run; n = 11 copies bytes
        // 0..7 and 3..10.
        std::memcpy(dst, src, 8);
        std::memcpy(dst + n - 8, src + n - 8, 8);
    } else if (n >= 4) {
        std::memcpy(dst, src, 4);
        std::memcpy(dst + n - 4, src + n - 4, 4);
    } else {
        // Below 4 bytes the copy goes byte by byte, so n = 0 writes nothing.
        for (size_t i = 0; i < n; ++i)
            dst[i] = src[i];
    }
}

// The decoded form of a frame that passed RleFrameValid. Every byte is
// written once: the gaps as 0, the runs as copies.
template <class Bytes>
Bytes DecodeFrame(const Bytes& rle)
{
    const uint32_t w = RleFrameWidth(rle.data(), rle.size());
    const uint32_t h = RleFrameHeight(rle.data(), rle.size());
    Bytes out(static_cast<size_t>(w) * h + kRleHeader);
    std::memcpy(out.data(), rle.data(), kRleHeader);
    const uint8_t* p = rle.data();
    size_t pos = kRleHeader;
    for (uint32_t y = 0; y < h; ++y) {
        uint8_t* row = out.data() + kRleHeader + static_cast<size_t>(y) * w;
        uint32_t x = 0;
        // A row is a chain of records: a skip byte, a count byte, count pixel bytes, then a flag
        // byte, and a flag of 0 ends the row. In a row of width 8, the bytes 3, 2, a, b, 0 give
        // three zeros, then a and b, leaving x at 5.
        for (;;) {
            const uint32_t skip = p[pos];
            const uint32_t count = p[pos + 1];
            pos += 2;
            if (skip != 0) {
                std::memset(row + x, 0, skip);
                x += skip;
            }
            CopyRun(row + x, p + pos, count);
            x += count;
            pos += count;
            if (p[pos++] == 0)
                break;
        }
        // The pixels after the last run are zeroed, so every byte of the row is written despite
        // the buffer being left uncleared.
        if (x < w)
            std::memset(row + x, 0, w - x);
    }
    return out;
}

}  // namespace

CSlrList::CSlrList() = default;

CSlrList::~CSlrList()
{
    Free();
}

CSlrList::CSlrList(const CSlrList& other)
{
    CopyConstruct(other);
}

CSlrList& CSlrList::operator=(const CSlrList& other)
{
    if (this != &other)
        CopyConstruct(other);
    return *this;
}

bool CSlrList::ReadEntry(const char* name, std::vector<uint8_t>& out)
{
    out.clear();
    if (name == nullptr)
        return false;
    if (IsBindName(name)) {
        // When the bound entry will not open, the bind file is opened once and the entry is tried
        // again; either failure shows the message and returns false with out empty.
        int h = ResBindOpen(name);
        if (h == -1) {
            if (!ResOpenBindFile()) {
                plat::MessageBox(kErrorCaption, kBindMissing);
                return false;
            }
            h = ResBindOpen(name);
            if (h == -1) {
                plat::MessageBox(kErrorCaption, kBindMissing);
                return false;
            }
        }
        // Nested reads stop at the entry's end.
        uint8_t chunk[16384];
        // A short read ends the loop, so an entry whose size is an exact multiple of the chunk
        // needs one extra read that returns 0.
        for (;;) {
            const size_t n = ResBindRead(chunk, 1, sizeof(chunk), h);
            out.insert(out.end(), chunk, chunk + n);
            if (n < sizeof(chunk))
                break;
        }
        return true;
    }
    int h = ResOpen(name);
    // A failure to open the archive is reported, but the entry is still tried once more, so a
    // missing entry can show two messages.
    if (h == -1) {
        if (ResOpenArchive() == -1)
            plat::MessageBox(kErrorCaption, kDataMissing);
        h = ResOpen(name);
        if (h == -1) {
            plat::MessageBox(kErrorCaption, kDataMissing);
            return false;
        }
    }
    const long size = ResSize(h);
    if (size < 0)
        return false;
    out.resize(static_cast<size_t>(size));
    // A zero-size entry reads nothing and succeeds with out empty; a short read clears out and
    // fails.
    const size_t n = out.empty() ? 0 : ResRead(out.data(), 1, out.size(), h);
    ResClose(h);
    if (n != out.size()) {
        out.clear();
        return false;
    }
    return true;
}

int CSlrList::Load(const char* name)
{
    // Freeing first means a failed read leaves the list unloaded, not holding the previous frames.
    Free();
    std::vector<uint8_t> bytes;
    if (!ReadEntry(name, bytes))
        return -1;
    return LoadFromMemory(bytes.data(), bytes.size());
}

int CSlrList::LoadFromMemory(const uint8_t* data, size_t size)
{
    Free();
    if (data == nullptr)
        return -1;
    CByteReader r(data, size);
    r.Skip(kCountOffset);
    const uint32_t count = r.U32();
    // This skips the 8 bytes between the count and the first frame record.
    r.Skip(kFramesOffset - kCountOffset - 4);
    // The count is checked against the reader, using the smallest size of one frame (record head
    // plus RLE header), before frames(count) allocates.
    if (!SpriteCountFits(r, count, kFrameHead + kRleHeader))
        return -1;
    std::vector<Frame> frames(count);
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> frameData;
    for (Frame& f : frames) {
        RleReadRects(r, f.rects.data(), kRects);
        RleReadPoints(r, f.anchors.data(), kAnchors);
        // Each record overwrites these, so the list keeps the last frame's size; a file with no
        // frames ends loaded with width and height 0.
        width = r.I32();
        height = r.I32();
        const uint32_t bytes = r.U32();
        // Any failure returns before m_frames is assigned, so the list stays as Free left it.
        if (!r.Ok() || !RleReadFrame(r, bytes, 1, frameData))
            return -1;
        f.data = FrameBytes(frameData.data(), frameData.data() + frameData.size());
    }
    m_frames = std::move(frames);
    m_width = width;
    m_height = height;
    m_loaded = true;
    m_rle = 1;
    return 0;
}

const CSlrList::Frame* CSlrList::FrameAt(int i) const
{
    if (i < 0 || static_cast<size_t>(i) >= m_frames.size())
        return nullptr;
    return &m_frames[static_cast<size_t>(i)];
}

void CSlrList::Draw(int i, int x, int y, const BlitTarget& target, int remap) const
{
    const Frame* f = FrameAt(i);
    if (f == nullptr || f->data.empty())
        return;
    // A remapped draw uses m_colorTable and draws only RLE frames; on a decoded list it draws
    // nothing.
    if (remap != 0) {
        if (m_rle != 0)
            BlitRleRemap(x, y, f->data.data(), f->data.size(), target, m_colorTable.data());
    } else if (m_rle != 0) {
        BlitRle(x, y, f->data.data(), f->data.size(), target);
    } else {
        BlitDecoded(x, y, f->data.data(), f->data.size(), target);
    }
}

void CSlrList::DrawEx(int i, int x, int y, const BlitTarget& target, const uint8_t* table) const
{
    const Frame* f = FrameAt(i);
    // A null table or a decoded list draws nothing.
    if (f == nullptr || f->data.empty() || table == nullptr || m_rle == 0)
        return;
    BlitRleBlend(x, y, f->data.data(), f->data.size(), target, table);
}

int CSlrList::HitTest(int i, int x, int y) const
{
    const Frame* f = FrameAt(i);
    if (f == nullptr)
        return 0;
    for (const RleRect& rc : f->rects) {
        // The test is strict on all four sides: for the rectangle (0, 0, 10, 10), the point (0, 5)
        // misses and (1, 5) hits. An all-zero rectangle can never hit.
        if (rc.left < x && x < rc.right && rc.top < y && y < rc.bottom)
            return 1;
    }
    return 0;
}

int CSlrList::Covers(int i, int x, int y) const
{
    const Frame* f = FrameAt(i);
    if (f == nullptr)
        return 0;
    const RleRect& rc = f->rects[0];
    // Rectangle 0 is half-open here: for (0, 0, 10, 10), (0, 0) hits, while (10, 5) falls through
    // to HitTest and misses there too.
    if (rc.left <= x && x < rc.right && rc.top <= y && y < rc.bottom)
        return 1;
    return HitTest(i, x, y);
}

RlePoint CSlrList::GetAnchor(int i, int j) const
{
    const Frame* f = FrameAt(i);
    if (f == nullptr || j < 0 || j >= kAnchors)
        return {};
    return f->anchors[static_cast<size_t>(j)];
}

const RleRect* CSlrList::GetRect(int i, int j) const
{
    const Frame* f = FrameAt(i);
    if (f == nullptr || j < 0 || j >= kRects)
        return nullptr;
    return &f->rects[static_cast<size_t>(j)];
}

void CSlrList::ResetRects()
{
    // Every frame gets the list's size, which is the size of the last frame loaded, not the
    // frame's own size.
    for (Frame& f : m_frames)
        f.rects[0] = RleRect{0, 0, m_width, m_height};
}

void CSlrList::Decode()
{
    if (m_rle == 0)
        return;
    // Every frame decodes with its own size; refuse what would not fit.
    size_t total = 0;
    // The sizes are summed before any frame changes, so a list that is too large stays entirely
    // RLE. For example, 100 frames of 640 x 480 come to about 30.7 million bytes plus headers,
    // under the 64 MiB limit.
    for (const Frame& f : m_frames) {
        total += static_cast<size_t>(RleFrameWidth(f.data.data(), f.data.size())) *
                     RleFrameHeight(f.data.data(), f.data.size()) +
                 kRleHeader;
        if (total > kMaxDecodedBytes) {
            plat::DebugOut("CSlrList::Decode: list too large to expand\n");
            return;
        }
    }
    for (Frame& f : m_frames) {
        if (!f.data.empty())
            f.data = DecodeFrame(f.data);
    }
    // The flag is cleared only after every frame has been expanded.
    m_rle = 0;
}

void CSlrList::SetAsTextTarget(int i)
{
    Frame* f = const_cast<Frame*>(FrameAt(i));
    // This needs a decoded frame. The text layer draws into the pixels after the header, using the
    // frame's own width and height, and style 0 clears the shadow bit.
    if (f == nullptr || m_rle != 0 || g_pTextLayer == nullptr || f->data.size() < kRleHeader)
        return;
    const uint32_t w = RleFrameWidth(f->data.data(), f->data.size());
    const uint32_t h = RleFrameHeight(f->data.data(), f->data.size());
    g_pTextLayer->SetTarget(f->data.data() + kRleHeader, static_cast<int>(w), static_cast<int>(h));
    g_pTextLayer->SetColor(0);
}

uint8_t* CSlrList::GetFrame(int i)
{
    Frame* f = const_cast<Frame*>(FrameAt(i));
    return (f == nullptr || f->data.empty()) ? nullptr : f->data.data();
}

const uint8_t* CSlrList::GetFrame(int i) const
{
    const Frame* f = FrameAt(i);
    return (f == nullptr || f->data.empty()) ? nullptr : f->data.data();
}

size_t CSlrList::GetFrameSize(int i) const
{
    const Frame* f = FrameAt(i);
    return f == nullptr ? 0 : f->data.size();
}

void CSlrList::Free()
{
    // shrink_to_fit releases the vector's storage. Width, height, colour table and m_rle keep
    // their values until the next load or copy.
    m_frames.clear();
    m_frames.shrink_to_fit();
    m_loaded = false;
}

void CSlrList::CopyConstruct(const CSlrList& other)
{
    if (this == &other)
        return;
    // Each FrameBytes copy allocates its own bytes, so the two lists share no frame data.
    m_frames = other.m_frames;
    m_loaded = other.m_loaded;
    m_width = other.m_width;
    m_height = other.m_height;
    m_colorTable = other.m_colorTable;
    m_rle = other.m_rle;
}

void CSlrList::CopyFrom(const CSlrList& other)
{
    if (this == &other)
        return;
    // An unloaded target first takes the other list's shape, with zero-filled frames of the same
    // byte sizes. The copy below then runs only when both lists are decoded and match in frame
    // count, size and every frame's byte length. Copying from an RLE source therefore leaves an
    // unloaded target loaded but blank.
    if (!m_loaded) {
        // Frames of the other's sizes, blank until copied into.
        m_frames.resize(other.m_frames.size());
        for (size_t i = 0; i < m_frames.size(); ++i) {
            FrameBytes& d = m_frames[i].data;
            d = FrameBytes(other.m_frames[i].data.size());
            if (!d.empty())
                std::memset(d.data(), 0, d.size());
        }
        m_loaded = other.m_loaded;
        m_width = other.m_width;
        m_height = other.m_height;
        m_rle = other.m_rle;
    }
    if (m_rle != 0 || other.m_rle != 0 || m_frames.size() != other.m_frames.size() ||
        m_width != other.m_width || m_height != other.m_height)
        return;
    for (size_t i = 0; i < m_frames.size(); ++i) {
        if (m_frames[i].data.size() != other.m_frames[i].data.size())
            return;
    }
    for (size_t i = 0; i < m_frames.size(); ++i) {
        m_frames[i].rects = other.m_frames[i].rects;
        m_frames[i].anchors = other.m_frames[i].anchors;
        m_frames[i].data = other.m_frames[i].data;
    }
    m_colorTable = other.m_colorTable;
}

void CSlrList::CreateCropped(const CSlrList& source, int x, int y, int w, int h)
{
    if (source.m_rle != 0 || !source.m_loaded || w <= 0 || h <= 0 ||
        static_cast<uint32_t>(w) > kRleMaxSide || static_cast<uint32_t>(h) > kRleMaxSide) {
        if (this != &source)
            Free();
        return;
    }
    // The width is rounded up to a multiple of 4: w = 10 gives (13 & ~3) = 12.
    const uint32_t cw = (static_cast<uint32_t>(w) + 3u) & ~3u;
    const uint32_t ch = static_cast<uint32_t>(h);
    const size_t frameBytes = static_cast<size_t>(cw) * ch + kRleHeader;
    // Dividing the limit, instead of multiplying the frame count by the frame size, keeps the
    // comparison from overflowing.
    if (source.m_frames.size() > kMaxDecodedBytes / frameBytes) {
        if (this != &source)
            Free();
        return;
    }
    // The frames are built in a new vector and assigned only at the end, so source may be this
    // list.
    std::vector<Frame> frames(source.m_frames.size());
    for (size_t i = 0; i < frames.size(); ++i) {
        const Frame& src = source.m_frames[i];
        Frame& dst = frames[i];
        dst.rects = src.rects;
        dst.anchors = src.anchors;
        dst.data = FrameBytes(frameBytes);
        std::memset(dst.data.data(), 0, frameBytes);  // what lies off the source stays 0
        StoreU32(dst.data.data(), cw);
        StoreU32(dst.data.data() + 4, ch);
        const int64_t sw = RleFrameWidth(src.data.data(), src.data.size());
        const int64_t sh = RleFrameHeight(src.data.data(), src.data.size());
        // A source frame whose data is shorter than its header claims stays blank in the crop.
        if (sw > kRleMaxSide || sh > kRleMaxSide ||
            src.data.size() < static_cast<size_t>(sw * sh) + kRleHeader)
            continue;
        // The part of the rectangle that lies on the source.
        const int64_t c0 = std::max<int64_t>(0, -static_cast<int64_t>(x));
        // Columns c0 up to c1 of the crop lie on the source. With x = -3, cw = 12 and sw = 8, c0 =
        // 3 and c1 = 11, so crop columns 3..10 take source columns 0..7.
        const int64_t c1 = std::min<int64_t>(cw, sw - x);
        for (uint32_t row = 0; row < ch; ++row) {
            const int64_t sy = static_cast<int64_t>(y) + row;
            // Rows above or below the source, and crops entirely off its sides, stay zero.
            if (sy < 0 || sy >= sh || c1 <= c0)
                continue;
            const uint8_t* from = src.data.data() + kRleHeader + sy * sw + x + c0;
            uint8_t* to = dst.data.data() + kRleHeader + static_cast<size_t>(row) * cw + c0;
            std::memcpy(to, from, static_cast<size_t>(c1 - c0));
        }
    }
    m_frames = std::move(frames);
    m_loaded = true;
    m_width = static_cast<int32_t>(cw);
    m_height = static_cast<int32_t>(ch);
    m_colorTable = source.m_colorTable;
    m_rle = 0;
}

int CSlrList::CreateFromBuffer(const uint8_t* data, size_t size)
{
    Free();
    // On an invalid buffer, the list stays freed and -1 is returned.
    if (!RleFrameValid(data, size, 1))
        return -1;
    m_frames.resize(1);
    m_frames[0].data = FrameBytes(data, data + size);
    m_width = static_cast<int32_t>(RleFrameWidth(data, size));
    m_height = static_cast<int32_t>(RleFrameHeight(data, size));
    m_loaded = true;
    m_rle = 1;
    return 0;
}

int CSlrList::CheckFrame(int i, RlePoint* out) const
{
    const Frame* f = FrameAt(i);
    // Only RLE frames are scanned, because the walk follows the run records.
    if (f == nullptr || m_rle == 0 || f->data.empty())
        return 0;
    const uint8_t* p = f->data.data();
    const uint32_t h = RleFrameHeight(p, f->data.size());
    size_t pos = kRleHeader;
    for (uint32_t row = 0; row < h; ++row) {
        int32_t col = 0;
        for (;;) {
            // The skip byte moves the column past the gap. With a skip of 3 and a run of 7, 0, the
            // match is reported at column 4.
            col += p[pos];
            const uint32_t count = p[pos + 1];
            pos += 2;
            for (uint32_t c = 0; c < count; ++c) {
                const uint8_t v = p[pos + c];
                if (v == 0 || v == 255) {
                    if (out != nullptr)
                        *out = RlePoint{col + static_cast<int32_t>(c), static_cast<int32_t>(row)};
                    return 1;
                }
            }
            col += static_cast<int32_t>(count);
            pos += count;
            if (p[pos++] == 0)
                break;
        }
    }
    // Reached when no run pixel is 0 or 255; gap pixels are not examined.
    plat::DebugOut("CSlrList::CheckFrame: no pixel of colour 0 or 255\n");
    return 0;
}
