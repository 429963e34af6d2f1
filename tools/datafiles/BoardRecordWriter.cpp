/*
 * Builds the byte replies of the board and mail readers. BoardReadReply puts the text marker
 * first, then a fixed-size header from BoardRecord or MailRecord, then the body and a closing NUL.
 * Each text field goes through Field, which cuts it or pads it with zeros to its width.
 */
#include "datafiles/BoardRecordWriter.h"

#include "core/ByteWriter.h"

namespace {

// A text in a field of n bytes; a text of n bytes or more fills it whole.
void Field(CByteWriter& w, const std::string& text, size_t n)
{
    if (text.size() >= n) {
        w.Bytes(text.data(), n);
        return;
    }
    w.Bytes(text.data(), text.size()).Zeros(n - text.size());
}

}  // namespace

Bytes BoardListMarker() { return {1, 'L', 'S', 'T'}; }
Bytes BoardTextMarker() { return {1, 'T', 'X', 'T'}; }

// The record is 156 bytes: two u32 numbers, the four text fields (17+12+12+11 bytes), size and
// lines, an 80-byte title and 8 zeros.
Bytes BoardRecord(const BoardRecordFields& f)
{
    CByteWriter w;
    w.U32(static_cast<uint32_t>(f.number)).U32(f.counter);
    Field(w, f.name, 17);
    Field(w, f.loginId, 12);
    Field(w, f.date, 12);
    Field(w, f.time, 11);
    w.U32(f.bodySize).U32(f.lines);
    Field(w, f.title, 80);
    w.Zeros(8);
    return w.Buffer();
}

Bytes MailRecord(const BoardRecordFields& f)
{
    CByteWriter w;
    w.U32(static_cast<uint32_t>(f.number));
    Field(w, f.name, 17);
    // After the name, 21 bytes are written, and this pads them to offset 52. After the 12-byte
    // date, the record is padded to 72, and the 88-byte title ends it at 168.
    w.Zeros(52 - w.Size());
    Field(w, f.date, 12);
    w.Zeros(72 - w.Size());
    w.U32(f.bodySize).U32(f.lines);
    Field(w, f.title, 88);
    return w.Buffer();
}

Bytes BoardReadReply(BoardRecordFields f, const std::string& body, bool mail)
{
    // The size counts the NUL pushed after the body, so a 5-byte body gives 6.
    f.bodySize = static_cast<uint32_t>(body.size() + 1);
    Bytes out = BoardTextMarker();
    const Bytes header = mail ? MailRecord(f) : BoardRecord(f);
    out.insert(out.end(), header.begin(), header.end());
    out.insert(out.end(), body.begin(), body.end());
    out.push_back(0);
    return out;
}
