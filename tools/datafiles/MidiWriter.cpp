/*
 * Writes Standard MIDI Files. MakeMidiFromTracks wraps track bodies in an MThd header and MTrk
 * chunks whose sizes are big-endian. MakeMidiFile builds one track on channel 0 that plays its
 * notes one after another.
 */
#include "datafiles/MidiWriter.h"

namespace {

void PutU32BE(Bytes& b, uint32_t v)
{
    for (int i = 3; i >= 0; --i)
        b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Writes a MIDI variable-length number: 7 bits per byte, most significant first, with the high bit
// set on every byte but the last. For example, 200 gives 0x81 0x48. At most five bytes are
// written.
void PutVarLen(Bytes& b, uint32_t v)
{
    uint8_t bytes[5];
    int n = 0;
    do {
        bytes[n++] = static_cast<uint8_t>(v & 0x7F);
        v >>= 7;
    } while (v && n < 5);
    for (int i = n - 1; i >= 0; --i)
        b.push_back(static_cast<uint8_t>(bytes[i] | (i ? 0x80 : 0)));
}

}  // namespace

Bytes MakeMidiFromTracks(uint16_t format, uint16_t division, const std::vector<Bytes>& tracks)
{
    Bytes out = {'M', 'T', 'h', 'd'};
    PutU32BE(out, 6);
    const uint16_t count = static_cast<uint16_t>(tracks.size());
    out.insert(out.end(), {static_cast<uint8_t>(format >> 8), static_cast<uint8_t>(format),
                           static_cast<uint8_t>(count >> 8), static_cast<uint8_t>(count),
                           static_cast<uint8_t>(division >> 8), static_cast<uint8_t>(division)});
    for (const Bytes& track : tracks) {
        out.insert(out.end(), {'M', 'T', 'r', 'k'});
        PutU32BE(out, static_cast<uint32_t>(track.size()));
        out.insert(out.end(), track.begin(), track.end());
    }
    return out;
}

Bytes MakeMidiFile(const std::vector<uint8_t>& notes, uint32_t ticksPerNote)
{
    Bytes track;
    // Program change to the piano on channel 0.
    track.insert(track.end(), {0x00, 0xC0, 0x00});
    for (uint8_t note : notes) {
        // Each note starts at once with velocity 100 and ends after ticksPerNote, so each note
        // stops as the next one starts.
        track.insert(track.end(), {0x00, 0x90, note, 100});
        PutVarLen(track, ticksPerNote);
        track.insert(track.end(), {0x80, note, 0x00});
    }
    track.insert(track.end(), {0x00, 0xFF, 0x2F, 0x00});
    // Format 0, with a division of 96 ticks per quarter note.
    return MakeMidiFromTracks(0, 96, {track});
}
