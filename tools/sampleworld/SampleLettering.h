// A small Latin bitmap lettering (5 x 7 capitals, digits and punctuation)
// for the pictures and fonts of the sample world. Lower case is drawn as
// capitals; a character it lacks is drawn as an open box.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "datafiles/RleEncoder.h"

class CSampleLettering {
public:
    static constexpr int kWidth = 5;
    static constexpr int kHeight = 7;
    static constexpr int kAdvance = 6;

    // Seven rows, bit 4 the leftmost column.
    static std::array<uint8_t, kHeight> Glyph(char c);
    // The font's lettering: the same characters kFontWidth wide, bit 3 the
    // leftmost column. The text layer's shadow reaches 2 right of a glyph,
    // so a glyph and its shadow fill the 6-pixel advance and no more.
    static constexpr int kFontWidth = 4;
    static std::array<uint8_t, kHeight> FontGlyph(char c);
    // Draws text with its top left at (x, y), each dot scale x scale pixels;
    // what falls outside m is left out.
    static void Draw(PixelMatrix& m, int x, int y, const std::string& text, uint8_t colour, int scale = 1);
    // Centred on (cx, cy).
    static void DrawCentred(PixelMatrix& m, int cx, int cy, const std::string& text, uint8_t colour, int scale = 1);
    static int TextWidth(const std::string& text, int scale = 1);
    // Letters one under another, kLinePitch apart, centred on (cx, cy): the
    // lettering of tall, narrow tabs.
    static constexpr int kLinePitch = 8;
    static void DrawColumn(PixelMatrix& m, int cx, int cy, const std::string& text, uint8_t colour);
    static int ColumnHeight(const std::string& text);
};
