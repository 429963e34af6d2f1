/*
 * Builds RIFF/WAVE byte images one chunk at a time. Format and Data go through Chunk, which
 * appends the tag, the length and the body to m_body in call order. Build then wraps that body in
 * "RIFF", a size and "WAVE". The declared lengths, the RIFF size and the byte rate can be
 * overridden, so the headers can disagree with the content. Tone makes interleaved PCM sine
 * samples, and SimpleWave joins them into a mono file at 22050 Hz with 16 bits.
 */
#include "datafiles/WaveWriter.h"

#include <cmath>

namespace {

void PutU16(Bytes& b, uint16_t v)
{
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}

void PutU32(Bytes& b, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

}  // namespace

CWaveWriter& CWaveWriter::Format(uint16_t channels, uint32_t rate, uint16_t bits, uint16_t formatTag,
                                 std::optional<uint32_t> avgBytesPerSec)
{
    // Block align: 2 channels of 16 bits give 4 bytes, and the default byte rate is then 22050 * 4
    // = 88200.
    const uint16_t align = static_cast<uint16_t>(channels * bits / 8);
    Bytes fmt;
    PutU16(fmt, formatTag);
    PutU16(fmt, channels);
    PutU32(fmt, rate);
    PutU32(fmt, avgBytesPerSec ? *avgBytesPerSec : rate * align);
    PutU16(fmt, align);
    PutU16(fmt, bits);
    return Chunk("fmt ", fmt);
}

CWaveWriter& CWaveWriter::Data(const Bytes& samples) { return Chunk("data", samples); }

CWaveWriter& CWaveWriter::Chunk(const std::string& tag, const Bytes& body, std::optional<uint32_t> declaredLength,
                                bool pad)
{
    for (size_t i = 0; i < 4; ++i)
        m_body.push_back(i < tag.size() ? static_cast<uint8_t>(tag[i]) : ' ');
    // The body is always written in full, even when a different length is declared.
    PutU32(m_body, declaredLength ? *declaredLength : static_cast<uint32_t>(body.size()));
    m_body.insert(m_body.end(), body.begin(), body.end());
    // The pad byte for an odd-sized body is not counted in the length field.
    if (pad && (body.size() & 1))
        m_body.push_back(0);
    return *this;
}

CWaveWriter& CWaveWriter::RiffSize(uint32_t size)
{
    m_riffSize = size;
    return *this;
}

Bytes CWaveWriter::Build() const
{
    Bytes out = {'R', 'I', 'F', 'F'};
    // By default the size counts the "WAVE" tag (4 bytes) plus every chunk.
    PutU32(out, m_riffSize ? *m_riffSize : static_cast<uint32_t>(m_body.size() + 4));
    out.insert(out.end(), {'W', 'A', 'V', 'E'});
    out.insert(out.end(), m_body.begin(), m_body.end());
    return out;
}

Bytes CWaveWriter::Tone(uint32_t rate, uint16_t channels, uint16_t bits, uint32_t ms, double hz, double amplitude)
{
    // The frame count is truncated: 22050 Hz for 10 ms gives 220. The 64-bit product keeps rate *
    // ms from overflowing.
    const uint64_t frames = static_cast<uint64_t>(rate) * ms / 1000;
    Bytes out;
    for (uint64_t i = 0; i < frames; ++i) {
        const double v = amplitude * std::sin(2.0 * 3.14159265358979 * hz * static_cast<double>(i) / rate);
        for (uint16_t c = 0; c < channels; ++c) {
            if (bits == 8) {
                // 8-bit samples are unsigned and centred on 128, so amplitude 1 spans 1..255.
                out.push_back(static_cast<uint8_t>(128 + std::lround(v * 127)));
            } else {
                // 16-bit samples are signed and written little-endian through their
                // two's-complement bits.
                PutU16(out, static_cast<uint16_t>(static_cast<int16_t>(std::lround(v * 32767))));
            }
        }
    }
    return out;
}

Bytes CWaveWriter::SimpleWave(uint32_t ms)
{
    return CWaveWriter().Format(1, 22050, 16).Data(Tone(22050, 1, 16, ms)).Build();
}
