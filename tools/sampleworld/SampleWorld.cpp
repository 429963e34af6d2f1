#include "sampleworld/SampleWorld.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>

#include "core/ByteWriter.h"
#include "sampleworld/AbilityEffects.h"
#include "datafiles/ItemRecordWriter.h"
#include "datafiles/MapFileBuilder.h"
#include "datafiles/MidiWriter.h"
#include "datafiles/ObrBuilder.h"
#include "datafiles/PalBuilder.h"
#include "datafiles/RleEncoder.h"
#include "sampleworld/SampleFacilities.h"
#include "sampleworld/SampleFigure.h"
#include "sampleworld/SampleLettering.h"
#include "sampleworld/SampleMonster.h"
#include "sampleworld/SampleStages.h"
#include "sampleworld/SpellSprites.h"
#include "datafiles/SpriteWriter.h"
#include "datafiles/TileFileBuilder.h"
#include "datafiles/WaveWriter.h"
#include "effects/Poseidon.h"
#include "colony/SimBuildingTable.h"
#include "colony/SimTerrain.h"
#include "scriptc/ScriptCompiler.h"
#include "ui/SliderWidget.h"
#include "windows/DepositWin.h"
#include "world/StageHolder.h"
#include "world/StageTables.h"

namespace {

using L = CSampleLettering;

// ---- colours ---------------------------------------------------------------

// The palette is a 6 x 6 x 6 cube (0..215) and a grey ramp (216..247).
// Indices 16..35 are cycled on the field and 255 is the key colour: the
// drawings keep off them.
constexpr uint8_t C(int r, int g, int b) { return static_cast<uint8_t>(r * 36 + g * 6 + b); }
constexpr uint8_t kBlack = 0;
constexpr uint8_t kWhite = C(5, 5, 5);
constexpr uint8_t kKey = 255;
constexpr uint8_t Grey(int level) { return static_cast<uint8_t>(216 + std::clamp(level, 0, 31)); }
// Entries the client writes its texts in, given colours of their own
// (Palette below): the drawings keep off them.
constexpr uint8_t kNpcLineColour = C(5, 2, 5);
constexpr uint8_t kTextShadow = C(3, 1, 0);
constexpr uint8_t kWhisperColour = Grey(6);
constexpr uint8_t kDamageColour = Grey(17);
constexpr uint8_t kMyLossColour = C(0, 3, 2);
constexpr uint8_t kMissColour = C(1, 4, 0);

struct Shade {
    uint8_t light, mid, dark;
};
constexpr Shade kGrass{C(2, 4, 1), C(1, 3, 1), C(1, 2, 0)};
constexpr Shade kStone{C(4, 4, 3), C(3, 3, 3), C(2, 2, 2)};
constexpr Shade kWater{C(1, 2, 5), C(0, 1, 4), C(0, 1, 3)};
// The ground's water is a pale cyan: the field's own texts (the cell
// display, the names over heads), a mid blue, read on it.
constexpr Shade kShallows{C(4, 5, 5), C(3, 5, 5), C(3, 4, 5)};
constexpr Shade kWall{C(4, 3, 2), C(3, 2, 1), C(2, 1, 0)};
constexpr Shade kPlain{C(4, 4, 4), C(3, 3, 2), C(2, 2, 1)};
// The in-game windows the client writes on: dark, so that its bright text
// colours read on them; captions in a light grey beside its values.
constexpr Shade kSheet{Grey(9), Grey(3), Grey(1)};
constexpr uint8_t kCaption = Grey(26);
constexpr uint8_t kHint = Grey(18);
// The facility pages are written in the colour of the NPC lines, which is
// dark (it has to read on the field): their panel is light.
constexpr Shade kPage{Grey(31), Grey(28), Grey(20)};
// The ranking's table is black: the client writes its rows with the text
// shadow, a near black that fills the holes of 0, 3, 8 and 9, so only a
// ground it vanishes on lets those digits be told apart; its letters, in
// the chat window's mid pink or the field's mid blue, read on black.
constexpr Shade kTable{Grey(10), kBlack, Grey(0)};

// A fixed pseudo-random sequence: the same world on every run.
using Rng = CSampleWorld::Rng;

// The palette, with the entries the client writes its texts in recoloured.
const PalRgb& Palette();

// ---- drawing ---------------------------------------------------------------

void FillRect(PixelMatrix& m, int x0, int y0, int x1, int y1, uint8_t c)
{
    for (int y = std::max(0, y0); y < std::min<int>(y1, static_cast<int>(m.height)); ++y)
        for (int x = std::max(0, x0); x < std::min<int>(x1, static_cast<int>(m.width)); ++x)
            m.At(static_cast<uint32_t>(x), static_cast<uint32_t>(y)) = c;
}

void FrameRect(PixelMatrix& m, int x0, int y0, int x1, int y1, uint8_t c, int t = 1)
{
    FillRect(m, x0, y0, x1, y0 + t, c);
    FillRect(m, x0, y1 - t, x1, y1, c);
    FillRect(m, x0, y0, x0 + t, y1, c);
    FillRect(m, x1 - t, y0, x1, y1, c);
}

// A box with a light top-left edge and a dark bottom-right edge.
void Panel(PixelMatrix& m, int x0, int y0, int x1, int y1, const Shade& s)
{
    FillRect(m, x0, y0, x1, y1, s.mid);
    FillRect(m, x0, y0, x1, y0 + 2, s.light);
    FillRect(m, x0, y0, x0 + 2, y1, s.light);
    FillRect(m, x0, y1 - 2, x1, y1, s.dark);
    FillRect(m, x1 - 2, y0, x1, y1, s.dark);
}

// A screen of w x h: a vertical ramp between two greys and a title.
PixelMatrix Screen(uint32_t w, uint32_t h, int from, int to, const std::string& title)
{
    PixelMatrix m(w, h, 0);
    for (uint32_t y = 0; y < h; ++y) {
        const int level = from + (to - from) * static_cast<int>(y) / static_cast<int>(h);
        const uint8_t c = Grey(level) == kWhisperColour ? Grey(level + 1) : Grey(level);
        for (uint32_t x = 0; x < w; ++x)
            m.At(x, y) = c;
    }
    L::Draw(m, 16, 12, title, kWhite, 2);
    L::Draw(m, static_cast<int>(w) - L::TextWidth("QUORVEL SAMPLE WORLD") - 8, static_cast<int>(h) - 14,
            "QUORVEL SAMPLE WORLD", Grey(20));
    return m;
}

// A form's field: the rectangle the client presses it by (its text written
// from the top left) and what it is lettered with.
struct FormFieldBox {
    int x0, y0, x1, y1;
    const char* label;
};

struct Area {
    int x0, y0, x1, y1;
    bool Overlaps(const Area& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

// A field's box is one line of text high, however far down its press
// rectangle reaches; its label stands above it.
constexpr int kFieldLineHeight = 18;
Area FieldBoxArea(const FormFieldBox& f)
{
    return {f.x0 - 3, f.y0 - 2, f.x1 + 3, std::min(f.y1, f.y0 + kFieldLineHeight) + 2};
}
Area FieldLabelArea(const FormFieldBox& f)
{
    return {f.x0, f.y0 - 11, f.x0 + L::TextWidth(f.label), f.y0 - 11 + L::kHeight};
}

// Labelled field boxes: each label above its own box, a dark box where the
// text goes. A label that another box would cover, or that would run into
// its own, is a mistake in the world.
void FieldBoxes(PixelMatrix& m, std::span<const FormFieldBox> fields)
{
    for (const FormFieldBox& f : fields)
        for (const FormFieldBox& g : fields)
            if (FieldLabelArea(f).Overlaps(FieldBoxArea(g)))
                throw std::invalid_argument(std::string("the label ") + f.label + " lies in the box of " + g.label);
    for (const FormFieldBox& f : fields) {
        const Area box = FieldBoxArea(f), label = FieldLabelArea(f);
        L::Draw(m, label.x0, label.y0, f.label, kWhite);
        FillRect(m, box.x0, box.y0, box.x1, box.y1, Grey(2));
        FrameRect(m, box.x0, box.y0, box.x1, box.y1, Grey(24));
    }
}

void Button(PixelMatrix& m, int x0, int y0, int x1, int y1, const std::string& label, const Shade& s)
{
    Panel(m, x0, y0, x1, y1, s);
    L::DrawCentred(m, (x0 + x1) / 2, (y0 + y1) / 2, label, kWhite);
}

// A picture of w x h that is just a lit button, for the highlight images.
PixelMatrix ButtonPicture(int w, int h, const std::string& label, const Shade& s)
{
    PixelMatrix m(static_cast<uint32_t>(w), static_cast<uint32_t>(h), 0);
    Button(m, 0, 0, w, h, label, s);
    FrameRect(m, 0, 0, w, h, kWhite);
    return m;
}

Bytes TilePicture(const std::string& name, const PixelMatrix& m)
{
    return CSpriteWriter::TileFile(name, {TileDef{0, CRleEncoder::Encode(m, kKey)}});
}

SpriteFrameDef FrameAt(const PixelMatrix& m, int hotX, int hotY)
{
    SpriteFrameDef f = CSpriteWriter::Frame(CRleEncoder::Encode(m, kKey));
    f.rects[1] = {};
    f.points = {RlePoint{hotX, hotY}, RlePoint{}, RlePoint{}, RlePoint{}};
    return f;
}

// A small icon set for an item: frame 0 in the inventory, frame 1 on the
// ground.
Bytes IconSet(const std::string& name, const std::string& label, const Shade& s)
{
    PixelMatrix m(24, 24, kKey);
    Panel(m, 2, 2, 22, 22, s);
    L::DrawCentred(m, 12, 12, label.substr(0, 3), kWhite);
    // The item's picture 0 is the frame pair {inventory icon, on the ground}.
    PixelMatrix ground(16, 10, kKey);
    Panel(ground, 0, 0, 16, 10, s);
    const std::vector<SpriteFrameDef> frames = {FrameAt(m, 12, 12), FrameAt(ground, 8, 5)};
    return CSpriteWriter::AnimSection(name, frames, {{"WALK_0", 1, {{0, 0, 0, ""}}}, {"STAND_0", 0, {{0, 0, 0, ""}}}});
}

// ---- ground and structures ---------------------------------------------------

enum class Ground { Grass, Stone, Water, Wall, Plain };

const Shade& ShadeOf(Ground g)
{
    switch (g) {
    case Ground::Grass: return kGrass;
    case Ground::Stone: return kStone;
    case Ground::Water: return kShallows;
    case Ground::Wall: return kWall;
    default: return kPlain;
    }
}

// A 64 x 31 diamond lit from the top left; variant 3 carries the label.
PixelMatrix Diamond(const Shade& s, int variant, const std::string& label)
{
    PixelMatrix m = CTileFileBuilder::DiamondPixels(s.mid);
    Rng rng{static_cast<uint32_t>(variant * 7919 + 17)};
    for (uint32_t y = 0; y < m.height; ++y)
        for (uint32_t x = 0; x < m.width; ++x) {
            if (m.At(x, y) == kKey)
                continue;
            const bool edgeTop = y == 0 || m.At(x, y - 1) == kKey;
            const bool edgeBottom = y + 1 == m.height || m.At(x, y + 1) == kKey;
            if (edgeTop)
                m.At(x, y) = s.light;
            else if (edgeBottom)
                m.At(x, y) = s.dark;
            else if (rng.Next() % 11 == 0)
                m.At(x, y) = (rng.Next() & 1) ? s.light : s.dark;
        }
    if (variant == 3 && !label.empty())
        L::DrawCentred(m, 32, 15, label.substr(0, 9), kWhite);
    return m;
}

Bytes GroundFile(const std::string& name, Ground kind)
{
    CTileFileBuilder b(name);
    for (int v = 0; v < 4; ++v)
        b.Tile(TileDef{0, CRleEncoder::Encode(Diamond(ShadeOf(kind), v, name), kKey)});
    return b.Build();
}

// The kind a stage-0 tile file is drawn as, from its name.
Ground KindOfTileFile(const std::string& name)
{
    auto has = [&name](const char* part) { return name.find(part) != std::string::npos; };
    if (has("water") || has("wtr") || has("lava") || has("oasis"))
        return Ground::Water;
    if (has("ground") || has("grnd") || has("grass") || has("green") || has("brush"))
        return Ground::Grass;
    if (has("stone") || has("asplat") || has("stair") || has("bridge") || has("manhall"))
        return Ground::Stone;
    if (has("wall") || has("cliff") || has("clif") || has("clf"))
        return Ground::Wall;
    return Ground::Plain;
}

// A structure's building set: one block piece per cell of its w x h
// footprint, the front piece lettered.
Bytes StructureSet(const std::string& name, const std::string& label, int w, int h, const Shade& s, int height)
{
    ItemSetDef def;
    def.name = name;
    const int pieceH = 31 + height;
    for (int piece = 0; piece < 2; ++piece) {
        PixelMatrix m(64, static_cast<uint32_t>(pieceH), kKey);
        const PixelMatrix top = CTileFileBuilder::DiamondPixels(s.light);
        for (uint32_t y = 0; y < top.height; ++y)
            for (uint32_t x = 0; x < top.width; ++x) {
                if (top.At(x, y) == kKey)
                    continue;
                // the walls under the top face
                for (int k = 1; k <= height; ++k)
                    if (y + static_cast<uint32_t>(k) < m.height)
                        m.At(x, y + static_cast<uint32_t>(k)) = x < 32 ? s.mid : s.dark;
            }
        for (uint32_t y = 0; y < top.height; ++y)
            for (uint32_t x = 0; x < top.width; ++x)
                if (top.At(x, y) != kKey)
                    m.At(x, y) = top.At(x, y);
        if (piece == 1)
            L::DrawCentred(m, 32, 15 + height / 2 + 8, label.substr(0, 9), kWhite);
        ItemImageDef im;
        im.hotSpot = {32, 15 + height};
        im.cx = 64;
        im.cy = pieceH;
        im.rle = CRleEncoder::Encode(m, kKey);
        def.images.push_back(std::move(im));
    }
    def.planeW = w;
    def.planeH = h;
    const size_t cells = static_cast<size_t>(w) * static_cast<size_t>(h);
    def.planes[0].assign(cells, 0);
    def.planes[0][cells - 1] = 1;  // the front cell carries the name
    def.planes[1].assign(cells, 1);
    def.planes[2].assign(cells, 0);
    def.point = {(w + h) * 32, (w + h) * 16 + height};
    def.cx = (w + h) * 64;
    def.cy = (w + h) * 32 + height;
    return CSpriteWriter::ItemSection(def);
}

// ---- the tables of stage 0 ------------------------------------------------

struct StructureKind {
    std::string name;
    int w, h, height;
    Shade shade;
};

StructureKind KindOfObjectFile(const std::string& name)
{
    auto starts = [&name](const char* p) { return name.rfind(p, 0) == 0; };
    if (starts("tree") || starts("wood"))
        return {name, 1, 1, 40, kGrass};
    if (starts("nboard") || starts("post") || starts("pst") || starts("arrow"))
        return {name, 1, 1, 24, kWall};
    if (starts("bld") || starts("tower") || starts("stntower") || starts("prison"))
        return {name, 3, 3, 48, kStone};
    if (starts("wall"))
        return {name, 4, 1, 32, kWall};
    if (starts("gate") || starts("ugate") || starts("ship"))
        return {name, 2, 2, 40, kWall};
    return {name, 2, 2, 24, kPlain};
}

// What a structure's picture is lettered with: what the town uses it for,
// else its file's name.
std::string StructureLabel(const std::string& file)
{
    static const std::pair<const char*, const char*> kLabels[] = {
        {"nboard1", "NOTICES"}, {"nboard2", "FREE"}, {"nboard3", "RANKING"}, {"post1", "BUGS"}, {"vending1", "POTIONS"}};
    for (const auto& [name, label] : kLabels)
        if (file == name)
            return label;
    return file;
}

// ---- whole pictures of the intro and forms -------------------------------------

PixelMatrix TitleScreen()
{
    PixelMatrix m = Screen(800, 600, 2, 10, "TITLE");
    L::DrawCentred(m, 400, 470, "A SYNTHETIC WORLD FOR TRYING THE CLIENT", Grey(28), 2);
    return m;
}

PixelMatrix TitleMenu()
{
    // Laid over the title at (40, 41): the four items' areas.
    PixelMatrix m(500, 260, kKey);
    const char* items[4] = {"LOG IN", "CHARACTERS", "CREDITS", "QUIT"};
    const int tops[4] = {0, 60, 114, 194};
    const int bottoms[4] = {59, 113, 175, 257};
    const int rights[4] = {330, 495, 251, 171};
    for (int i = 0; i < 4; ++i) {
        Panel(m, 0, tops[i], rights[i], bottoms[i], kStone);
        L::Draw(m, 12, (tops[i] + bottoms[i]) / 2 - 7, items[i], kWhite, 2);
    }
    return m;
}

PixelMatrix LoginScreen()
{
    PixelMatrix m = Screen(800, 600, 1, 8, "LOG IN");
    Panel(m, 480, 140, 740, 520, kStone);
    L::Draw(m, 500, 152, "ANY ID AND PASSWORD", kWhite);
    const FormFieldBox fields[] = {{519, 195, 649, 210, "ID"}, {519, 232, 646, 246, "PASSWORD"}};
    FieldBoxes(m, fields);
    Button(m, 519, 330, 627, 350, "NEW ID", kWall);
    Button(m, 467, 464, 514, 497, "OK", kGrass);
    Button(m, 670, 464, 715, 497, "QUIT", kWall);
    return m;
}

// The registration form: its nine fields at the rectangles the client
// presses them by, BIRTH and NUMBER lettered with the length the client
// checks them for.
PixelMatrix RegisterScreen()
{
    PixelMatrix m = Screen(800, 600, 1, 8, "NEW ID");
    Panel(m, 50, 110, 600, 480, kGrass);
    L::Draw(m, 75, 120, "EVERY FIELD IS REQUIRED", kWhite);
    const FormFieldBox fields[9] = {{78, 152, 236, 170, "ID"},
                                    {75, 200, 196, 217, "PASSWORD"},
                                    {221, 197, 341, 215, "AGAIN"},
                                    {75, 246, 207, 264, "NAME"},
                                    {290, 243, 380, 261, "BIRTH YYYYMMDD"},
                                    {77, 296, 305, 337, "NUMBER 900101-1234567"},
                                    {77, 343, 236, 361, "PHONE"},
                                    {79, 389, 561, 406, "ADDRESS"},
                                    {76, 443, 374, 461, "E-MAIL"}};
    FieldBoxes(m, fields);
    Button(m, 652, 148, 715, 189, "OK", kGrass);
    Button(m, 654, 331, 717, 374, "CANCEL", kWall);
    return m;
}

PixelMatrix CharacterScreen()
{
    PixelMatrix m = Screen(800, 600, 3, 9, "CHOOSE A CHARACTER");
    const int lefts[3] = {80, 322, 559};
    // The client writes each card's name and level from these points (its
    // letters 5 below them); the captions end just left of them.
    const int nameX[3] = {120, 360, 604}, nameY[3] = {534, 534, 533}, levelY[3] = {560, 559, 559};
    for (int i = 0; i < 3; ++i) {
        Panel(m, lefts[i], 125, lefts[i] + 160, 430, kStone);
        L::DrawCentred(m, lefts[i] + 80, 220, "SLOT " + std::to_string(i + 1), kWhite, 2);
        L::Draw(m, nameX[i] - 6 - L::TextWidth("NAME"), nameY[i] + 5, "NAME", Grey(28));
        L::Draw(m, nameX[i] - 6 - L::TextWidth("LEVEL"), levelY[i] + 5, "LEVEL", Grey(28));
    }
    // Under each card the button that plays its character: the screen's
    // press rectangles, where the pressed pictures ("ok1".."ok3") go.
    struct Rect {
        int x0, y0, x1, y1;
    };
    for (const Rect& r : {Rect{131, 432, 186, 463}, Rect{373, 433, 428, 466}, Rect{614, 432, 669, 464}})
        Button(m, r.x0, r.y0, r.x1, r.y1, "PLAY", kGrass);
    return m;
}

// The new character's panel, drawn over an empty slot's card: the name
// field where the typed name shows, NO at its lower left and YES at its
// lower right, where the chooser's press rectangles lie for every slot.
PixelMatrix NewCharacterPanel()
{
    PixelMatrix m(303, 198, kKey);
    Panel(m, 0, 0, 303, 198, kStone);
    // While YES or NO is held (and while the refusal of a name is up) the
    // client writes the card's "NEW Character Selected" over the panel from
    // (82, 22) to (218, 31): the title keeps below it.
    L::DrawCentred(m, 151, 64, "NEW CHARACTER", kWhite, 2);
    const FormFieldBox name[] = {{85, 123, 215, 137, "TYPE A NAME"}};
    FieldBoxes(m, name);
    Button(m, 5, 156, 53, 196, "NO", kWall);
    Button(m, 255, 156, 298, 196, "YES", kGrass);
    return m;
}

// A kind of character: its object file and type name, class group and
// class, the body colour and letter of its figure, and its name.
struct Kind {
    const char* file;
    const char* type;
    uint8_t group;
    uint32_t cls;
    uint8_t body;
    const char* letter;
    const char* name;
};
// The kinds a player may be, in the client's order (a card's kind; the
// chooser's figure id less one).
constexpr Kind kPlayableKinds[] = {
    {"eric.obr", "0", 0, 0, C(0, 1, 4), "E", "Eric"},        {"celinne.obr", "1", 1, 2, C(4, 0, 1), "C", "Celinne"},
    {"andrew.obr", "2", 2, 4, C(1, 3, 0), "A", "Andrew"},     {"julia.obr", "3", 0, 0, C(3, 1, 4), "J", "Julia"},
    {"ingeborg.obr", "4", 1, 2, C(4, 2, 3), "I", "Ingeborg"}, {"reinhardt.obr", "5", 2, 4, C(4, 3, 0), "R", "Reinhardt"},
};
// What the pictures of a kind are headed with: its class group's name. The
// card of a character shows its kind's portrait above its own name, and a
// new character is named before the chooser shows the kinds.
constexpr const char* kClassNames[] = {"WARRIOR", "ESPER", "MAGE"};
const char* ClassName(const Kind& k) { return kClassNames[k.group]; }

// A card's portrait of a kind.
PixelMatrix Portrait(const Kind& kind)
{
    PixelMatrix m(160, 300, kKey);
    Panel(m, 0, 0, 160, 300, kStone);
    PixelMatrix f = CSampleFigure::Figure(kind.body, kWhite, 5, 0, kind.letter);
    for (uint32_t y = 0; y < f.height * 4 && y + 40 < m.height; ++y)
        for (uint32_t x = 0; x < f.width * 4 && x + 32 < m.width; ++x) {
            const uint8_t c = f.At(x / 4, y / 4);
            if (c != kKey)
                m.At(x + 32, y + 40) = c;
        }
    L::DrawCentred(m, 80, 20, ClassName(kind), kWhite, 2);
    return m;
}

// The chooser's figure of a kind: 48 frames turning once around.
Bytes ChooserFigure(const Kind& kind)
{
    std::vector<SpriteFrameDef> frames;
    for (int i = 0; i < 48; ++i) {
        PixelMatrix f = CSampleFigure::Figure(kind.body, kWhite, (i / 6) % 8, (i / 3) % 3, kind.letter);
        PixelMatrix big(48, 100, kKey);
        for (uint32_t y = 0; y < 88; ++y)
            for (uint32_t x = 0; x < 48; ++x)
                big.At(x, y) = f.At(x / 2, y / 2);
        L::DrawCentred(big, 24, 94, ClassName(kind), kWhite);
        frames.push_back(CSpriteWriter::Frame(CRleEncoder::Encode(big, kKey), 0));
    }
    return CSpriteWriter::SlrFile(frames);
}

// The class chooser's banner: one frame a kind, in the figures' order,
// naming its class. The client slides a frame in from the right until its
// left edge stands at 930 less its width, so the name goes at the frame's
// left end.
Bytes ChooserBanner()
{
    std::vector<SpriteFrameDef> frames;
    for (const Kind& kind : kPlayableKinds) {
        PixelMatrix m(400, 40, kKey);
        Panel(m, 0, 0, 400, 40, kStone);
        L::Draw(m, 12, 10, ClassName(kind), kWhite, 3);
        frames.push_back(CSpriteWriter::Frame(CRleEncoder::Encode(m, kKey), 0));
    }
    return CSpriteWriter::SlrFile(frames);
}

// The chooser's colour buttons: frames 0 and 1 name the colours of the two
// rows, drawn at x 600 and reaching left (their anchor) so that they stay
// off the arrows' press rectangles from x 640; frames 2 and 3 the arrow
// that steps a colour back (plain, pressed) at x 660, 4 and 5 the one that
// steps it on at x 760, each 30 high, a row of them at y 514 and at 544.
Bytes ChooserButtons()
{
    std::vector<SpriteFrameDef> frames;
    for (const char* row : {"HAIR COLOUR", "2ND COLOUR"}) {
        constexpr int kW = 100, kReach = 60;
        PixelMatrix m(kW, 24, kKey);
        L::Draw(m, kW - 4 - L::TextWidth(row), 9, row, kWhite);
        SpriteFrameDef f = CSpriteWriter::Frame(CRleEncoder::Encode(m, kKey), 0);
        f.points[0] = RlePoint{kReach, 0};
        frames.push_back(f);
    }
    for (const bool back : {true, false}) {
        const int w = back ? 20 : 22;
        for (const bool pressed : {false, true}) {
            PixelMatrix m(static_cast<uint32_t>(w), 30, kKey);
            const Shade& s = pressed ? Shade{kGrass.dark, kGrass.light, kGrass.light} : kGrass;
            Panel(m, 0, 0, w, 30, s);
            // The arrow: a triangle pointing the way the colour steps.
            for (int r = 0; r < 7; ++r) {
                const int x = back ? w / 2 - 4 + r : w / 2 + 3 - r;
                FillRect(m, x, 15 - r, x + 1, 15 + r + 1, kWhite);
            }
            frames.push_back(CSpriteWriter::Frame(CRleEncoder::Encode(m, kKey), 0));
        }
    }
    return CSpriteWriter::SlrFile(frames);
}

// ---- fonts, tables, sounds ------------------------------------------------------

Bytes Bmp(const PixelMatrix& m, const PalRgb& pal)
{
    const uint32_t row = (m.width + 3) & ~3u;
    CByteWriter w;
    w.Bytes("BM", 2).U32(14 + 40 + 1024 + row * m.height).U32(0).U32(14 + 40 + 1024);
    w.U32(40).U32(m.width).U32(m.height).U16(1).U16(8).U32(0).U32(row * m.height).U32(2835).U32(2835).U32(256).U32(0);
    for (int i = 0; i < 256; ++i)
        w.U8(pal[static_cast<size_t>(i) * 3 + 2]).U8(pal[static_cast<size_t>(i) * 3 + 1]).U8(pal[static_cast<size_t>(i) * 3]).U8(0);
    for (uint32_t y = m.height; y-- > 0;) {
        for (uint32_t x = 0; x < m.width; ++x)
            w.U8(m.At(x, y));
        w.Zeros(row - m.width);
    }
    return w.Buffer();
}

Bytes Midi(uint8_t root)
{
    std::vector<uint8_t> notes;
    const int steps[8] = {0, 4, 7, 12, 7, 4, 0, -5};
    for (int bar = 0; bar < 4; ++bar)
        for (int s : steps)
            notes.push_back(static_cast<uint8_t>(root + s + (bar == 2 ? 5 : 0)));
    return MakeMidiFile(notes, 48);
}

Bytes Sound(uint32_t ms, double hz)
{
    return CWaveWriter().Format(1, 22050, 16).Data(CWaveWriter::Tone(22050, 1, 16, ms, hz, 0.3)).Build();
}

Bytes EffectSet(const std::string& name, const Shade& s)
{
    std::vector<SpriteFrameDef> frames, second;
    for (int i = 0; i < 4; ++i) {
        const int r = 6 + i * 4;
        PixelMatrix m(static_cast<uint32_t>(2 * r + 1), static_cast<uint32_t>(2 * r + 1), kKey);
        PixelMatrix lv = m;
        lv.levels.assign(lv.pixels.size(), 4);
        for (int y = -r; y <= r; ++y)
            for (int x = -r; x <= r; ++x) {
                const int d = x * x + y * y;
                if (d <= r * r && d >= (r - 3) * (r - 3)) {
                    m.At(static_cast<uint32_t>(x + r), static_cast<uint32_t>(y + r)) = (i & 1) ? s.light : s.mid;
                    lv.At(static_cast<uint32_t>(x + r), static_cast<uint32_t>(y + r)) = s.light;
                }
            }
        frames.push_back(FrameAt(m, r, r));
        second.push_back(FrameAt(lv, r, r));
    }
    return CSpriteWriter::EffectFile(name, frames, second, {{"PLAY", 0, {{0, 0, 0, ""}, {1, 0, 0, ""}, {2, 0, 0, ""}, {3, 0, 0, ""}}}});
}

// The tide slime's wave: a drop of water that falls onto the one it is
// called on, then splashes at its feet. The game draws each step 80 pixels
// up and strikes with each part of step 11, so that step is the splash's one.
Bytes PoseidonSet(const Shade& s)
{
    constexpr int kFall = CPoseidon::kStrikeStep, kHigh = 120, kSplashSteps = 4;
    // An oval, filled or a rim `thick` wide, lit on its upper half.
    auto oval = [&s](int rx, int ry, int thick) {
        PixelMatrix m(static_cast<uint32_t>(2 * rx + 1), static_cast<uint32_t>(2 * ry + 1), kKey);
        auto inside = [](int x, int y, int ax, int ay) {
            return x * x * ay * ay + y * y * ax * ax <= ax * ax * ay * ay;
        };
        for (int y = -ry; y <= ry; ++y)
            for (int x = -rx; x <= rx; ++x)
                if (inside(x, y, rx, ry) && (thick == 0 || !inside(x, y, rx - thick, ry - thick)))
                    m.At(static_cast<uint32_t>(x + rx), static_cast<uint32_t>(y + ry)) = y < 0 ? s.light : s.mid;
        return m;
    };
    PixelMatrix drop = oval(7, 10, 0);
    FillRect(drop, 4, 4, 7, 8, kWhite);
    const std::vector<SpriteFrameDef> frames = {FrameAt(drop, 7, 20), FrameAt(oval(20, 7, 3), 20, 7),
                                                FrameAt(oval(30, 11, 3), 30, 11)};
    std::vector<SprEntryDef> steps;
    for (int k = 0; k < kFall; ++k)
        steps.push_back({"FALL" + std::to_string(k), {{0, 0, -CPoseidon::kLift - kHigh + kHigh * k / kFall}}});
    for (int k = 0; k < kSplashSteps; ++k)
        steps.push_back({"SPLASH" + std::to_string(k), {{k < 2 ? 1u : 2u, 0, -CPoseidon::kLift}}});
    return CSpriteWriter::SprFile("poseidon", 1, frames, {steps});
}

// A label is never clipped: one wider than its picture's inside, or taller
// than the picture, is a mistake in the world.
void RequireFit(const std::string& label, int width, int height, int w, int h)
{
    if (width > w - 2 || height > h)
        throw std::invalid_argument("the label " + label + " does not fit its " + std::to_string(w) + " x " +
                                    std::to_string(h) + " picture");
}

// The edge and lettering of a disabled button: a grey a quarter of the way
// from its face to white, so that the word still shows but stands back.
uint8_t GreyedInk(uint8_t face)
{
    const int v = Palette()[size_t{face} * 3 + 1];
    const int level = (v + (255 - v) / 4) / 8;
    const uint8_t ink = Grey(level);
    return ink == kWhisperColour || ink == kDamageColour ? Grey(level + 1) : ink;
}

// An in-game window or control picture: frames lettered with what it is,
// frame i a shade darker. A button's four looks are normal, lit, pressed
// and disabled: the disabled look has the normal face with its edge and
// lettering greyed out.
Bytes WidgetFile(int frames, int w, int h, const std::string& label, const Shade& s)
{
    RequireFit(label, L::TextWidth(label), L::kHeight, w, h);
    std::vector<SpriteFrameDef> defs;
    const bool looks = frames == 4;
    const uint8_t shades[4] = {s.mid, s.light, s.dark, looks ? s.mid : Grey(12)};
    for (int i = 0; i < frames; ++i) {
        const uint8_t ink = looks && i == 3 ? GreyedInk(s.mid) : kWhite;
        PixelMatrix m(static_cast<uint32_t>(w), static_cast<uint32_t>(h), shades[i % 4]);
        FrameRect(m, 0, 0, w, h, ink);
        L::DrawCentred(m, w / 2, std::min(h / 2, 12), label, ink);
        defs.push_back(CSpriteWriter::Frame(CRleEncoder::Encode(m)));
    }
    return CSpriteWriter::SlrFile(defs);
}

// The edge of a control under the pointer.
constexpr uint8_t kLitEdge = C(5, 5, 1);

// A row of items in one picture, each lettered with what it opens: a tab
// bar (frame i is tab i, frame count + i the same tab under the pointer
// unless the bar has no lit look, the frames after those are spare) or the
// game menu (frame i is item i). A tab taller than wide is lettered
// downwards.
Bytes ItemRowFile(int frames, int w, int h, const std::vector<std::string>& labels, const Shade& s, bool lit = true)
{
    const int count = static_cast<int>(labels.size());
    const bool column = h > w;
    for (const std::string& label : labels)
        RequireFit(label, column ? L::kWidth : L::TextWidth(label), column ? L::ColumnHeight(label) : L::kHeight, w, h);
    std::vector<SpriteFrameDef> defs;
    const int named = lit ? 2 * count : count;
    for (int i = 0; i < frames; ++i) {
        const bool under = i >= count && i < named;
        PixelMatrix m(static_cast<uint32_t>(w), static_cast<uint32_t>(h), s.mid);
        FrameRect(m, 0, 0, w, h, under ? kLitEdge : kWhite, under ? 2 : 1);
        const std::string& label = i < named ? labels[static_cast<size_t>(i % count)] : std::string();
        if (column)
            L::DrawColumn(m, w / 2, h / 2, label, kWhite);
        else
            L::DrawCentred(m, w / 2, h / 2, label, kWhite);
        defs.push_back(CSpriteWriter::Frame(CRleEncoder::Encode(m)));
    }
    return CSpriteWriter::SlrFile(defs);
}

// ---- the windows the client writes its values on -------------------------------

// A window's picture: a sheet of its shade in a white frame, its title at
// the top.
PixelMatrix Sheet(int w, int h, const std::string& title, const Shade& s = kSheet, uint8_t ink = kWhite)
{
    PixelMatrix m(static_cast<uint32_t>(w), static_cast<uint32_t>(h), s.mid);
    FrameRect(m, 0, 0, w, h, kWhite);
    L::DrawCentred(m, w / 2, 12, title, ink);
    return m;
}

Bytes PictureFile(const PixelMatrix& m, uint8_t key = 0)
{
    return CSpriteWriter::SlrFile({CSpriteWriter::Frame(key ? CRleEncoder::Encode(m, key) : CRleEncoder::Encode(m))});
}

// A caption on the line of a value that the client centres on y (its
// letters stand from y - 2 to y + 4).
void CaptionBeside(PixelMatrix& m, int x, int valueY, const std::string& text)
{
    L::Draw(m, x, valueY - 2, text, kCaption);
}

// Where the client writes into a window: a darker box with a light edge.
void InputBox(PixelMatrix& m, int x0, int y0, int x1, int y1)
{
    FillRect(m, x0, y0, x1, y1, Grey(0));
    FrameRect(m, x0, y0, x1, y1, Grey(20));
}

// The status sheet (Ctrl+S): the client centres each value on x 174.
PixelMatrix StatusWindow()
{
    PixelMatrix m = Sheet(272, 600, "STATUS");
    const std::pair<int, const char*> rows[] = {
        {27, "NAME"},         {48, "AGE (MONTH)"},     {98, "LEVEL"},         {119, "HONOUR"},
        {154, "HP / MAX"},    {175, "MP / MAX"},       {196, "EXP / NEXT POINT"}, {227, "STRENGTH"},
        {248, "AGILITY"},     {269, "WISDOM"},         {290, "CONSTITUTION"}, {311, "COURAGE"},
        {342, "POINTS TO SPEND"}, {377, "ATTACK"},     {399, "DEFENCE"},      {435, "SPEED"},
        {454, "DEATH MATCH"}, {523, "MONEY (JUNO)"},
    };
    for (const auto& [y, caption] : rows)
        CaptionBeside(m, 14, y, caption);
    return m;
}

// The parameter panel's five + buttons, kPlusW x kPlusH at x 192 from
// y 107, 60 apart, add to strength, agility, constitution, courage and
// wisdom. Their pictures are an edge alone (plain, lit, pressed, disabled):
// the panel's picture under each names what it adds.
constexpr int kPlusX = 192, kPlusY = 107, kPlusPitch = 60, kPlusW = 36, kPlusH = 24;

Bytes PlusButtonFile()
{
    std::vector<SpriteFrameDef> defs;
    const uint8_t edges[4] = {kWhite, kLitEdge, Grey(12), Grey(8)};
    for (int i = 0; i < 4; ++i) {
        PixelMatrix m(kPlusW, kPlusH, kKey);
        FrameRect(m, 0, 0, kPlusW, kPlusH, edges[i], i == 1 || i == 2 ? 2 : 1);
        defs.push_back(CSpriteWriter::Frame(CRleEncoder::Encode(m, kKey)));
    }
    return CSpriteWriter::SlrFile(defs);
}

// The parameter panel: the rows the client writes, centred 28 below each
// + button's top at x 90 (strength at 92), show strength, agility, wisdom,
// constitution and courage, each named; the + buttons' faces name what
// they add. The points left are centred on (215, 412). About (130, 60) the
// client writes the name of the colony's facility whose pick opened the
// panel, and nothing when Ctrl+Tab opened it: that place has no caption.
// What the buttons added is applied when Ctrl+Tab closes the panel, and
// dropped when it closes another way.
PixelMatrix ParameterPanel()
{
    PixelMatrix m = Sheet(272, 600, "PARAMETERS");
    L::DrawCentred(m, 136, 86, "EACH + SPENDS A FREE POINT", kHint);
    const char* shows[5] = {"STRENGTH", "AGILITY", "WISDOM", "CONSTITUTION", "COURAGE"};
    const char* adds[5] = {"+STR", "+AGI", "+CON", "+COU", "+WIS"};
    for (int i = 0; i < 5; ++i) {
        const int top = kPlusY + kPlusPitch * i;
        L::DrawCentred(m, i == 0 ? 92 : 90, top + 14, shows[i], kCaption);
        RequireFit(adds[i], L::TextWidth(adds[i]), L::kHeight, kPlusW, kPlusH);
        FillRect(m, kPlusX, top, kPlusX + kPlusW, top + kPlusH, kStone.dark);
        L::DrawCentred(m, kPlusX + kPlusW / 2, top + kPlusH / 2, adds[i], kWhite);
    }
    L::DrawCentred(m, 215, 398, "POINTS LEFT", kCaption);
    L::DrawCentred(m, 136, 450, "CTRL+TAB: CLOSE AND SPEND THEM", kHint);
    L::DrawCentred(m, 136, 462, "CLOSED ANOTHER WAY: NONE SPENT", kHint);
    return m;
}

// The headquarters panel: the client centres its figures on x 200, writes
// the tax rate from (190, 175) and, about (130, 60), the name of the
// facility picked last on the colony, if any (the headquarters when a
// click on them opened the panel); BUILD and DESTROY stand at y 540.
PixelMatrix HeadquartersPanel()
{
    PixelMatrix m = Sheet(272, 600, "HEADQUARTERS");
    L::DrawCentred(m, 130, 44, "SELECTED FACILITY", kHint);
    const std::pair<int, const char*> rows[] = {
        {110, "HQ VALUE"}, {147, "COLONY VALUE"}, {218, "INCOME"}, {255, "MONEY +/-"}, {290, "MONEY"},
        {342, "WOOD"},     {399, "STONE"},        {455, "IRON"},   {510, "CRYSTAL"},
    };
    for (const auto& [y, caption] : rows)
        CaptionBeside(m, 14, y, caption);
    L::Draw(m, 14, 180, "TAX RATE (0-80)", kCaption);
    InputBox(m, 180, 175, 231, 191);
    L::DrawCentred(m, 136, 575, "BUILD, THEN CLICK A FREE PLACE", kHint);
    return m;
}

// The money transfer: the name box at (152, 53) and the amount box at
// (151, 105), 115 wide, the client's text 5 below their tops; < at
// (125, 104) and > at (271, 104); the share slider at (153, 141).
PixelMatrix TransferWindow()
{
    PixelMatrix m = Sheet(330, 230, "TRANSFER MONEY");
    L::Draw(m, 16, 58, "TO (A NAME)", kCaption);
    InputBox(m, 149, 52, 270, 74);
    L::Draw(m, 16, 110, "AMOUNT", kCaption);
    InputBox(m, 150, 104, 268, 128);
    L::DrawCentred(m, 137, 134, "-1000", kCaption);
    L::DrawCentred(m, 283, 134, "+1000", kCaption);
    L::Draw(m, 16, 144, "SHARE OF MONEY", kCaption);
    L::DrawCentred(m, 165, 166, "< TAKES 1000 OFF WHILE OVER 1000", kHint);
    L::DrawCentred(m, 165, 177, "> ADDS 1000 WHILE IT STAYS UNDER YOUR MONEY", kHint);
    return m;
}

// The share slider's groove is its track and no more, so that a press
// anywhere on it moves the knob there: its ends are no share and the whole
// share, the mark between them half of it.
Bytes SliderGroove()
{
    using W = CDepositWin;
    PixelMatrix m(W::kTrackRight + 1 + W::kTrackLeft, W::kTrackBottom + 1 + W::kTrackTop, kKey);
    InputBox(m, W::kTrackLeft, W::kTrackTop, W::kTrackRight + 1, W::kTrackBottom + 1);
    const int half = (W::kTrackLeft + W::kTrackRight) / 2;
    FillRect(m, half, W::kTrackTop + 2, half + 1, W::kTrackBottom - 1, Grey(14));
    return PictureFile(m, kKey);
}

// A knob's four looks: plain, lit, pressed, disabled. The client centres
// its picture, 2 x kKnobHalf square, on the value's point of the track: a
// face narrower than that stands in its middle.
Bytes SliderKnob(int faceW)
{
    constexpr int kSide = 2 * CSliderWidget::kKnobHalf;
    const int x0 = CSliderWidget::kKnobHalf - faceW / 2;
    std::vector<SpriteFrameDef> defs;
    for (const Shade& s : {kStone, Shade{kWhite, kStone.light, kStone.mid}, Shade{kStone.dark, kStone.mid, kStone.light},
                           Shade{Grey(12), Grey(10), Grey(8)}}) {
        PixelMatrix m(kSide, kSide, kKey);
        Panel(m, x0, 0, x0 + faceW, kSide, s);
        if (faceW > 8)
            FillRect(m, kSide / 2 - 1, 4, kSide / 2 + 1, kSide - 4, s.dark);
        defs.push_back(CSpriteWriter::Frame(CRleEncoder::Encode(m, kKey)));
    }
    return CSpriteWriter::SlrFile(defs);
}

// The option page's sliders, 224 x 72: the client's track runs from
// (3, 53) to (218, 70) and centres the knob on the value's point of it, so
// at 0 a knob wider than 5 would reach the slider's left edge.
constexpr int kSliderW = 224, kSliderH = 72, kTrackLeft = 3, kTrackRight = 218, kTrackMiddle = (53 + 70) / 2;
constexpr int kSlimKnob = 5;
static_assert(kTrackLeft - kSlimKnob / 2 > 0 && kTrackRight + kSlimKnob / 2 < kSliderW - 1 &&
                  kTrackMiddle - CSliderWidget::kKnobHalf > 0 && kTrackMiddle + CSliderWidget::kKnobHalf < kSliderH,
              "the knob stays inside the slider's edge at both ends of the track");

PixelMatrix SliderPanel(const std::string& title)
{
    PixelMatrix m = Sheet(kSliderW, kSliderH, title);
    InputBox(m, kTrackLeft, kTrackMiddle - 3, kTrackRight + 1, kTrackMiddle + 4);
    for (int x : {kTrackLeft, (kTrackLeft + kTrackRight) / 2, kTrackRight})
        FillRect(m, x, kTrackMiddle - 8, x + 1, kTrackMiddle - 4, Grey(20));
    return m;
}

// A check box's button is as tall as the box's picture, which the client
// draws just left of the button, centred on its height: the box in a
// piece of the button's sheet, open on the right where the button's own
// edge goes on. Frame 0 is the empty box, frame 1 the ticked one.
constexpr int kCheckSide = 24;

Bytes CheckMarkFile()
{
    std::vector<SpriteFrameDef> defs;
    for (const bool ticked : {false, true}) {
        PixelMatrix m(kCheckSide, kCheckSide, kSheet.mid);
        FillRect(m, 0, 0, kCheckSide, 1, kWhite);
        FillRect(m, 0, kCheckSide - 1, kCheckSide, kCheckSide, kWhite);
        FillRect(m, 0, 0, 1, kCheckSide, kWhite);
        InputBox(m, 6, 6, kCheckSide - 6, kCheckSide - 6);
        if (ticked) {
            // A tick: down from (8, 11) to (10, 13), then up to (15, 8).
            for (int x = 8; x <= 15; ++x) {
                const int y = x <= 10 ? x + 3 : 23 - x;
                FillRect(m, x, y, x + 1, y + 2, kWhite);
            }
        }
        defs.push_back(CSpriteWriter::Frame(CRleEncoder::Encode(m)));
    }
    return CSpriteWriter::SlrFile(defs);
}

// The inventory: the eight equipment boxes (their frames are drawn over
// the window, hollow) named by what fits them here, and the item grid of
// 3 x 2 cells of 73 x 52 from (18, 445).
PixelMatrix InventoryWindow()
{
    PixelMatrix m = Sheet(272, 600, "INVENTORY");
    struct Box {
        int x, y, h;
        const char* fits;
    };
    const Box boxes[8] = {{100, 20, 60, "HELMET"}, {20, 60, 60, ""},          {180, 70, 60, ""},
                          {100, 90, 70, "MAIL COAT"}, {20, 165, 60, "WEAPON"}, {180, 165, 60, "SHIELD"},
                          {100, 235, 60, ""},          {100, 315, 60, ""}};
    for (const Box& b : boxes) {
        const bool used = b.fits[0] != '\0';
        L::DrawCentred(m, b.x + 30, b.y + b.h - 9, used ? b.fits : "UNUSED", used ? kCaption : kHint);
    }
    L::DrawCentred(m, 136, 432, "CARRIED: DRAG ONTO A BOX TO WEAR", kCaption);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            FrameRect(m, 18 + 73 * c, 445 + 52 * r, 18 + 73 * (c + 1), 445 + 52 * (r + 1), Grey(8));
    return m;
}

// An equipment box: a frame with nothing inside, so that the window's
// name of the box shows through.
Bytes EquipmentBox(int w, int h)
{
    PixelMatrix m(static_cast<uint32_t>(w), static_cast<uint32_t>(h), kKey);
    FrameRect(m, 0, 0, w, h, kWhite);
    FrameRect(m, 1, 1, w - 1, h - 1, Grey(10));
    return PictureFile(m, kKey);
}

// The chat window at (0, 448): the client writes its lines from (25, 21)
// and the typed line at (25, 110); its gauges stand on the right, on a
// light ground that their colours read on, from x 602 in rows 30 apart
// from y 31, the free points written under the last. (The level's gauge
// lies under the top strip and the item cell.)
PixelMatrix ChatWindow()
{
    PixelMatrix m = Sheet(800, 152, "");
    InputBox(m, 20, 108, 588, 128);
    Panel(m, 596, 0, 800, 152, kPage);
    const struct {
        int x, y;
        const char* name;
    } gauges[] = {{602, 22, "HP"},       {602, 52, "MP"},           {602, 82, "EXP"},
                  {602, 112, "MONTH"}, {722, 22, "ATTACK"},   {722, 52, "DEFENCE"},      {722, 82, "NEXT POINT"},
                  {722, 112, "FREE POINTS"}};
    for (const auto& g : gauges)
        L::Draw(m, g.x, g.y, g.name, Grey(4));
    return m;
}

// The ranking: the client writes each row from x 10, the level ending at
// x 100, the name from x 196 and the fame ending at x 388, rows from y 100.
PixelMatrix RankingWindow()
{
    PixelMatrix m = Sheet(460, 340, "RANKING");
    // The client writes its rows (from (10, 100), 25 pixels apart) in the
    // colour its text was left in: the chat window's free points' (a mid
    // pink) or the field's (a mid blue), both over the text shadow.
    Panel(m, 4, 94, 456, 252, kTable);
    L::Draw(m, 100 - L::TextWidth("LEVEL"), 82, "LEVEL", kCaption);
    L::Draw(m, 196, 82, "NAME", kCaption);
    L::Draw(m, 388 - L::TextWidth("FAME"), 82, "FAME", kCaption);
    return m;
}

// The ranking's search: the name or rank is typed into the box where the
// client takes the input (121, 69)..(252, 91), then RANK or NAME left of it
// looks it up.
PixelMatrix RankFindWindow()
{
    PixelMatrix m = Sheet(288, 120, "FIND");
    L::Draw(m, 121, 52, "NAME OR RANK", kCaption);
    InputBox(m, 121, 69, 252, 91);
    return m;
}

// The board's search: the text is typed into the window's input rectangle
// (25, 25)..(225, 75), which a click gives the keys to, the client writing
// it from (30, 30); DATE, TITLE and ID stand across the rectangle's foot
// at y 65, SEARCH at (26, 103).
PixelMatrix SearchWindow()
{
    PixelMatrix m = Sheet(240, 140, "FIND A POST");
    InputBox(m, 25, 25, 226, 76);
    L::Draw(m, 30, 52, "CLICK HERE, THEN TYPE", kHint);
    L::Draw(m, 92, 112, "BY DATE, TITLE OR ID", kHint);
    return m;
}

// The account forms draw a star for each byte typed into a field from the
// field's place in the window; a click into its box gives it the keys.
// Each box is named on its left, the personal number's two halves stand
// either side of a "-" (a field named "" is the second half), and the
// forms' OK and CANCEL stand at y 220 and 191.
struct FormField {
    int x, y, w, h;
    const char* name;
    const char* hint;
};

PixelMatrix FormWindow(int h, const std::string& title, std::initializer_list<FormField> fields, const char* note)
{
    constexpr int kW = 334, kLabelX = 14;
    PixelMatrix m = Sheet(kW, h, title);
    L::DrawCentred(m, kW / 2, 30, "CLICK A BOX TO TYPE INTO IT", kHint);
    const FormField* previous = nullptr;
    for (const FormField& f : fields) {
        InputBox(m, f.x, f.y, f.x + f.w, f.y + f.h);
        const int middle = f.y + f.h / 2;
        if (previous && f.name[0] == '\0')
            L::DrawCentred(m, (previous->x + previous->w + f.x) / 2, middle, "-", kCaption);
        else
            L::Draw(m, kLabelX, middle - L::kHeight / 2, f.name, kCaption);
        if (f.hint) {
            RequireFit(f.hint, L::TextWidth(f.hint), L::kHeight, kW - f.x, L::kHeight);
            L::Draw(m, f.x, f.y + f.h + 4, f.hint, kHint);
        }
        previous = &f;
    }
    if (note)
        L::DrawCentred(m, kW / 2, h - 60, note, kHint);
    return m;
}

PixelMatrix PasswordChangeWindow()
{
    return FormWindow(250, "CHANGE PASSWORD",
                      {{164, 49, 91, 21, "ACCOUNT ID", "THE ID YOU LOGGED IN WITH"},
                       {164, 88, 61, 21, "PERSONAL NUMBER", "6 DIGITS - 7 DIGITS"},
                       {238, 88, 59, 20, "", nullptr},
                       {164, 132, 92, 20, "NEW PASSWORD", nullptr},
                       {164, 177, 92, 21, "NEW PASSWORD AGAIN", nullptr}},
                      nullptr);
}

PixelMatrix DeletionWindow()
{
    return FormWindow(230, "DELETE CHARACTER",
                      {{164, 61, 113, 21, "ACCOUNT ID", "THE ID YOU LOGGED IN WITH"},
                       {164, 118, 62, 21, "PERSONAL NUMBER", "6 DIGITS - 7 DIGITS"},
                       {237, 117, 61, 22, "", nullptr}},
                      "THE CHARACTER PLAYED IS DELETED");
}

// The deletion's confirmation, its OK and CANCEL at y 191.
PixelMatrix ConfirmWindow()
{
    PixelMatrix m = Sheet(334, 230, "CONFIRM");
    L::DrawCentred(m, 167, 80, "OK ASKS ONCE MORE, ON THE DESKTOP:", kHint);
    L::DrawCentred(m, 167, 95, "ITS YES DELETES THE CHARACTER PLAYED", kHint);
    return m;
}

// The market: the client puts its column buttons at x 52, 174, 274 and 343
// from y 42 (kMarketColumns), its rows in the list at (16, 93), 410 x 243,
// its scroll bar right of them (16-pixel arrows at (430, 96) and (430, 322),
// the track between) and its buttons at y 381: wide enough for the arrows.
constexpr int kMarketW = 456, kMarketH = 420;

PixelMatrix MarketWindow()
{
    PixelMatrix m = Sheet(kMarketW, kMarketH, "MARKET");
    InputBox(m, 16, 93, 426, 336);
    FillRect(m, 430, 96, 446, 338, Grey(1));
    return m;
}

// The column buttons, each as wide as the room before the next (the last,
// before the scroll bar); the client writes the name from x 27, the price
// ending at x 225, the level ending at x 309, the effect from x 333.
struct MarketColumn {
    const char* name;
    int w;
    const char* label;
};
constexpr MarketColumn kMarketColumns[] = {
    {"ItemBtn.slr", 100, "ITEM"}, {"PriceBtn.slr", 80, "PRICE"}, {"LevBtn.slr", 60, "LEVEL"},
    {"EffBtn.slr", 80, "EFFECT"}};

// The game menu's question: YES and NO in its top band, where the window
// takes the mouse; frames 1 and 2 light the one under the cursor, 3 and 4
// show it pressed.
Bytes AreYouSureFile()
{
    std::vector<SpriteFrameDef> defs;
    for (int frame = 0; frame < 5; ++frame) {
        PixelMatrix m(340, 120, kStone.mid);
        FrameRect(m, 0, 0, 340, 120, kWhite);
        L::DrawCentred(m, 110, 16, "ARE YOU SURE", kWhite);
        // 0 as drawn, 1 lit, 2 pressed.
        auto look = [](const Shade& s, int state) {
            return state == 0 ? s : state == 1 ? Shade{s.light, s.light, s.dark} : Shade{s.dark, s.dark, s.light};
        };
        Button(m, 221, 2, 259, 30, "YES", look(kGrass, frame == 1 ? 1 : frame == 3 ? 2 : 0));
        Button(m, 261, 2, 299, 30, "NO", look(kWall, frame == 2 ? 1 : frame == 4 ? 2 : 0));
        defs.push_back(CSpriteWriter::Frame(CRleEncoder::Encode(m)));
    }
    return CSpriteWriter::SlrFile(defs);
}

// The tech cubes: five colours of eight frames, each a square of its colour.
Bytes TechCubeFile()
{
    std::vector<SpriteFrameDef> defs;
    const uint8_t colours[5] = {kWhite, C(0, 0, 5), C(5, 0, 0), C(5, 5, 0), C(0, 5, 0)};
    for (int c = 0; c < 5; ++c)
        for (int f = 0; f < 8; ++f) {
            PixelMatrix m(40, 40, kKey);
            FillRect(m, 4 + f / 2, 4 + f / 2, 36 - f / 2, 36 - f / 2, colours[c]);
            defs.push_back(CSpriteWriter::Frame(CRleEncoder::Encode(m, kKey)));
        }
    return CSpriteWriter::SlrFile(defs);
}

// The pointer: an arrow whose tip is the point it stands for. Frame 1 is
// the plain pointer; frame 5, which the game shows while an ability is armed
// (and from the class chooser until PLAY), is a pink arrow with a ring, a
// target's mark, at its foot.
Bytes CursorFile(const std::string& name)
{
    constexpr int kArmed = CSampleWorld::kArmedCursorFrame;
    std::vector<TileDef> tiles;
    for (int i = 0; i < 8; ++i) {
        PixelMatrix m(20, 20, kKey);
        auto put = [&m](int x, int y, uint8_t c) { m.At(static_cast<uint32_t>(x), static_cast<uint32_t>(y)) = c; };
        const uint8_t fill = i == 0 ? kWhite : i == kArmed ? CSampleWorld::kArmedCursor : C(5, 5 - i % 3, 1);
        for (int y = 0; y < 14; ++y)
            for (int x = 0; x <= y / 2 + y / 4 && x < 10; ++x)
                put(x, y, (x == 0 || x == y / 2 + y / 4 || y == 13) ? kBlack : fill);
        // The ring: radius 4 to 5 around (13.5, 13.5), edged in black.
        for (int y = 8; y < 20 && i == kArmed; ++y)
            for (int x = 8; x < 20; ++x) {
                const int d = (2 * x - 27) * (2 * x - 27) + (2 * y - 27) * (2 * y - 27);
                if (d >= 64 && d <= 100)
                    put(x, y, CSampleWorld::kArmedCursor);
                else if (d >= 36 && d <= 140)
                    put(x, y, kBlack);
            }
        tiles.push_back(TileDef{0, CRleEncoder::Encode(m, kKey)});
    }
    return CSpriteWriter::TileFile(name, tiles);
}

// Palette entries the client writes text in, given colours that read where
// it writes: its NPCs' lines go straight onto the field without a shadow,
// across grass and stone alike: a near black, with a hint of the cube's
// purple, stands out from both (the cube's pink reads on neither, and no
// light colour on the stone's grey); its text shadow goes under bright
// letters, which blur over the cube's brown; a whisper's answer goes on the
// dark chat window, where its grey would not read (the same entry rings a
// battle's range). The damage numbers and the misses go up over a battle's
// shaded ground, dark or mid green: another creature's loss is a light
// yellow, my own loss a light orange, and the miss, which is also the
// colour of the windows' values and the tooltips, a pale lime. Each keeps
// the colour the blend table mixes to in its place (a cube colour near its
// old one; the table never mixes to a grey).
struct Recolour {
    uint8_t entry;
    uint8_t rgb[3];
    uint8_t standIn;
};
constexpr Recolour kRecoloured[] = {
    {kNpcLineColour, {20, 0, 32}, C(4, 2, 5)},
    {kTextShadow, {28, 8, 0}, C(3, 1, 1)},
    {kWhisperColour, {136, 200, 255}, kWhisperColour},
    {kDamageColour, {255, 240, 96}, kDamageColour},
    {kMyLossColour, {255, 208, 176}, C(0, 3, 3)},
    {kMissColour, {200, 255, 120}, C(1, 4, 1)},
};

const PalRgb& Palette()
{
    static const PalRgb pal = [] {
        PalRgb p = TestPalette();
        for (const Recolour& r : kRecoloured)
            for (size_t k = 0; k < 3; ++k)
                p[size_t{r.entry} * 3 + k] = r.rgb[k];
        return p;
    }();
    return pal;
}

// The 1stage.map: grass with stone roads, a pond, a walled square around
// the start cell, the town's structures and its named boards (the notice,
// free and bug boards open the bulletin board, the ranking board the
// ranking) and the potion machine, and the ways on to the other stages
// (CSampleStages).
Bytes StageZeroMap(const std::vector<std::string>& tiles)
{
    // Large enough for the exits east and south of the town.
    constexpr int kW = 328;
    constexpr int kH = 384;
    CMapFileBuilder m(kW, kH);
    auto slotOf = [&tiles](const std::string& name) {
        return static_cast<uint8_t>(std::find(tiles.begin(), tiles.end(), name) - tiles.begin());
    };
    for (size_t i = 0; i < tiles.size(); ++i)
        m.TileName(static_cast<int>(i), tiles[i]);
    const uint8_t grass = slotOf("ground1");
    const uint8_t stone = slotOf("stone1");
    const uint8_t water = slotOf("water");
    const uint8_t wall = slotOf("wall_shadow");
    Rng rng{2026};
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            uint8_t set = grass;
            uint8_t flags = 1;
            const int dx = x - 175, dy = y - 298;
            if (std::abs(dx) <= 1 || std::abs(dy) <= 1)
                set = stone;  // the crossing roads through the start cell
            if ((x - 160) * (x - 160) + (y - 280) * (y - 280) < 36) {
                set = water;
                flags = 1 | 2;
            }
            if ((std::abs(dx) == 14 && std::abs(dy) <= 14) || (std::abs(dy) == 14 && std::abs(dx) <= 14)) {
                if (std::abs(dx) > 1 && std::abs(dy) > 1) {
                    set = wall;
                    flags = 1 | 2;
                }
            }
            if (x < 2 || y < 2 || x >= kW - 2 || y >= kH - 2) {
                set = wall;
                flags = 1 | 2;
            }
            m.Cell(x, y, flags, set, static_cast<uint16_t>(rng.Next() % 3), 0);
        }
    CSampleStages::LayWays(m, 0);
    m.MapName("Sample town").MapText("A synthetic town for trying the client.");
    auto put = [&m](const std::string& name, int x, int y, int w, int h, const std::string& text = "",
                    const std::string& building = "") {
        Bytes footprint;
        for (int dx = 0; dx < w; ++dx)
            for (int dy = 0; dy < h; ++dy)
                footprint.push_back(static_cast<uint8_t>(dx << 4 | dy));
        m.Structure(name, static_cast<uint32_t>(x), static_cast<uint32_t>(y), building.empty() ? name : building,
                    footprint, text);
    };
    put("bld1", 182, 290, 3, 3);
    put("bld2", 167, 306, 3, 3);
    put("well", 180, 304, 2, 2);
    // A click on these two opens the notice board and the free board.
    put("NoticeBoard", 178, 295, 1, 1, "Notice board", "nboard1");
    put("FreeBoard", 172, 301, 1, 1, "Free board", "nboard2");
    put("RankingBoard", 185, 301, 1, 1, "Ranking", "nboard3");
    put("BugBoard", 171, 296, 1, 1, "Bug reports", "post1");
    put("SellMachine", 183, 295, 1, 1, "Potions", "vending1");
    put("tree1", 170, 292, 1, 1);
    put("tree2", 188, 296, 1, 1);
    put("tree3", 171, 311, 1, 1);
    put("tower1", 196, 284, 3, 3);
    return m.Build();
}

// The items, by id (the entry's place in "item.obr"; 0 is no item): the
// merchant's gift, the shops' goods and two potions. A dealer pays half an
// item's price, but 5 for the ids 1, 2, 3, 60, 73, 96 and 97 whatever
// their price: those are priced 10, so that every item sells for half.
struct SampleItem {
    const char* name;
    const char* set;
    const char* label;
    const Shade* shade;
    int equip;  // the equipment slot it fits; 20 is none
    int price, weight, kind, value;
};
struct NumberedItem {
    uint16_t id;
    SampleItem item;
};
constexpr int kWeaponSlot = 4, kShieldSlot = 5, kHeadSlot = 0, kBodySlot = 3, kNoSlot = 20;
const SampleItem kItems[] = {
    {"Nothing", "nothing", "-", &kPlain, kNoSlot, 0, 0, 0, 0},
    {"Sword", "sword", "SWD", &kStone, kWeaponSlot, 10, 5, 1, 2},
    {"Shield", "shield", "SHD", &kWall, kShieldSlot, 10, 6, 13, 2},
    {"Potion", "potion", "POT", &kWater, kNoSlot, 10, 1, 10, 40},
    {"Long sword", "longsword", "LSW", &kStone, kWeaponSlot, 300, 7, 1, 4},
    {"Axe", "axe", "AXE", &kWall, kWeaponSlot, 450, 9, 1, 6},
    {"Helmet", "helmet", "HLM", &kPlain, kHeadSlot, 150, 4, 13, 1},
    {"Mail coat", "mailcoat", "MAL", &kPlain, kBodySlot, 400, 12, 13, 4},
    {"Ether", "ether", "ETH", &kGrass, kNoSlot, 30, 1, 11, 40},
};
// What every new character is given besides the sword, the shield and the
// potion: a tunic, and a weapon of its class group's (the warriors' 60, the
// espers' 97, the third group's 73). The ids between are "Nothing".
const NumberedItem kStartingItems[] = {
    {60, {"Club", "club", "CLB", &kWall, kWeaponSlot, 10, 4, 1, 1}},
    {73, {"Staff", "staff", "STF", &kGrass, kWeaponSlot, 10, 3, 1, 1}},
    {96, {"Tunic", "tunic", "TUN", &kPlain, kBodySlot, 10, 2, 13, 1}},
    {97, {"Wand", "wand", "WND", &kWater, kWeaponSlot, 10, 1, 1, 1}},
};

// The bound item lists of the shops and the potion machine.
std::vector<std::pair<const char*, std::vector<uint32_t>>> ShopLists()
{
    return {{"item.obr", {}},           {"potion01.bin", {3, 8}}, {"potion02.bin", {3}}, {"potion88.bin", {}},
            {"weapon01.bin", {1, 4, 5}}, {"weapon02.bin", {4, 5}}, {"shield01.bin", {2, 6, 7}}};
}

// ---- the colony ------------------------------------------------------------

// The colony's ground, 24 x 24 tiles of 50 pixels read row by row: grass
// with the faint diamonds of its map units (16 pixels across, 8 down; unit
// (0, 0) at ground pixel (600, 600)).
Bytes ColonyGround()
{
    constexpr int kSide = CSimTerrain::kGroundSize;
    constexpr int kTile = CSimTerrain::kTileSize;
    PixelMatrix ground(kSide, kSide, kGrass.mid);
    Rng rng{77};
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            // The pixel in map units; the cell borders lie half-way between
            // whole units.
            const double gx = (x - kSide / 2) / 16.0, gy = (y - kSide / 2) / 8.0;
            const double ux = (gx + gy) / 2 + 0.5, uy = (gy - gx) / 2 + 0.5;
            const double fx = ux - std::floor(ux), fy = uy - std::floor(uy);
            uint8_t c = kGrass.mid;
            if (fx < 0.035 || fy < 0.035)
                c = kGrass.dark;
            else if (rng.Next() % 13 == 0)
                c = kGrass.light;
            ground.At(static_cast<uint32_t>(x), static_cast<uint32_t>(y)) = c;
        }
    std::vector<SpriteFrameDef> tiles;
    for (int row = 0; row < CSimTerrain::kTilesPerSide; ++row)
        for (int col = 0; col < CSimTerrain::kTilesPerSide; ++col) {
            PixelMatrix t(kTile, kTile, 0);
            for (int y = 0; y < kTile; ++y)
                for (int x = 0; x < kTile; ++x)
                    t.At(static_cast<uint32_t>(x), static_cast<uint32_t>(y)) =
                        ground.At(static_cast<uint32_t>(col * kTile + x), static_cast<uint32_t>(row * kTile + y));
            tiles.push_back(CSpriteWriter::Frame(CRleEncoder::Encode(t)));
        }
    return CSpriteWriter::SlrFile(tiles);
}

// The facilities' frames: a lettered block per type, its base centred on
// the anchor (the one pixel of colour 0) where the facility's unit lies;
// the features are a tree, a rock and a pool of lava.
Bytes ColonyBuildings()
{
    constexpr int kW = 44, kH = 52, kAnchorX = 22, kAnchorY = 44;
    std::vector<PixelMatrix> frames(static_cast<size_t>(CSimBuildingTable::kFrames), PixelMatrix(kW, kH, kKey));
    auto block = [](PixelMatrix& m, const Shade& s, int height, const std::string& label) {
        // The base diamond 32 x 16 around the anchor, walls, the top.
        for (int y = 0; y < 16; ++y) {
            const int half = y < 8 ? 2 * y + 2 : 2 * (15 - y) + 2;
            for (int x = kAnchorX - half; x < kAnchorX + half; ++x)
                for (int k = 0; k <= height; ++k) {
                    const uint8_t c = k == height ? s.light : (x < kAnchorX ? s.mid : s.dark);
                    const int py = kAnchorY - 8 + y - k;
                    if (py >= 0 && (k == height || y >= 8))
                        m.At(static_cast<uint32_t>(x), static_cast<uint32_t>(py)) = c;
                }
        }
        L::DrawCentred(m, kAnchorX, kAnchorY - height - 1, label.substr(0, 3), kWhite);
    };
    for (int type = 1; type < CSimBuildingTable::kTypes; ++type) {
        const SimBuildingType& t = g_simBuildingTable.GetType(type);
        std::string label;
        for (const char* n = GetFacilityName(type); *n && label.size() < 3; ++n)
            if (*n != ' ')
                label += static_cast<char>(std::toupper(static_cast<unsigned char>(*n)));
        const Shade shade{C(1 + type % 4, 1 + type % 3, 2 + type % 2), C(type % 4, type % 3, 1 + type % 2),
                          C(type % 3, type % 2, 1)};
        for (int f = 0; f < t.frames; ++f) {
            const size_t i = static_cast<size_t>(t.firstFrame + f);
            if (i >= frames.size())
                continue;
            PixelMatrix& m = frames[i];
            if (type == kSimForest) {
                FillRect(m, kAnchorX - 2, kAnchorY - 14, kAnchorX + 2, kAnchorY, C(2, 1, 0));
                for (int r = 0; r < 12; ++r)
                    FillRect(m, kAnchorX - r, kAnchorY - 40 + 2 * r, kAnchorX + r, kAnchorY - 38 + 2 * r, kGrass.dark);
            } else if (type == kSimRock) {
                block(m, kStone, 6 + f % 2, "");
            } else if (type == kSimLava) {
                block(m, Shade{C(5, 2, 0), C(5, 1, 0), C(3, 0, 0)}, 1, "");
            } else {
                block(m, shade, type == kSimHeadquarters ? 24 : 12 + f % 3, type == kSimHeadquarters ? "HQ" : label);
            }
        }
    }
    std::vector<SpriteFrameDef> defs;
    for (PixelMatrix& m : frames) {
        m.At(kAnchorX, kAnchorY) = kBlack;
        defs.push_back(CSpriteWriter::Frame(CRleEncoder::Encode(m, kKey)));
    }
    return CSpriteWriter::SlrFile(defs);
}

// A kind's record in its object file. A new character is made from its
// kind's record, so a playable kind carries its class's starting parameters
// and nothing over them: level 1, as the new character's card says.
CharacterRecord KindRecord(const char* type, uint8_t group, uint32_t cls, const char* name)
{
    CharacterRecord rec = CObrBuilder::CharRecord(type, group, cls, 10, name);
    // The town's people (classes 50 and up) are no player's kind.
    if (cls > 5)
        return rec;
    // Strength, agility, constitution, wisdom, courage of classes 0/1, 2/3, 4/5.
    static constexpr uint32_t kStarting[3][5] = {{17, 13, 5, 5, 5}, {5, 13, 5, 17, 5}, {5, 5, 17, 13, 5}};
    const size_t offsets[5] = {CharacterRecord::kStrength, CharacterRecord::kAgility, CharacterRecord::kConstitution,
                               CharacterRecord::kWisdom, CharacterRecord::kCourage};
    for (size_t i = 0; i < 5; ++i)
        rec.SetU32(offsets[i], kStarting[cls / 2][i]);
    return rec;
}

// The talk scripts of stage 0's people. The merchant (talk id 50) speaks
// two pages and gives a sword (item 1) once; the old man answers by where
// the player stands.
void AddTalkScripts(CArchiveBuilder& b)
{
    const std::pair<const char*, const char*> scripts[] = {
        {"WepMerc.scr",
         "proc Main() {"
         "  call Dialogue(\"Welcome to my forge, $$id$$. Every blade here was made in town.\");"
         "  call HasItem(1);"
         "  if (sys_ListFlag == 0) {"
         "    call Dialogue(\"Take this sword for the road, and come back when it is blunt.\");"
         "    call GiveItem(1);"
         "  } else"
         "    call Dialogue(\"Your sword still holds its edge, I see. Look after it.\");"
         "} ;"},
        {"DefMerc.scr",
         "proc Main() { call Dialogue(\"Shields and armour, $$id$$. None of them has failed its owner.\"); } ;"},
        {"Banker.scr",
         "proc Main() { call Dialogue(\"Your money is safe with me, $$id$$. Put it in or take it out.\"); } ;"},
        {"SimMode.scr",
         "proc Main() {"
         "  call Dialogue(\"Beyond the town there is land for a colony of your own.\");"
         "  call Dialogue(\"Press COLONY when you are ready to build on it.\");"
         "} ;"},
        {"Crackpot.scr",
         "proc Main() {"
         "  if (sys_TileX >= 236 && sys_TileX <= 246 && sys_TileY >= 260 && sys_TileY <= 270)"
         "    call Dialogue(\"Sit down, $$id$$. The fountain was dry before you were born.\");"
         "  else"
         "    call Dialogue(\"Come closer, $$id$$! I cannot hear you from over there.\");"
         "} ;"},
    };
    for (const auto& [name, source] : scripts)
        b.Add(name, CompileScript(source));
}

}  // namespace

namespace {

std::vector<std::string> BareNames(const std::vector<std::string>& names)
{
    std::vector<std::string> out;
    for (const std::string& n : names)
        out.push_back(CSampleWorld::BareName(n));
    return out;
}

}  // namespace

std::string CSampleWorld::BareName(std::string path)
{
    if (path.rfind("data\\", 0) == 0)
        path.erase(0, 5);
    if (const size_t dot = path.rfind('.'); dot != std::string::npos)
        path.resize(dot);
    return path;
}

const std::vector<std::string>& CSampleWorld::StageTileFiles()
{
    static const std::vector<std::string> names = BareNames(::StageTileFiles(0));
    return names;
}

const std::vector<std::string>& CSampleWorld::StageObjectFiles()
{
    static const std::vector<std::string> names = BareNames(::StageObjectFiles(0));
    return names;
}

Bytes CSampleWorld::EnglishFont()
{
    // 8 x 16 cells, one byte a row, bit 7 the leftmost column: the font's
    // lettering in rows 5..11 and columns 0..3. The client writes its
    // characters 6 apart, a shadow reaching 2 right of them, and ends its
    // cell display 6 per character from the screen's right edge: a glyph
    // and its shadow stay inside its 6 columns.
    Bytes font(4096, 0);
    for (int c = 33; c < 127; ++c) {
        const auto rows = L::FontGlyph(static_cast<char>(c));
        for (int r = 0; r < L::kHeight; ++r) {
            const uint8_t row = rows[static_cast<size_t>(r)];
            if (row >> L::kFontWidth)
                throw std::invalid_argument(std::string("the font's ") + static_cast<char>(c) + " is wider than " +
                                            std::to_string(L::kFontWidth));
            font[static_cast<size_t>(c) * 16 + 5 + static_cast<size_t>(r)] =
                static_cast<uint8_t>(row << (8 - L::kFontWidth));
        }
    }
    return font;
}

Bytes CSampleWorld::HangulFont()
{
    // 16 x 16 cells, two bytes a row. Initial pieces are a mark at the top
    // left, medial pieces a bar at the right, final pieces a bar below; the
    // piece's number sets the mark's length.
    Bytes font(11520, 0);
    auto row = [&font](size_t glyph, int r, uint16_t bits) {
        font[glyph * 32 + static_cast<size_t>(r) * 2] |= static_cast<uint8_t>(bits >> 8);
        font[glyph * 32 + static_cast<size_t>(r) * 2 + 1] |= static_cast<uint8_t>(bits);
    };
    for (int s = 0; s < 8; ++s)
        for (int g = 1; g < 20; ++g) {
            const size_t glyph = static_cast<size_t>(s * 20 + g);
            const uint16_t bar = static_cast<uint16_t>((0xFF00u << (8 - std::min(8, 2 + g % 7))) & 0xFF00u) >> 1;
            row(glyph, 3, bar);
            row(glyph, 4, 0x2000);
            row(glyph, 5, 0x2000);
            row(glyph, 6, bar);
        }
    for (int s = 0; s < 4; ++s)
        for (int g = 1; g < 22; ++g) {
            const size_t glyph = 5120 / 32 + static_cast<size_t>(s * 22 + g);
            for (int r = 2; r < 2 + 4 + g % 6; ++r)
                row(glyph, r, 0x0010);
            row(glyph, 6, 0x0018);
        }
    for (int s = 0; s < 4; ++s)
        for (int g = 1; g < 28; ++g) {
            const size_t glyph = 7936 / 32 + static_cast<size_t>(s * 28 + g);
            row(glyph, 12, static_cast<uint16_t>(0x7FF0u & (0xFFF0u << (g % 5))));
            row(glyph, 13, 0x4000);
        }
    return font;
}

Bytes CSampleWorld::BlendTable()
{
    // Eight levels of mixing any two colours, each mix rounded into the cube.
    const PalRgb& pal = Palette();
    Bytes t(8 * 256 * 256);
    for (int level = 0; level < 8; ++level)
        for (int a = 0; a < 256; ++a)
            for (int b = 0; b < 256; ++b) {
                int cube[3];
                for (int k = 0; k < 3; ++k) {
                    const int va = pal[static_cast<size_t>(a) * 3 + static_cast<size_t>(k)];
                    const int vb = pal[static_cast<size_t>(b) * 3 + static_cast<size_t>(k)];
                    const int v = (va * (level + 1) + vb * (8 - level - 1) + 4) / 8;
                    cube[k] = (v + 25) / 51;
                }
                uint8_t mix = C(cube[0], cube[1], cube[2]);
                for (const Recolour& r : kRecoloured)
                    if (mix == r.entry)
                        mix = r.standIn;
                t[static_cast<size_t>(level) * 65536 + static_cast<size_t>(a) * 256 + static_cast<size_t>(b)] = mix;
            }
    return t;
}

CArchiveBuilder CSampleWorld::Builder()
{
    CArchiveBuilder b;
    const PalRgb& pal = Palette();

    // Bound data tables: the shops' item lists, ids ended by the marker.
    for (const auto& [name, ids] : ShopLists()) {
        CByteWriter list;
        for (uint32_t id : ids)
            list.U32(id);
        b.Nested().Add(name, list.U32(0xFFFFFFFFu).Buffer());
    }

    // Start-up: palettes, colour table, fonts, loading picture, tables.
    b.Add("Tolmar.PAL", BuildPalFile(pal));
    b.Add("intro.PAL", BuildPalFile(pal));
    b.Add("TransTable.tbl", BlendTable());
    b.Add("Shan.fnt", HangulFont());
    b.Add("Seng.fnt", EnglishFont());
    {
        PixelMatrix loading = Screen(800, 600, 0, 6, "LOADING");
        L::DrawCentred(loading, 400, 300, "QUORVEL", kWhite, 6);
        L::DrawCentred(loading, 400, 360, "THE SAMPLE WORLD IS SYNTHETIC: NO GAME DATA INSIDE", Grey(26), 2);
        b.Add("loading.bin", loading.pixels);
        PixelMatrix pic = Screen(320, 200, 4, 12, "1080");
        L::DrawCentred(pic, 160, 100, "SAMPLE PICTURE", kWhite, 2);
        b.Add("1080.bmp", Bmp(pic, pal));
    }
    b.Add("insult.txt", std::string_view("badword\r\n"));
    b.Add("Facility.dat", CSampleFacilities::File());
    b.Add("SimMap.slr", ColonyGround());
    b.Add("SimBuilding.slr", ColonyBuildings());
    b.Add("AutoExec.scr", CompileScript("proc Main() { } ;"));
    b.Add("AutoExec0000.scr", CompileScript("proc Main() { } ;"));
    AddTalkScripts(b);

    // The title, the forms and the chooser.
    b.Add("intro.tle", TilePicture("intro", TitleScreen()));
    b.Add("intromenu.tle", TilePicture("intromenu", TitleMenu()));
    {
        PixelMatrix logo(300, 60, kKey);
        L::DrawCentred(logo, 150, 30, "QUORVEL", C(5, 4, 1), 6);
        b.Add("logo.tle", TilePicture("logo", logo));
        PixelMatrix credit(360, 120, kKey);
        Panel(credit, 0, 0, 360, 120, kStone);
        L::DrawCentred(credit, 180, 40, "SAMPLE WORLD", kWhite, 2);
        L::DrawCentred(credit, 180, 80, "DRAWN BY ITS OWN GENERATOR", kWhite);
        b.Add("credit.tle", TilePicture("credit", credit));
        PixelMatrix connect(360, 60, kKey);
        Panel(connect, 0, 0, 360, 60, kGrass);
        L::DrawCentred(connect, 180, 30, "CONNECTING...", kWhite, 2);
        b.Add("connect.tle", TilePicture("connect", connect));
    }
    b.Add("blacknom.tle", TilePicture("blacknom", LoginScreen()));
    b.Add("greennom.tle", TilePicture("greennom", RegisterScreen()));
    b.Add("basic.tle", TilePicture("basic", CharacterScreen()));
    b.Add("smallbasic.tle", TilePicture("smallbasic", NewCharacterPanel()));
    struct Pic {
        const char* name;
        int w, h;
        const char* label;
        Shade shade;
    };
    for (const Pic& p : {Pic{"bbutid", 108, 20, "NEW ID", kGrass}, Pic{"againokbu", 47, 33, "OK", kGrass},
                         Pic{"bbutq", 45, 33, "QUIT", kWall}, Pic{"grokbut", 63, 41, "OK", kGrass},
                         Pic{"grqbut", 63, 43, "CANCEL", kWall}, Pic{"ok1", 55, 31, "PLAY", kGrass},
                         Pic{"ok2", 55, 33, "PLAY", kGrass}, Pic{"ok3", 55, 32, "PLAY", kGrass},
                         Pic{"yesclick", 43, 40, "YES", kGrass},
                         Pic{"noclick", 48, 40, "NO", kWall}})
        b.Add(std::string(p.name) + ".tle", TilePicture(p.name, ButtonPicture(p.w, p.h, p.label, p.shade)));
    // Each kind's card portrait and chooser figure, by the client's names.
    const char* portraits[] = {"eric", "celinne", "andrew", "wsper", "mapostle", "wapostle"};
    const char* figures[] = {"intro_Eric.slr",    "intro_celinne.slr", "Intro_Andrew.slr",
                             "Intro_Inqube.slr",  "intro_reian.slr",   "Intro_IngeBro.slr"};
    for (size_t k = 0; k < std::size(kPlayableKinds); ++k) {
        b.Add(std::string(portraits[k]) + ".tle", TilePicture(portraits[k], Portrait(kPlayableKinds[k])));
        b.Add(figures[k], ChooserFigure(kPlayableKinds[k]));
    }
    b.Add("Intro_name.slr", ChooserBanner());
    b.Add("intro_botton.slr", ChooserButtons());
    b.Add("cursor.tle", CursorFile("cursor"));
    {
        std::vector<TileDef> charge;
        for (int i = 0; i < 4; ++i) {
            PixelMatrix m(40, 8, kKey);
            FillRect(m, 0, 0, 40, 8, Grey(4));
            FillRect(m, 1, 1, 1 + (i + 1) * 38 / 4, 7, C(5, 3, 0));
            charge.push_back(TileDef{0, CRleEncoder::Encode(m, kKey)});
        }
        b.Add("charge.tle", CSpriteWriter::TileFile("charge", charge));
    }

    // Music and sounds.
    uint8_t root = 48;
    for (const char* song : {"Outer.mid", "Ext.mid", "Simul.mid", "Combat.mid", "Summer1.mid", "Summer2.mid",
                             "Winter2.mid", "Summcombat1.mid", "wintcombat1.mid"})
        b.Add(song, Midi(root++));
    double hz = 330;
    for (const char* sound : {"0.wav", "dead.wav", "swing.wav", "man1hit.wav", "man2hit.wav", "man3hit.wav",
                              "woman1hit.wav", "woman2hit.wav", "woman3hit.wav", "remoraatt.wav", "remoradie.wav",
                              "remorahit.wav", "maxforce.wav"}) {
        b.Add(sound, Sound(120, hz));
        hz += 40;
    }

    // Effects.
    for (const char* effect : {"WHIP.TLR", "esperatt.TLR", "MaximumForce.TLR"})
        b.Add(effect, EffectSet(std::string(effect).substr(0, std::string(effect).find('.')), kWater));
    b.Add("POWERBRAKE.TLR", CAbilityEffects::PowerBrake());
    b.Add("MAGICBALL.TLR", CAbilityEffects::MagicBall());

    // The field's spell and item-use effects.
    for (const char* effect :
         {"deathman.TLR", "ghost2.tlr", "ghost3.tlr", "ghost5.tlr", "ghost6.tlr", "poseidonwave.TLR", "earthquake.TLR",
          "firestom.tlr", "useitem.TLR", "UsedItem2.TLR", "useitem_light.tlr", "used_item_r.TLR", "used_item_b.TLR",
          "used_item_g.TLR", "used_item_y.TLR", "used_item1_r.TLR", "used_item1_b.TLR", "used_item1_g.TLR",
          "used_item1_y.TLR", "using_item_r.TLR", "using_item_b.TLR", "using_item_g.TLR", "using_item_y.TLR",
          "using_item1_r.TLR", "using_item1_b.TLR", "using_item1_g.TLR", "using_item1_y.TLR"})
        b.Add(effect, EffectSet(std::string(effect).substr(0, std::string(effect).find('.')), kWater));
    b.Add("poseidon.spr", PoseidonSet(kWater));
    // Hinotori, Hellion, the fire birds and the Salamander's body parts.
    CSpellSprites::AddTo(b, SpellColours{C(5, 4, 1), C(5, 2, 0), C(3, 0, 0)});

    // The in-game windows and their controls, as the UI layer builds them.
    struct Widget {
        const char* name;
        int frames, w, h;
        const char* label;
    };
    const Widget widgets[] = {
        {"HQTab.slr", 16, 70, 32, "HQ"},
        {"BullWin.slr", 1, 608, 448, "BULLETIN BOARD"},
        {"MailWin.slr", 1, 608, 448, "MAIL"},           {"BullReadWin.slr", 1, 612, 448, "BULLETIN"},
        {"MailReadWin.slr", 1, 612, 448, "LETTER"},     {"SearchDat.slr", 4, 60, 24, "DATE"},
        {"SearchID.slr", 4, 60, 24, "ID"},              {"SearchTTL.slr", 4, 60, 24, "TITLE"},
        {"Searching.slr", 4, 60, 24, "SEARCH"},
        {"BullReList.slr", 4, 60, 24, "LIST"},
        {"BullReLoad.slr", 4, 60, 24, "RELOAD"},        {"MailDn.slr", 4, 24, 24, "DN"},
        {"MailUp.slr", 4, 24, 24, "UP"},                {"MailLeft.slr", 4, 24, 24, "<"},
        {"MailRight.slr", 4, 24, 24, ">"},              {"MailErase.slr", 4, 60, 24, "ERASE"},
        {"MailQuit.slr", 4, 60, 24, "QUIT"},            {"MailRead.slr", 4, 60, 24, "READ"},
        {"MailSearch.slr", 4, 60, 24, "SEARCH"},        {"MailWrite.slr", 4, 60, 24, "WRITE"},
        {"RnkRfsBtn.slr", 4, 80, 24, "REFRESH"},        {"RnkFndBtn.slr", 4, 80, 24, "FIND"},
        {"RnkFndRk.slr", 4, 80, 24, "RANK"},            {"RnkFndNm.slr", 4, 80, 24, "NAME"},
        {"cancelg1.slr", 4, 60, 24, "CANCEL"},          {"okg1.slr", 4, 60, 24, "OK"},
        {"confirmbutton.slr", 4, 60, 24, "CONFIRM"},    {"PrevBtn.slr", 4, 80, 24, "BACK"},
        {"ToFldBtn.slr", 4, 80, 24, "TO FIELD"},        {"BuildBtn.slr", 4, 80, 24, "BUILD"},
        {"Destruct.slr", 4, 80, 24, "DESTROY"},
        {"OKBtn.slr", 4, 80, 24, "OK"},                 {"CancelBtn.slr", 4, 80, 24, "CANCEL"},
        {"TechCubeBtn.slr", 4, 210, 60, "RECIPE"},
        {"TaxRate.slr", 1, 272, 600, "TAX RATE"},
        {"TechWin.slr", 1, 272, 600, "TECH"},           {"TechCubeBox.slr", 1, 528, 400, "TECH CUBES"},
        {"BuyBtn.slr", 4, 80, 24, "BUY"},               {"SellBtn.slr", 4, 80, 24, "SELL"},
        {"ExitBtn.slr", 4, 80, 24, "EXIT"},
        {"ScrUpArr.slr", 4, 16, 16, "^"},               {"ScrDnArr.slr", 4, 16, 16, "V"},
        {"ScrPnt.slr", 2, 16, 16, "o"},                 {"depositg.slr", 4, 100, 24, "DEPOSIT"},
        {"cabinetg.slr", 4, 100, 24, "CABINET"},        {"itemsgreen.slr", 1, 300, 24, "ITEMS"},
        {"leftarrow.slr", 4, 24, 24, "<"},              {"rightarrow.slr", 4, 24, 24, ">"},
        {"interface_cell.slr", 1, 40, 40, "."},
        {"GrpWin.slr", 1, 672, 410, "GROUP"},           {"ProfileWin.slr", 1, 400, 310, "PROFILE"},
        {"basic2.slr", 1, 384, 300, "HAIR"},            {"Face.slr", 12, 80, 80, "FACE"},
        {"group8.slr", 8, 100, 120, "HAIR"},            {"Ungroup.slr", 4, 80, 24, "UNGROUP"},
        {"ChgLead.slr", 4, 80, 24, "LEADER"},           {"Ban.slr", 4, 80, 24, "BAN"},
        {"Leave.slr", 4, 80, 24, "LEAVE"},              {"Refresh.slr", 4, 80, 24, "REFRESH"},
        {"InviteBtn.slr", 4, 64, 24, "INVITE"},         {"joinBtn.slr", 4, 64, 24, "JOIN"},
        {"chllngBtn.slr", 4, 64, 24, "DUEL"},           {"accptBtn.slr", 4, 64, 24, "ACCEPT"},
        {"exchngBtn.slr", 4, 64, 24, "TRADE"},          {"oka.slr", 4, 80, 24, "OK"},
        {"cancela.slr", 4, 80, 24, "CANCEL"},
        {"BigChat.slr", 1, 800, 448, "CHAT"},           {"bank.slr", 1, 330, 230, "BANK"},
        {"cabinet.slr", 1, 330, 300, "CABINET"},
        // The message boxes' texts are their pictures.
        {"win1.slr", 1, 328, 150, "CHECK THE NUMBERS"}, {"win2.slr", 1, 328, 150, "WRONG ID"},
        {"win3.slr", 1, 328, 150, "PASSWORDS DIFFER"},  {"win4.slr", 1, 328, 150, "PASSWORD CHANGED"},
        {"cherubim.slr", 1, 320, 150, "CHERUBIM"},    {"weapon.slr", 1, 320, 150, "WEAPONS"},
        {"armor.slr", 1, 320, 150, "ARMOUR"},         {"packman.slr", 1, 320, 150, "PACKMAN"},
        {"talkbox.slr", 1, 320, 130, "TALK"},         {"basic.slr", 1, 320, 200, "REGIONS"},
        {"colonyg.slr", 4, 90, 24, "COLONY"},         {"talkg.slr", 4, 90, 24, "TALK"},
        {"itemg.slr", 4, 90, 24, "ITEMS"},            {"xg.slr", 4, 20, 20, "X"},
        {"uparrow.slr", 4, 24, 24, "^"},              {"downarrow.slr", 4, 24, 24, "V"},
        {"cusco.slr", 4, 100, 30, "CUSCO"},           {"abydos.slr", 4, 100, 30, "ABYDOS"},
        {"eurasia.slr", 4, 100, 30, "EURASIA"},       {"dots.slr", 1, 24, 8, "..."},
        {"MenuPointer.slr", 9, 60, 24, ">"},
        {"HelpWin.slr", 1, 272, 600, "HELP"},           {"MoveHlpBtn.slr", 4, 60, 24, "MOVE"},
        {"ChatHlpBtn.slr", 4, 60, 24, "CHAT"},          {"ItemHlpBtn.slr", 4, 60, 24, "ITEM"},
        {"BatHlpBtn.slr", 4, 60, 24, "COMBAT"},         {"InfoHlpBtn.slr", 4, 60, 24, "INFO"},
        {"LangHlpBtn.slr", 4, 60, 24, "LANGUAGE"},      {"ETCHlpBtn.slr", 4, 60, 24, "ETC"},
    };
    for (const Widget& w : widgets)
        b.Add(w.name, WidgetFile(w.frames, w.w, w.h, w.label, w.frames == 1 ? kSheet : kStone));
    // The option page's sliders and their knob; the check boxes' buttons
    // (the stage effects on the option page, a facility's switch) and the
    // box the client draws left of them.
    for (const auto& [name, title] : {std::pair{"MusicVol.slr", "MUSIC"}, std::pair{"SoundVol.slr", "SOUND"},
                                      std::pair{"GammaCnt.slr", "LIGHT"}})
        b.Add(name, PictureFile(SliderPanel(title)));
    b.Add("SlideBtn.slr", SliderKnob(kSlimKnob));
    b.Add("StageEf.slr", WidgetFile(4, 224, kCheckSide, "STAGE EFFECTS", kSheet));
    b.Add("Activate.slr", WidgetFile(4, 80, kCheckSide, "ACTIVE", kSheet));
    b.Add("CheckBox.slr", CheckMarkFile());
    // The tab bars on the left of the field and of the colony, the ability
    // pages' tabs and the game menu, each item named for what it opens: the
    // status, the ability pages, the inventory, the group, the game menu;
    // the colony's headquarters; the action, reaction and support pages;
    // the options, the character's deletion and the way out.
    b.Add("MainTab.slr", ItemRowFile(16, 32, 70, {"STATUS", "ABILITY", "ITEMS", "GROUP", "MENU"}, kStone));
    b.Add("SimTab.slr", ItemRowFile(16, 32, 70, {"HQ", "STATUS", "ABILITY", "ITEMS", "MENU"}, kStone));
    b.Add("AblTab.slr", ItemRowFile(16, 32, 70, {"ACTION", "REACTION", "SUPPORT"}, kStone));
    b.Add("GameMenu.slr", ItemRowFile(3, 200, 32, {"OPTIONS", "DELETE CHARACTER", "LEAVE THE GAME"}, kStone));
    // The board list's tab: the frame each kind of list selects (notices,
    // the free board, the bug reports, the mail) named for it, none lit.
    b.Add("BullTab.slr", ItemRowFile(16, 70, 32, {"NOTICES", "FREE", "BUGS", "MAIL"}, kStone, false));
    // The windows whose values the client writes at fixed places, named
    // there.
    b.Add("StatusWin.slr", PictureFile(StatusWindow()));
    b.Add("ParaCtrl.slr", PictureFile(ParameterPanel()));
    b.Add("PlusBtn.slr", PlusButtonFile());
    b.Add("HQ.slr", PictureFile(HeadquartersPanel()));
    b.Add("BaseFac.slr", PictureFile(Sheet(272, 600, "BASE", kPage, Grey(4))));
    b.Add("Deposit.slr", PictureFile(TransferWindow()));
    b.Add("bars.slr", SliderGroove());
    b.Add("button3.slr", SliderKnob(2 * CSliderWidget::kKnobHalf));
    b.Add("InvWin.slr", PictureFile(InventoryWindow()));
    b.Add("ItmBox.slr", EquipmentBox(60, 60));
    b.Add("ItmBox2.slr", EquipmentBox(60, 70));
    b.Add("ChatWin.slr", PictureFile(ChatWindow()));
    b.Add("ChatWin2.slr", PictureFile(Sheet(800, 40, "")));
    b.Add("RankWin.slr", PictureFile(RankingWindow()));
    b.Add("RankFndWin.slr", PictureFile(RankFindWindow()));
    b.Add("SearchWin.slr", PictureFile(SearchWindow()));
    b.Add("passwordch1.slr", PictureFile(PasswordChangeWindow()));
    b.Add("suicide1.slr", PictureFile(DeletionWindow()));
    b.Add("smallbox.slr", PictureFile(ConfirmWindow()));
    b.Add("MarketWin.slr", PictureFile(MarketWindow()));
    for (const MarketColumn& c : kMarketColumns)
        b.Add(c.name, WidgetFile(4, c.w, 20, c.label, kStone));
    // The battle bar's buttons and the ability pages.
    const Widget sheets[] = {
        {"ATBtn.slr", 4, 48, 40, "ATTACK"},       {"DFBtn.slr", 4, 48, 40, "DEFENCE"},
        {"SABtn.slr", 4, 48, 40, "SUPPORT"},      {"RABtn.slr", 4, 48, 40, "REACT"},
        {"ITBtn.slr", 4, 48, 40, "ITEM"},         {"ActWin.slr", 1, 272, 600, "ACTION"},
        {"ReactWin.slr", 1, 272, 600, "REACTION"}, {"SupWin.slr", 1, 272, 600, "SUPPORT"},
        {"Shadow.slr", 1, 240, 8, ""},
    };
    for (const Widget& w : sheets)
        b.Add(w.name, WidgetFile(w.frames, w.w, w.h, w.label, w.frames == 1 ? kSheet : kStone));
    b.Add("TechCube.slr", TechCubeFile());
    b.Add("AreYouSure.slr", AreYouSureFile());
    b.Add("SimCursor.slr", WidgetFile(13, 32, 16, "+", kGrass));
    // The help pages: lines ended by line feeds, the page by "#".
    const std::pair<const char*, const char*> pages[] = {
        {"Move.htx", "Left click: walk there.\nDouble click: run.\n"},
        {"Chat.htx", "Enter: type a line.\nF3: the big chat.\n"},
        {"Item.htx", "Ctrl+V: the inventory.\nDrag an item to wear it.\n"},
        {"Combat.htx", "Pick a command, then a target.\n"},
        {"Inform.htx", "Ctrl+S: status.\nCtrl+A: abilities.\n"},
        {"Language.htx", "Korean and English texts.\n"},
        {"ETC.htx", "Ctrl+Y: the game menu.\nF1: this help.\n"},
    };
    for (const auto& [name, text] : pages)
        b.Add(name, std::string(text) + "#");

    // The 45 object files: the playable kinds and the town's people drawn,
    // a few items, every other file a valid empty section.
    std::vector<Kind> kinds(std::begin(kPlayableKinds), std::end(kPlayableKinds));
    kinds.insert(kinds.end(), {
        {"merchant.obr", "50", 3, 50, C(3, 3, 0), "M", "Merchant"}, {"weapondealer.obr", "51", 3, 51, C(3, 0, 0), "W", "Dealer"},
        {"exchaner.obr", "52", 3, 52, C(0, 3, 3), "X", "Exchanger"}, {"madman.obr", "54", 3, 54, C(2, 0, 2), "?", "Madman"},
        {"oldman.obr", "55", 3, 55, C(2, 2, 2), "O", "Old man"},
    });
    for (const char* name : kObjectFiles) {
        const std::string file = name;
        if (file == "item.obr") {
            CObrBuilder items("ITM");
            items.Prefix(23);
            auto entry = [&items](const SampleItem& it) {
                ItemRecord rec = MakeItemRecord(it.name, it.name, it.equip, it.kind, it.value);
                rec.price = it.price;
                rec.weight = it.weight;
                rec.requiredLevel = 1;
                std::strncpy(rec.spriteSetName.data(), it.set, rec.spriteSetName.size() - 1);
                items.ItemRecordEntry(WriteItemRecord(rec));
            };
            for (const SampleItem& it : kItems) {
                entry(it);
                items.RawSet(IconSet(it.set, it.label, *it.shade));
            }
            // The starting items at their ids, "Nothing" (sharing its set by
            // name) on the ids before them.
            uint16_t next = static_cast<uint16_t>(std::size(kItems));
            for (const NumberedItem& n : kStartingItems) {
                for (; next < n.id; ++next)
                    entry(kItems[0]);
                entry(n.item);
                items.RawSet(IconSet(n.item.set, n.item.label, *n.item.shade));
                ++next;
            }
            b.Add(name, items.Build());
            continue;
        }
        if (file == CSampleMonster::kFile) {
            b.Add(name, CSampleMonster::ObjectFile());
            continue;
        }
        CObrBuilder chr("CHR");
        for (const Kind& k : kinds)
            if (file == k.file)
                chr.Character(k.type, KindRecord(k.type, k.group, k.cls, k.name))
                    .RawSet(CSampleFigure::Set(k.type, k.body, kWhite, k.letter));
        b.Add(name, chr.Build());
    }

    // Stage 0: its tile files, its object files and its map; then the other
    // stages and the lettered cells of every stage's ways.
    auto structure = [](const std::string& o, const std::string& label, int w, int h) {
        const StructureKind k = KindOfObjectFile(o);
        CObrBuilder bld("BLD");
        bld.Building(o, o).RawSet(StructureSet(o, label, w, h, k.shade, k.height));
        return bld.Build();
    };
    for (const std::string& t : StageTileFiles())
        b.Add(t + ".tle", GroundFile(t, KindOfTileFile(t)));
    for (const std::string& o : StageObjectFiles()) {
        const StructureKind k = KindOfObjectFile(o);
        b.Add(o + ".obr", structure(o, StructureLabel(o), k.w, k.h));
    }
    b.Add("1stage.map", StageZeroMap(StageTileFiles()));
    CSampleStages::AddTo(b, [](const std::string& t) { return GroundFile(t, KindOfTileFile(t)); }, structure);
    return b;
}

Bytes CSampleWorld::Archive()
{
    return Builder().Build();
}
