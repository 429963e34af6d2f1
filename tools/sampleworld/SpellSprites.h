// The sprite files of the spells that carry a set of their own beyond the
// item-use sparkles: the composite animations of Hinotori and Hellion, the
// fire birds' flames and the Salamander's eight body-part lists, drawn from
// rings, discs and direction marks in the colours given.
#pragma once
#include <cstdint>
#include <string>

#include "datafiles/ArchiveBuilder.h"

struct SpellColours {
    uint8_t light = 200;
    uint8_t mid = 180;
    uint8_t dark = 160;
};

class CSpellSprites {
public:
    static constexpr int kHinotoriSteps = 16;
    static constexpr int kHellionSteps = 12;
    static constexpr int kPartsPerStep = 3;
    static constexpr int kFlameFrames = 4;
    static constexpr int kBodyFrames = 16;

    // A .spr of one animation: steps of parts on a widening circle.
    static Bytes Composite(const std::string& name, int steps, const SpellColours& c);
    // A .TLR of flames: pictures with second images at blend level 3.
    static Bytes Flames(const std::string& name, const SpellColours& c);
    // A body-part .slr (0 head, 1 leg, 2.. body segments): 16 frames, frame
    // d marked towards direction d.
    static Bytes BodyPart(int list, const SpellColours& c);
    // "hinotori.spr", "Hellion.spr", "fbird_fire.tlr" and "Head.slr",
    // "Leg.slr", "Body1.slr".."Body6.slr".
    static void AddTo(CArchiveBuilder& b, const SpellColours& c = {});
};
