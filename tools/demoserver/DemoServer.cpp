/*
 * Game server for one client at a time. Pump accepts a client and turns other callers away, waits
 * for the hand-off text before framing, then cuts the input into commands with ClientPacketLength
 * and passes each to Handle. Handle offers every command first to the areas, in the order
 * NewSession created them (trade, social, colony, battle, account). It answers the rest itself:
 * login, choice of character, entry, steps, and character fields read from or written to the
 * CharacterRecord it keeps. NewSession resets the state of each new client. Deleted names, the
 * wanderers, the mage's record, the steps and the counters last across clients. Replies are queued
 * by Send and written by Flush at the end of each Pump.
 */
#include "demoserver/DemoServer.h"

#include <poll.h>
#include <strings.h>

#include <algorithm>
#include <cstring>
#include <string_view>

#include "app/HandOff.h"
#include "core/ByteReader.h"
#include "core/ByteWriter.h"
#include "intro/AccountRecord.h"
#include "platform/Clock.h"
#include "demoserver/DemoArea.h"
#include "world/CharacterRecord.h"
#include "world/StageLoader.h"

namespace {

using Bytes = std::vector<uint8_t>;

// More unframed input than this is dropped.
constexpr size_t kMaxPending = 1 << 16;
// A client that leaves this much of the server's output unread is let go.
constexpr size_t kMaxUnsent = 1 << 20;
// Steps kept for Steps().
constexpr size_t kMaxSteps = 4096;

// These are the command bytes Handle and ClientPacketLength refer to by name.
enum : uint8_t {
    kCmdVersion = 1,
    kCmdChoice = 2,
    kCmdEnter = 3,
    kCmdLeave = 5,
    kCmdChat = 7,
    kCmdChatCommand = 8,
    kCmdStep = 10,
    kCmdBattle = 30,
    kCmdReady = 50,
    kCmdFieldRequest = 52,
    kCmdFieldSend = 53,
    kCmdCutOther = 'c',
    kCmdColony = 'd',
    kCmdColonyExists = 'j',
    kCmdRanking = 'n',
    kCmdLogin = 120,
    kCmdRegister = 121,
    kCmdCharacterName = 125,
};

// Whole lengths of the client's commands of one size.
int FixedClientLength(int cmd)
{
    // Each length includes the command byte. -1 means the length depends on the content, or the
    // byte is unknown; ClientPacketLength then decides.
    switch (cmd) {
    case 1: case 54: case 55: case 'j': case 'C': case 'P': return 1;
    case 50: case 51: return 2;
    case 5: case 20: case 22: case 34: case 47: case 48: case '<': case '=': case '@': case 'D': case 'E':
    case 'S':
        return 3;
    case 52: case 'e': return 4;
    case 10: case 24: case 27: case 46: case 'h': return 5;
    case 3: case 'g': return 6;
    case 31: case 32: return 7;
    case 26: case '[': return 8;
    case 36: case 41: case 42: case 'i': return 9;
    case 'Q': case 'R': return 11;
    case 'c': return 13;
    case 2: case 'B': return 15;
    case 120: return 23;
    case 125: return 13;
    case 121: return 342;
    default: return -1;
    }
}

// The value is little-endian: 0x0102 gives {cmd, 0x02, 0x01}.
Bytes U16Packet(uint8_t cmd, uint16_t v) { return {cmd, static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)}; }

// Where a plain character field lives in the record: its offset and the
// bytes it takes there; false for the fields that are no part of it.
bool FieldPlace(int field, size_t& offset, size_t& width)
{
    struct Place {
        int field;
        size_t offset, width;
    };
    static constexpr Place kPlaces[] = {
        {0, 0, 12},    {1, 0, 12},    {7, 124, 4},   {20, 176, 2},  {21, 178, 2},  {23, 184, 4},
        {24, 188, 4},  {25, 192, 4},  {26, 196, 2},  {27, 198, 2},  {28, 200, 4},  {30, 208, 4},
        {31, 212, 2},  {32, 214, 2},  {33, 220, 200}, {34, 420, 16}, {35, 216, 2}, {36, 218, 2},
        {50, 0, 436},
    };
    // Fields 8 to 19 are consecutive 4-byte values starting at kLevel: field 10 is at kLevel + 8.
    if (field >= 8 && field <= 19) {
        offset = CharacterRecord::kLevel + 4 * static_cast<size_t>(field - 8);
        width = 4;
        return true;
    }
    // Fields 0 and 1 both cover the 12-byte name, and field 50 covers bytes 0 to 435 of the
    // record.
    for (const Place& p : kPlaces)
        if (p.field == field) {
            offset = p.offset;
            width = p.width;
            return true;
        }
    return false;
}

}  // namespace

// Returns the whole length of the command at data, 0 when more bytes are needed to tell, or -1
// when it cannot be framed.
int CDemoServer::ClientPacketLength(const uint8_t* data, size_t n)
{
    if (n == 0)
        return 0;
    const int cmd = data[0];
    const int fixed = FixedClientLength(cmd);
    // Fixed lengths are returned before any byte beyond the first is looked at, even when fewer
    // bytes have come. Pump waits until that many are there.
    if (fixed > 0)
        return fixed;
    // need(k) is true while fewer than k bytes have come, which makes the caller wait.
    auto need = [n](size_t k) { return n < k; };
    switch (cmd) {
    case kCmdChat:
        // id, name, mode, u16 length, then the text
        if (need(18))
            return 0;
        // The text length is little-endian at bytes 16 and 17: a length of 5 gives 18 + 5 = 23.
        return 18 + (data[16] | (data[17] << 8));
    case kCmdChatCommand:
        // sub-code, two bytes, u16 length, then the payload
        if (need(6))
            return 0;
        return 6 + (data[4] | (data[5] << 8));
    case kCmdRanking:
        if (need(2))
            return 0;
        // The ranking sub-code sets the length; an unknown sub-code cannot be framed.
        switch (data[1]) {
        case 0: return 2;
        case 1: return 14;
        case 2: case 3: return 3;
        default: return -1;
        }
    case kCmdBattle:
        // flag, battle number, sub-command, u16 length, then the body
        if (need(7))
            return 0;
        // The body length is little-endian at bytes 5 and 6, after a 7-byte head.
        return 7 + (data[5] | (data[6] << 8));
    case kCmdFieldSend: {
        if (need(2))
            return 0;
        // The field byte chooses the payload size. A field with no positive size cannot be framed.
        const int size = CharacterFieldSendSize(data[1]);
        return size > 0 ? 2 + size : -1;
    }
    case kCmdColony:
        if (need(2))
            return 0;
        switch (data[1]) {
        // Sub-code 1 carries the 100-byte profile text. Sub-code 3 carries a list whose length
        // sits in bytes 2 and 3, and it waits for those before the length is known.
        case 1: return 2 + 100;
        case 2: return 15;
        case 3:
            if (need(4))
                return 0;
            return 4 + (data[2] | (data[3] << 8));
        case 4: return 22;
        default: return -1;
        }
    default:
        return -1;
    }
}

namespace {

// The wanderers: four of the playable kinds, each by its own name, placed
// around the start.
struct WandererKind {
    uint16_t type;
    const char* name;
    uint32_t cls;
    int dx, dy;
    const char* profile;
};
// dx and dy place each wanderer relative to the start cell. The profile is the text the colony
// area returns for it.
constexpr WandererKind kWandererKinds[CDemoServer::kWanderers] = {
    {1, "Celinne", 2, 3, -2, "Celinne, from the north."},
    {2, "Andrew", 4, -3, 2, "Andrew, who builds walls."},
    {4, "Ingeborg", 2, 4, 3, "Ingeborg: herbs, tales."},
    {5, "Reinhardt", 4, -2, -4, "Reinhardt, bound east."}};

}  // namespace

// The player's character comes first, then the mage, then the four wanderers. The mail server
// opens a box for each of these names.
std::vector<std::string> CDemoServer::CharacterNames()
{
    std::vector<std::string> names = {kCharacterName, kMageName};
    for (const WandererKind& k : kWandererKinds)
        names.emplace_back(k.name);
    return names;
}

CDemoServer::CDemoServer(uint16_t port)
{
    m_listening = m_listener.Listen(port) == 0;
    // Wanderers get ids 101 to 104. The start cell is given twice: as the current cell and as the
    // home that Wander keeps them near.
    for (int i = 0; i < kWanderers; ++i) {
        const WandererKind& k = kWandererKinds[i];
        const int x = kStartX + k.dx;
        const int y = kStartY + k.dy;
        m_wanderers.push_back({static_cast<uint16_t>(101 + i), k.type, x, y, x, y, k.name, k.cls,
                               static_cast<uint32_t>(3 + 2 * i), k.profile});
    }
    // The mage's record is made once here and is not reset by NewSession.
    m_mage = AccountCharacter(kMageName, '2', 4, {40, 10, 30, 15, 10}, 13);
    // The first client's state is set here; Pump calls NewSession only for the clients after it.
    NewSession();
}

void CDemoServer::NewSession()
{
    m_clientGone = false;
    m_framing = false;
    m_entered = false;
    m_stage = 0;
    m_x = kStartX;
    m_y = kStartY;
    m_in.clear();
    m_out.clear();
    m_login.Clear();
    m_kept.clear();
    // Wisdom, strength, constitution, agility, courage: 125 points over the
    // warrior's base make level 26, 60 over the mage's level 13.
    m_record = AccountCharacter(kCharacterName, '0', 1, {40, 40, 30, 30, 30}, 26);
    // The areas are made afresh, so their state, such as the colony, starts over. Handle offers
    // commands to them in the order they are pushed here.
    m_areas.clear();
    m_areas.push_back(MakeDemoTrade(*this));
    m_areas.push_back(MakeDemoSocial(*this));
    m_areas.push_back(MakeDemoColony(*this));
    m_areas.push_back(MakeDemoBattle(*this));
    m_areas.push_back(MakeDemoAccount(*this));
}

void CDemoServer::DeletePlayed()
{
    // The name is folded, so the login's check leaves the character out whatever its case.
    m_deleted.insert(FoldedName(m_record.Name()));
}

CDemoServer::~CDemoServer()
{
    if (m_registered)
        plat::Loop().RemoveEventSource(this);
}

void CDemoServer::Register()
{
    plat::Loop().AddEventSource(this);
    m_registered = true;
}

int CDemoServer::Seen(int command) const
{
    // Command numbers outside 0–255 count as unseen rather than indexing past m_seen.
    return command >= 0 && command < 256 ? m_seen[command] : 0;
}

std::vector<Bytes> CDemoServer::Taken(int command) const
{
    std::vector<Bytes> out;
    // Only the last kLogSize commands are in m_log, so older ones are not found.
    for (const Bytes& b : m_log)
        if (b[0] == command)
            out.push_back(b);
    return out;
}

std::array<uint16_t, 100> CDemoServer::Items() const
{
    // Entries past kItemSlots stay zero.
    std::array<uint16_t, 100> items{};
    for (int i = 0; i < CharacterRecord::kItemSlots; ++i)
        items[static_cast<size_t>(i)] = m_record.Item(i);
    return items;
}

const CDemoServer::Wanderer* CDemoServer::FindWanderer(uint16_t id) const
{
    for (const Wanderer& c : m_wanderers)
        if (c.id == id)
            return &c;
    return nullptr;
}

const CDemoServer::Wanderer* CDemoServer::FindWandererByName(const char* name, size_t size) const
{
    // As a player types it: in any case.
    const std::string wanted(name, strnlen(name, std::min<size_t>(size, 12)));
    for (const Wanderer& c : m_wanderers)
        if (strcasecmp(wanted.c_str(), c.name) == 0)
            return &c;
    return nullptr;
}

uint32_t CDemoServer::Rand()
{
    // Linear congruential step; bits 16 to 30 of the state are returned, giving 0 to 32767.
    m_rand = m_rand * 1103515245u + 12345u;
    return (m_rand >> 16) & 0x7FFF;
}

void CDemoServer::AppendPollFds(std::vector<struct pollfd>& fds)
{
    if (m_conn.IsValid())
        fds.push_back({m_conn.Fd(), static_cast<short>(POLLIN | (m_out.empty() ? 0 : POLLOUT)), 0});
}

void CDemoServer::Pump()
{
    if (!m_listening)
        return;
    // One client at a time: the next is let in once the last has gone (its
    // leaving is read first); a caller meanwhile is turned away.
    if (m_accepted && !m_clientGone)
        ReadAvailable();
    if (!m_accepted || m_clientGone) {
        if (!m_listener.Accept(m_conn))
            return;
        // The constructor already prepared the first session, so only later clients call
        // NewSession.
        if (m_accepted)
            NewSession();
        m_accepted = true;
        m_lastWander = plat::NowMs();
    }
    // Every other caller waiting is closed at once and counted in m_refused.
    plat::CTcpSocket extra;
    while (m_listener.Accept(extra)) {
        extra.Close();
        ++m_refused;
    }
    ReadAvailable();
    // Until the hand-off has been taken, no command is framed. Anything queued, such as the
    // hand-off's answer, is still flushed.
    if (!m_framing && !TakeHandOff()) {
        Flush();
        return;
    }
    size_t off = 0;
    while (off < m_in.size()) {
        const int len = ClientPacketLength(m_in.data() + off, m_in.size() - off);
        // One unknown byte makes the framing of all later bytes unsure, so the whole input is
        // dropped and counted.
        if (len < 0) {
            // Nothing after an unknown byte can be framed: all of it goes.
            ++m_dropped;
            off = m_in.size();
            break;
        }
        // An unfinished command stays in m_in until its remaining bytes arrive.
        if (len == 0 || static_cast<size_t>(len) > m_in.size() - off)
            break;
        Handle(m_in.data() + off, static_cast<size_t>(len));
        off += static_cast<size_t>(len);
    }
    m_in.erase(m_in.begin(), m_in.begin() + static_cast<std::ptrdiff_t>(off));
    // More than kMaxPending bytes left unframed are cleared and counted as one drop.
    if (m_in.size() > kMaxPending) {
        m_in.clear();
        ++m_dropped;
    }
    // Wanderers move only while the player is on the field in stage 0, the stage where InSight
    // shows them.
    if (m_entered && m_stage == 0)
        Wander();
    // A battle goes on off the field.
    for (auto& area : m_areas)
        area->Tick(plat::NowMs());
    Flush();
}

// Only ASCII A–Z are lowered; every other byte is kept as it is.
std::string FoldedName(std::string name)
{
    for (char& c : name)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return name;
}

bool ReceiveAvailable(plat::CTcpSocket& conn, std::vector<uint8_t>& in)
{
    // Input is read in 16 KiB chunks until the socket has no more.
    uint8_t buf[16384];
    for (;;) {
        size_t got = 0;
        const int err = conn.Recv(buf, sizeof buf, got);
        // A transient error ends the read with the connection kept; any other error, or an orderly
        // close (0 bytes), returns false. Bytes read before the close are already appended.
        if (err != 0)
            return plat::IsTransientSocketError(err);
        if (got == 0)
            return false;
        in.insert(in.end(), buf, buf + got);
    }
}

bool SendPending(plat::CTcpSocket& conn, std::vector<uint8_t>& out)
{
    while (!out.empty()) {
        size_t sent = 0;
        const int err = conn.Send(out.data(), out.size(), sent);
        // Sent bytes are erased even when an error follows, so nothing is sent twice.
        out.erase(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(sent));
        if (err != 0)
            return plat::IsTransientSocketError(err);
        // A send of 0 bytes with no error leaves the rest for a later Flush.
        if (sent == 0)
            return true;
    }
    return true;
}

bool CDemoServer::TakeHandOff()
{
    static constexpr std::string_view kExe = "Tolmar.exe ";
    // Its tokens are at most 19 bytes, the path the client's own.
    static constexpr size_t kMaxHandOff = 8192;
    const std::string text(m_in.begin(), m_in.end());
    // The executable's name may appear anywhere in the input; the tokens after it are the
    // hand-off.
    const size_t at = text.find(kExe);
    if (at == std::string::npos) {
        // Commands, unless a path has begun to come.
        m_framing = !m_in.empty() && ((m_in[0] != '/' && m_in[0] != 'T') || m_in.size() > kMaxHandOff);
        return m_framing;
    }
    std::vector<std::string> tokens;
    // Tokens are split on spaces, commas, tabs and line feeds.
    for (size_t pos = at + kExe.size(); (pos = text.find_first_not_of(" ,\t\n", pos)) != std::string::npos;) {
        const size_t end = std::min(text.find_first_of(" ,\t\n", pos), text.size());
        tokens.push_back(text.substr(pos, end - pos));
        pos = end;
    }
    // Waits until enough tokens have come, unless the text has grown past kMaxHandOff.
    if (tokens.size() < kHandOffTokens && text.size() <= kMaxHandOff)
        return false;
    m_framing = true;
    // The hand-off text itself is not framed as commands.
    m_in.clear();
    // Only exactly kHandOffTokens tokens, with the expected first and ninth, are accepted and
    // answered. Anything else closes the connection.
    if (tokens.size() == kHandOffTokens && tokens[0] == "tolmar" && tokens[8] == "ombrix") {
        Send({'~', '0'});
        return true;
    }
    m_clientGone = true;
    m_conn.Close();
    return false;
}

void CDemoServer::ReadAvailable()
{
    // Only the flag is set; Pump sees it and accepts the next caller.
    if (!ReceiveAvailable(m_conn, m_in))
        m_clientGone = true;
}

void CDemoServer::Send(const Bytes& bytes)
{
    m_out.insert(m_out.end(), bytes.begin(), bytes.end());
}

void CDemoServer::Flush()
{
    // The client is dropped on a failed send or when more than kMaxUnsent bytes wait, and its
    // pending output is discarded.
    if (!m_clientGone && (!SendPending(m_conn, m_out) || m_out.size() > kMaxUnsent)) {
        m_clientGone = true;
        m_out.clear();
        m_conn.Close();
    }
}

CharacterRecord CDemoServer::AccountCharacter(const char* name, char type, uint32_t cls,
                                              const std::array<uint32_t, 5>& stats, uint32_t level)
{
    CharacterRecord rec;
    // The name is copied without its NUL, at most as long as the literal passed in.
    std::memcpy(rec.bytes.data() + CharacterRecord::kName, name, std::strlen(name));
    rec.bytes[CharacterRecord::kTypeName] = static_cast<uint8_t>(type);
    rec.SetU32(CharacterRecord::kClass, cls);
    // Half the class chooses the group: class 1 gives 0, and class 4 gives 2, which indexes
    // kHpBase and kMpBase.
    rec.bytes[CharacterRecord::kClassGroup] = static_cast<uint8_t>(cls / 2);
    rec.SetU32(CharacterRecord::kLevel, level);
    for (size_t i = 0; i < stats.size(); ++i)
        rec.SetU32(CharacterRecord::kWisdom + 4 * i, stats[i]);
    // Full: the class group's base and the constitution's and the wisdom's
    // share, as the client reckons its maxima.
    static constexpr uint32_t kHpBase[3] = {200, 80, 80}, kMpBase[3] = {50, 120, 120};
    // With integer division, the warrior (group 0, constitution 30, wisdom 40) gets HP 200 + 50 =
    // 250 and MP 50 + 56 = 106. The mage (group 2) gets HP 80 + 50 = 130 and MP 120 + 56 = 176.
    rec.SetU32(CharacterRecord::kHp, kHpBase[cls / 2] + stats[2] * 5 / 3);
    rec.SetU32(CharacterRecord::kMp, kMpBase[cls / 2] + stats[0] * 7 / 5);
    rec.SetU32(CharacterRecord::kMoney, static_cast<uint32_t>(kStartMoney));
    rec.SetU32(CharacterRecord::kServerValue28, kHonour);
    return rec;
}

Bytes CDemoServer::CharacterRecordBytes(const Wanderer& c) const
{
    CByteWriter w;
    // Ten bytes: id, x, y and type as u16, then two zero bytes.
    w.U16(c.id).U16(static_cast<uint32_t>(c.x)).U16(static_cast<uint32_t>(c.y)).U16(c.type).U8(0).U8(0);
    return w.Buffer();
}

void CDemoServer::Handle(const uint8_t* p, size_t n)
{
    const int cmd = p[0];
    // p[0] is a byte, so it always indexes inside m_seen's 256 counters.
    ++m_seen[cmd];
    if (m_entered)
        ++m_afterEntry;
    m_log.emplace_back(p, p + n);
    if (m_log.size() > kLogSize)
        m_log.pop_front();
    // The first area that claims a command ends its handling, and the server's own cases below
    // never see it.
    for (auto& area : m_areas)
        if (area->Handle(p, n))
            return;
    CByteReader r(p, n);
    r.Skip(1);
    switch (cmd) {
    case kCmdLogin: {
        AccountRecord& account = m_login;
        account.Clear();
        // The buffer holds 13 bytes, so the 12-byte ID is always NUL-terminated.
        char id[13] = {};
        std::memcpy(id, p + 1, 12);
        account.SetText(AccountRecord::kId, AccountRecord::kIdSize, id);
        // The forms' account text (in the password's place) is the ID.
        account.SetText(AccountRecord::kPassword, AccountRecord::kPasswordSize, id);
        account.SetText(AccountRecord::kResidentNumber, AccountRecord::kResidentNumberSize, kPersonalNumber);
        m_gameMaster = std::strncmp(id, kGameMasterPrefix, std::strlen(kGameMasterPrefix)) == 0;
        account.SetI16(AccountRecord::kLevel, m_gameMaster ? AccountRecord::kGmLevel : 1);
        // Deleted characters are left out of the slot list the login sends.
        if (!m_deleted.contains(FoldedName(kCharacterName)))
            account.SetSlot(1, 0, kCharacterName, static_cast<int>(m_record.U32(CharacterRecord::kLevel)));
        if (!m_deleted.contains(FoldedName(kMageName)))
            account.SetSlot(kMageSlot, 2, kMageName, static_cast<int>(m_mage.U32(CharacterRecord::kLevel)));
        Bytes reply = {kCmdLogin, 5, 0};
        reply.insert(reply.end(), account.bytes.begin(), account.bytes.end());
        Send(reply);
        break;
    }
    case kCmdRegister:
        Send({kCmdRegister, 0});
        break;
    case kCmdCharacterName:
        // Any name is free; the new character's record follows as field 50.
        Send({kCmdCharacterName, 0});
        break;
    case kCmdVersion:
        Send(U16Packet(kCmdVersion, kVersion));
        break;
    case kCmdChoice:
        // [2][1][6][12-byte name]: the character chosen plays under its name;
        // the mage has a record of its own.
        if (strncasecmp(reinterpret_cast<const char*>(p + 3), kMageName, 12) == 0)
            m_record = m_mage;
        // A non-empty name in the choice replaces the record's name.
        if (p[3] != 0)
            m_record.SetWireName(p + 3);
        Send(U16Packet(kCmdChoice, kPlayerId));
        break;
    case kCmdReady:
        Send({kCmdReady, 1});
        break;
    case kCmdColonyExists:
        Send({kCmdColonyExists, 1});
        break;
    case kCmdFieldRequest: {
        const uint16_t id = r.U16();
        AnswerField(id, r.U8());
        break;
    }
    case kCmdEnter: {
        // [3][stage + 1][x][y]: any stage the client names is let in, at
        // the cell it asks for; the wanderers are in the town.
        m_stage = std::clamp(static_cast<int>(r.U8()) - 1, 0, kStageCount - 1);
        m_x = r.U16();
        m_y = r.U16();
        CByteWriter w;
        w.U8(kCmdEnter).U16(kPlayerId).U8(0).U16(static_cast<uint32_t>(m_x)).U16(static_cast<uint32_t>(m_y));
        w.U16(0).U8(0).U8(0);
        Send(w.Buffer());
        for (const Wanderer& c : InSight()) {
            // An appearance has a byte between the id and the cell.
            const Bytes rec = CharacterRecordBytes(c);
            // The appearance takes command 4, the id, a zero byte, then the rest of the record: x,
            // y, type and the two zero bytes.
            Bytes appear = {4, rec[0], rec[1], 0};
            appear.insert(appear.end(), rec.begin() + 2, rec.end());
            Send(appear);
        }
        m_entered = true;
        m_lastWander = plat::NowMs();
        // Areas learn of the entry after the replies are queued; the colony, for one, starts its
        // calendar here.
        for (auto& area : m_areas)
            area->Entered();
        break;
    }
    case kCmdStep: {
        m_x = r.U16();
        m_y = r.U16();
        // Steps are kept up to kMaxSteps over all clients; the ones after that are answered but
        // not kept.
        if (m_steps.size() < kMaxSteps)
            m_steps.emplace_back(m_x, m_y);
        // Where the player now stands, and who is in sight.
        CByteWriter w;
        w.U8(kCmdStep).U16(static_cast<uint32_t>(m_x)).U16(static_cast<uint32_t>(m_y));
        // The count of wanderers in sight comes before their records, so the client knows how many
        // follow.
        w.U16(static_cast<uint32_t>(InSight().size()));
        for (const Wanderer& c : InSight()) {
            const Bytes rec = CharacterRecordBytes(c);
            w.Bytes(rec.data(), rec.size());
        }
        Send(w.Buffer());
        ++m_echoes;
        break;
    }
    case kCmdLeave:
        // Leaving the field stops Wander; the areas' ticks go on.
        m_entered = false;
        break;
    case kCmdFieldSend:
        TakeField(p, n);
        break;
    default:
        break;  // taken and dropped
    }
}

// [52][u16 id][u8 field][payload]: the player's fields from the record the
// server keeps, a wanderer's from its kind; nothing for anyone else.
void CDemoServer::AnswerField(uint16_t id, int field)
{
    const int size = CharacterFieldReceiveSize(field);
    // A field with no receive size gets no reply.
    if (size < 0)
        return;
    CharacterRecord rec;
    if (id == kPlayerId) {
        rec = m_record;
    } else if (const Wanderer* c = FindWanderer(id)) {
        // A wanderer's record is built anew each time: its name, class and level; each stat at 8 +
        // level; HP 100; and fame 1000 + 10 × level. Level 5 gives stats of 13 and fame 1050.
        std::memcpy(rec.bytes.data(), c->name, std::strlen(c->name));
        rec.SetU32(CharacterRecord::kClass, c->cls);
        rec.SetU32(CharacterRecord::kLevel, c->level);
        for (size_t off = CharacterRecord::kWisdom; off <= CharacterRecord::kCourage; off += 4)
            rec.SetU32(off, 8 + c->level);
        rec.SetU32(CharacterRecord::kHp, 100);
        rec.SetU16(CharacterRecord::kFame, 1000 + 10 * c->level);
    } else {
        return;
    }
    Bytes reply = U16Packet(kCmdFieldRequest, id);
    reply.push_back(static_cast<uint8_t>(field));
    // The payload is zero-filled to the receive size, so a field with no place and nothing kept
    // goes out as zeros.
    Bytes payload(static_cast<size_t>(size), 0);
    size_t offset = 0, width = 0;
    // Fields placed in the record copy at most the smaller of their width and the payload. The
    // fields kept apart are answered only for the player.
    if (FieldPlace(field, offset, width))
        std::copy_n(rec.bytes.begin() + static_cast<std::ptrdiff_t>(offset), std::min<size_t>(width, payload.size()),
                    payload.begin());
    else if (auto kept = m_kept.find(field); id == kPlayerId && kept != m_kept.end())
        std::copy_n(kept->second.begin(), std::min(kept->second.size(), payload.size()), payload.begin());
    reply.insert(reply.end(), payload.begin(), payload.end());
    Send(reply);
}

// [53][u8 field][payload]: the plain fields go into the record as they
// came, but for the name, which the server keeps; the spent points into
// their places; the recall point and the wanted and jail times are kept
// as sent; the item lists are the trade area's.
void CDemoServer::TakeField(const uint8_t* p, size_t n)
{
    const int field = p[1];
    // A 28-byte field 55 is seven u32 values, stored in this order: strength, agility,
    // constitution, courage, wisdom, remaining points and level.
    if (field == 55 && n == 2 + 28) {
        CByteReader r(p + 2, n - 2);
        for (size_t off : {CharacterRecord::kStrength, CharacterRecord::kAgility, CharacterRecord::kConstitution,
                           CharacterRecord::kCourage, CharacterRecord::kWisdom, CharacterRecord::kRemain,
                           CharacterRecord::kLevel})
            m_record.SetU32(off, r.U32());
        return;
    }
    if (field == 63 || field == 68 || field == 69) {
        // These fields are kept whole, as sent, and AnswerField returns them to the player.
        m_kept[field].assign(p + 2, p + n);
        return;
    }
    size_t offset = 0, width = 0;
    // A field is dropped when it is the name, has no place, or has a payload of the wrong size.
    if (field == 0 || field == 1 || !FieldPlace(field, offset, width) || n != 2 + width)
        return;
    // The name is saved before the copy and restored after it, so a field whose range covers the
    // name, such as 50, cannot change it.
    std::array<uint8_t, CharacterRecord::kNameSize> name{};
    std::copy_n(m_record.bytes.begin() + CharacterRecord::kName, name.size(), name.begin());
    std::copy_n(p + 2, width, m_record.bytes.begin() + static_cast<std::ptrdiff_t>(offset));
    std::copy(name.begin(), name.end(), m_record.bytes.begin() + CharacterRecord::kName);
}

std::span<const CDemoServer::Wanderer> CDemoServer::InSight() const
{
    // Wanderers are in sight only in stage 0; every other stage shows nobody.
    return m_stage == 0 ? std::span<const Wanderer>(m_wanderers) : std::span<const Wanderer>();
}

void CDemoServer::Wander()
{
    const uint32_t now = plat::NowMs();
    if (now - m_lastWander < kWanderMs)
        return;
    m_lastWander = now;
    // One of them takes a short walk near home each time.
    Wanderer& c = m_wanderers[Rand() % m_wanderers.size()];
    const uint32_t step = Rand();
    // dx and dy come from different bits of the same number, each in the range −2 to 2.
    const int dx = static_cast<int>(step % 5) - 2;
    const int dy = static_cast<int>((step >> 4) % 5) - 2;
    // A wanderer never strays more than 3 cells from home on either axis.
    c.x = std::clamp(c.x + dx, c.homeX - 3, c.homeX + 3);
    c.y = std::clamp(c.y + dy, c.homeY - 3, c.homeY + 3);
    // Command 12 is followed by the wanderer's 10-byte record with its new cell.
    Bytes move = {12};
    const Bytes rec = CharacterRecordBytes(c);
    move.insert(move.end(), rec.begin(), rec.end());
    Send(move);
}
