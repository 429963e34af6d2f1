/*
 * Serves one board or mail connection at a time as text request lines. Pump accepts a connection,
 * which resets the session fields, then reads what has come, frames it in Serve into request lines
 * or an announced upload, and writes the queued replies. The first line names the board or the
 * mailbox's owner. Later lines page, search, read or delete entries and are answered by SendPage
 * or SendEntry through the record builders. An upload becomes an entry in TakeUpload: it is put at
 * the front of the board, or delivered to each recipient's mailbox. Boards and mailboxes last as
 * long as the server; only the session fields are cleared on each accept.
 */
#include "demoserver/DemoBoardServer.h"

#include <poll.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "datafiles/BoardRecordWriter.h"
#include "demoserver/DemoServer.h"

namespace {

// The index of the matching name is the index into m_boards; a first line that matches none of
// them leaves the free board, index 0.
constexpr const char* kBoardNames[3] = {"BOARD", "NOTICE", "BUG"};
// Where the client's uploads keep their fields.
constexpr size_t kPostHeader = 156, kMailHeader = 328;
// Offsets are counted from the first byte after the 4-byte length field, which is where
// TakeUpload's pointer starts.
constexpr size_t kPostName = 8, kPostLogin = 25, kPostTitle = 68;
// The mail title comes after the recipients: 37 + 10 × 17 = 207, which is below 240.
constexpr size_t kMailName = 8, kMailLogin = 25, kMailTitle = 240;
// These widths bound each read in TextAt, so a field with no NUL is cut at its width.
constexpr size_t kNameSize = 17, kLoginSize = 12, kTitleSize = 80;
// A mail's ten recipients, a name field each.
constexpr size_t kMailRecipients = 37, kRecipientSlots = 10;
// The length of an upload is 4 decimal digits.
constexpr size_t kLengthField = 4;
// A request line is short; more without a line feed is no request.
constexpr size_t kMaxLine = 256;
// What one board keeps, and the request lines kept for Requests(); the
// oldest go first.
constexpr size_t kMaxEntries = 500;
// Handle drops the oldest line from the front once this many are held.
constexpr size_t kMaxRequests = 4096;
// The connections whose bytes Sessions() keeps, and how much of each.
constexpr size_t kSessionsKept = 8;
// ReadAvailable stops appending to a session once it reaches this size.
constexpr size_t kSessionBytes = 64 * 1024;
// A client that leaves this much of the output unread is let go.
constexpr size_t kMaxUnsent = 1 << 20;
// What the server writes into the date of a new entry.
constexpr const char* kToday = "2026-03-01";

// This is one more than the number of line feeds: "a\nb" gives 2, and an empty body gives 1.
uint32_t CountLines(const std::string& body)
{
    return static_cast<uint32_t>(std::count(body.begin(), body.end(), '\n')) + 1;
}

// A NUL-terminated text of at most n bytes at data + offset.
std::string TextAt(const uint8_t* data, size_t offset, size_t n)
{
    // Callers keep offset + n inside the buffer. In TakeUpload the upload is longer than its
    // header, so every field read from the header fits.
    const char* p = reinterpret_cast<const char*>(data + offset);
    return std::string(p, strnlen(p, n));
}

// In any case, as the font shows every text in capitals.
bool Contains(const std::string& text, const std::string& part)
{
    // Both sides are folded, so "SWORD" finds "Selling a sword". Only ASCII A–Z are folded.
    return FoldedName(text).find(FoldedName(part)) != std::string::npos;
}

}  // namespace

CDemoBoardServer::CDemoBoardServer(Kind kind, uint16_t port) : m_kind(kind)
{
    m_listening = m_listener.Listen(port) == 0;
    const char* writers[] = {"Arin", "Bram", "Cora", "Dain"};
    const char* topics[] = {"Selling a sword", "Looking for a group", "The pond by the square",
                            "Who keeps the tower?", "Lost my shield", "Trade at noon"};
    // Posts are counted down and pushed to the back, so the vector starts with the highest number;
    // this is the newest-first order that Post keeps. For n = 18 the post gets topics[0],
    // writers[2] "Cora" and the login "town02".
    for (int n = kFreeBoardPosts; n >= 1; --n) {
        char title[64], date[16];
        std::snprintf(title, sizeof title, "%s (%d)", topics[n % 6], n);
        std::snprintf(date, sizeof date, "2026-02-%02d", n);
        const std::string who = writers[n % 4];
        // Only a writer of "Arin" (n % 4 == 0) gets the login "arin01"; every other post gets
        // "town0" plus n % 4.
        m_boards[0].push_back({n, who, who == "Arin" ? "arin01" : "town0" + std::to_string(n % 4), date, title,
                               "Hello from " + who + ".\nThis is post number " + std::to_string(n) +
                                   " of the free board.\nAnswer with the write button."});
    }
    m_boards[1].push_back({2, "Warden", "gm", "2026-02-20", "Boards and mail",
                           "The notice board is written by game masters.\nEveryone writes on the free board."});
    m_boards[1].push_back({1, "Warden", "gm", "2026-02-01", "Welcome to the sample town",
                           "This town is a synthetic world for trying the client.\nWalk, read and write."});
    m_boards[2].push_back({1, "Bram", "town01", "2026-02-10", "The tower has no door",
                           "Walking round the tower I found no way in.\nIs that right?"});
    // The characters' boxes exist from the start, so Deliver finds them before their owners ever
    // connect.
    if (m_kind == Kind::Mail)
        for (const std::string& name : CDemoServer::CharacterNames())
            OpenMailbox(name);
}

CDemoBoardServer::~CDemoBoardServer()
{
    if (m_registered)
        plat::Loop().RemoveEventSource(this);
}

void CDemoBoardServer::Register()
{
    plat::Loop().AddEventSource(this);
    m_registered = true;
}

void CDemoBoardServer::AppendPollFds(std::vector<struct pollfd>& fds)
{
    // POLLOUT is asked for only while replies wait, so a socket that can be written but has
    // nothing to send does not wake the loop.
    if (m_conn.IsValid())
        fds.push_back({m_conn.Fd(), static_cast<short>(POLLIN | (m_out.empty() ? 0 : POLLOUT)), 0});
}

void CDemoBoardServer::Pump()
{
    if (!m_listening)
        return;
    // A new connection is a board opened afresh: the last one is done.
    if (m_listener.Accept(m_conn)) {
        ++m_connections;
        // At most kSessionsKept logs are kept: the oldest is dropped before the new empty one is
        // added.
        if (m_sessions.size() >= kSessionsKept)
            m_sessions.pop_front();
        m_sessions.emplace_back();
        m_in.clear();
        m_out.clear();
        m_board = -1;
        m_owner.clear();
        m_named = false;
        m_filter = 0;
        m_page = 0;
        m_shown = 0;
        m_awaitingUpload = false;
    }
    if (!m_conn.IsValid())
        return;
    // Bytes are read, then answered, then sent, so replies to this pass's requests go out in the
    // same Pump.
    ReadAvailable();
    Serve();
    Flush();
}

void CDemoBoardServer::ReadAvailable()
{
    // The size before receiving marks where the new bytes start, so only those are copied into the
    // session log.
    const size_t before = m_in.size();
    // When the peer closes or the receive fails, the connection is closed, but the bytes already
    // read are still served in this pass.
    if (!ReceiveAvailable(m_conn, m_in))
        m_conn.Close();
    if (!m_sessions.empty()) {
        std::string& session = m_sessions.back();
        // The copy is capped at the room left in the session. With 65000 bytes logged and 1000 new
        // ones, n = min(1000, 536) = 536.
        const size_t n = std::min(m_in.size() - before, kSessionBytes - std::min(kSessionBytes, session.size()));
        session.append(m_in.begin() + static_cast<std::ptrdiff_t>(before),
                       m_in.begin() + static_cast<std::ptrdiff_t>(before + n));
    }
}

// After "W\n" the input may hold an upload: its length in 3 digits and a
// NUL, or in 4 digits followed by the header's first byte, which is 0. A
// request line never holds a NUL. Undecided while too little has come.
CDemoBoardServer::Start CDemoBoardServer::UploadAt(size_t off, size_t& total) const
{
    total = 0;
    // At most five bytes are looked at: four length digits and the byte after them.
    for (size_t i = 0; i <= kLengthField; ++i) {
        if (off + i >= m_in.size())
            return Start::Undecided;
        const uint8_t c = m_in[off + i];
        // "123\0" gives Upload with total 123 (NUL at i = 3). "0456" followed by a 0 gives Upload
        // with total 456 (NUL at i = 4). In both cases the header starts kLengthField bytes after
        // off.
        if (c == 0 && i >= kLengthField - 1)
            return Start::Upload;
        // "LS" stops at 'L', and "12\0" stops at the early NUL. A fifth byte that is a digit also
        // makes the input a line.
        if (c < '0' || c > '9' || i == kLengthField)
            return Start::Line;
        total = total * 10 + (c - '0');
    }
    return Start::Line;
}

void CDemoBoardServer::Serve()
{
    // off counts the bytes taken. They are erased once at the end rather than after each request.
    size_t off = 0;
    for (;;) {
        const size_t left = m_in.size() - off;
        if (left == 0)
            break;
        if (m_awaitingUpload) {
            // The announced upload is taken whenever it comes: requests
            // sent meanwhile (a reload after a refused Send, say) are
            // answered and the upload is still awaited.
            size_t total = 0;
            const Start start = UploadAt(off, total);
            // The start is too short to decide, so everything from off onward waits for the next
            // Pump.
            if (start == Start::Undecided)
                break;
            if (start == Start::Upload) {
                // The upload is taken only when it is whole: a total of 200 needs 204 bytes left.
                if (left < kLengthField + total)
                    break;
                // The copy is kept even for a header-only upload, so LastUpload shows uploads that
                // were given up as well.
                m_lastUpload.assign(m_in.begin() + static_cast<std::ptrdiff_t>(off),
                                    m_in.begin() + static_cast<std::ptrdiff_t>(off + kLengthField + total));
                const size_t header = m_kind == Kind::Mail ? kMailHeader : kPostHeader;
                // A header alone is an upload given up: nothing is kept.
                if (total > header)
                    TakeUpload(m_in.data() + off + kLengthField, total);
                off += kLengthField + total;
                // Only a whole upload clears the wait; request lines handled meanwhile leave it
                // set.
                m_awaitingUpload = false;
                continue;
            }
        }
        const auto begin = m_in.begin() + static_cast<std::ptrdiff_t>(off);
        const auto end = std::find(begin, m_in.end(), static_cast<uint8_t>('\n'));
        if (end == m_in.end()) {
            // An unfinished line over kMaxLine bytes is thrown away entirely. A shorter one stays
            // for the rest to arrive.
            if (left > kMaxLine)
                off = m_in.size();
            break;
        }
        std::string line(begin, end);
        // A trailing CR is removed, so lines ending in CR LF compare equal to the bare request
        // names.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // off moves past the line feed before Handle runs, so the next pass starts at the next
        // request.
        off = static_cast<size_t>(end - m_in.begin()) + 1;
        Handle(line);
    }
    m_in.erase(m_in.begin(), m_in.begin() + static_cast<std::ptrdiff_t>(off));
}

CDemoBoardServer::Board* CDemoBoardServer::Current()
{
    if (m_kind == Kind::Mail) {
        // m_owner is empty until a mailbox opens, and no box has an empty key, so there is no
        // current box before then.
        const auto box = m_mailboxes.find(m_owner);
        return box != m_mailboxes.end() ? &box->second : nullptr;
    }
    // m_board stays -1 until the first line, so a board server answers nothing before it.
    return m_board >= 0 ? &m_boards[m_board] : nullptr;
}

CDemoBoardServer::Board* CDemoBoardServer::OpenMailbox(const std::string& owner)
{
    // Empty names, and names longer than a record's name field allows, get no box.
    if (owner.empty() || owner.size() > kMaxOwner)
        return nullptr;
    // The key is folded, so "ARIN" and "arin" open the same box.
    const std::string key = FoldedName(owner);
    if (const auto box = m_mailboxes.find(key); box != m_mailboxes.end())
        return &box->second;
    if (m_mailboxes.size() >= kMaxMailboxes)
        return nullptr;
    // operator[] creates the box here. Pointers to std::map values stay valid when other boxes are
    // added later.
    Board& box = m_mailboxes[key];
    box.push_back({1, "Warden", "gm", "2026-02-28", "Welcome",
                   "Welcome to the sample town.\nYour mail arrives here; write with the write button."});
    return &box;
}

void CDemoBoardServer::Handle(const std::string& line)
{
    // Request lines are recorded before any check, so a line that gets no answer is still in
    // Requests().
    if (m_requests.size() >= kMaxRequests)
        m_requests.erase(m_requests.begin());
    m_requests.push_back(line);
    if (!m_named) {
        // The first line names the board, or the mailbox's owner.
        m_named = true;
        // A mail server also sets m_board, but Current looks only at m_owner for mail.
        m_board = 0;
        for (int i = 0; i < 3; ++i)
            if (line == kBoardNames[i])
                m_board = i;
        // If no box can be opened, m_owner stays empty and every later request on this connection
        // gets no reply.
        if (m_kind == Kind::Mail && OpenMailbox(line))
            m_owner = FoldedName(line);
        m_filter = 0;
        SendPage();
        return;
    }
    Board* board = Current();
    if (!board)
        return;
    // A number that no entry has gives board->size(). SendEntry and the DD branch treat that as
    // out of range.
    auto indexOf = [board](int32_t number) {
        for (size_t i = 0; i < board->size(); ++i)
            if ((*board)[i].number == number)
                return i;
        return board->size();
    };
    // This is the text after the two-letter command: "LTsword" gives "sword", and "DD12" gives
    // "12".
    const std::string rest = line.size() > 2 ? line.substr(2) : "";
    if (line == "LS") {
        m_filter = 0;
        m_page = 0;
        SendPage();
    } else if (line == "F") {
        // The page can go past the end here; SendPage pulls it back to the last page.
        m_page = m_page > 0 ? m_page - 1 : 0;
        SendPage();
    } else if (line == "B") {
        m_page += 1;
        SendPage();
    } else if (line == "Z") {
        SendPage();
    } else if (line == "A" || line == "N") {
        // A and N read the entry next to the last one read, by index; at either end of the board
        // they send nothing.
        if (line == "A" && m_shown > 0)
            SendEntry(m_shown - 1);
        else if (line == "N" && m_shown + 1 < board->size())
            SendEntry(m_shown + 1);
    } else if (line == "W") {
        // Only the flag is set here. Serve takes the upload itself when its bytes arrive, whatever
        // lines come first.
        m_awaitingUpload = true;
    } else if (line.rfind("DD", 0) == 0) {
        // atoi gives 0 for text that is not a number. Post and the constructor number entries from
        // 1, so 0 matches nothing.
        const size_t i = indexOf(std::atoi(rest.c_str()));
        if (i < board->size())
            board->erase(board->begin() + static_cast<std::ptrdiff_t>(i));
        SendPage();
    } else if (line.rfind("LT", 0) == 0 || line.rfind("LD", 0) == 0 || line.rfind("LI", 0) == 0) {
        // line[1] is the search's letter: 'T', 'D' or 'I'. SendPage applies it to every later list
        // until an LS.
        m_filter = line[1];
        m_filterText = rest;
        m_page = 0;
        SendPage();
    } else if (!line.empty() && std::all_of(line.begin(), line.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        SendEntry(indexOf(std::atoi(line.c_str())));
    }
}

std::vector<uint8_t> CDemoBoardServer::ListRecord(const Entry& e) const
{
    BoardRecordFields f;
    f.number = e.number;
    f.name = e.name;
    f.loginId = e.login;
    f.date = e.date;
    // The body size counts the terminating NUL: a 10-byte body gives 11.
    f.bodySize = static_cast<uint32_t>(e.body.size() + 1);
    f.lines = CountLines(e.body);
    f.title = e.title;
    return m_kind == Kind::Mail ? MailRecord(f) : BoardRecord(f);
}

void CDemoBoardServer::SendPage()
{
    Board* board = Current();
    if (!board)
        return;
    // The list shows the last search's entries, else the whole board.
    std::vector<size_t> shown;
    for (size_t i = 0; i < board->size(); ++i) {
        const Entry& e = (*board)[i];
        const bool match = m_filter == 'T'   ? Contains(e.title, m_filterText)
                           : m_filter == 'D' ? Contains(e.date, m_filterText)
                           : m_filter == 'I' ? FoldedName(e.login) == FoldedName(m_filterText) ||
                                                   FoldedName(e.name) == FoldedName(m_filterText)
                                             : true;
        if (match)
            shown.push_back(i);
    }
    // Going past the end falls back to the last page. With 17 entries shown and page 3, 45 ≥ 17,
    // so the page becomes (17 + 14) / 15 − 1 = 1.
    if (m_page * kPageRows >= shown.size() && m_page > 0)
        m_page = (shown.size() + kPageRows - 1) / kPageRows - 1;
    // The marker goes out even when no row follows, so the client always receives a list.
    const std::vector<uint8_t> marker = BoardListMarker();
    m_out.insert(m_out.end(), marker.begin(), marker.end());
    for (size_t row = m_page * kPageRows; row < shown.size() && row < (m_page + 1) * kPageRows; ++row) {
        const std::vector<uint8_t> record = ListRecord((*board)[shown[row]]);
        m_out.insert(m_out.end(), record.begin(), record.end());
    }
}

void CDemoBoardServer::SendEntry(size_t index)
{
    Board* board = Current();
    if (!board || index >= board->size())
        return;
    // The entry read last changes only when the entry exists; A and N move from it.
    m_shown = index;
    const Entry& e = (*board)[index];
    BoardRecordFields f;
    f.number = e.number;
    f.name = e.name;
    f.loginId = e.login;
    f.date = e.date;
    f.lines = CountLines(e.body);
    f.title = e.title;
    const std::vector<uint8_t> reply = BoardReadReply(f, e.body, m_kind == Kind::Mail);
    m_out.insert(m_out.end(), reply.begin(), reply.end());
}

void CDemoBoardServer::TakeUpload(const uint8_t* upload, size_t size)
{
    Board* board = Current();
    if (!board)
        return;
    const bool mail = m_kind == Kind::Mail;
    const size_t header = mail ? kMailHeader : kPostHeader;
    Entry e;
    e.name = TextAt(upload, mail ? kMailName : kPostName, kNameSize);
    e.login = TextAt(upload, mail ? kMailLogin : kPostLogin, kLoginSize);
    e.title = TextAt(upload, mail ? kMailTitle : kPostTitle, kTitleSize);
    // The body is everything after the header, cut at its first NUL. Serve passes only uploads
    // longer than the header.
    e.body = TextAt(upload, header, size - header);
    e.date = kToday;
    // The count goes up for each mail as well, even one that reaches no box.
    ++m_uploads;
    if (mail)
        Deliver(e, upload);
    else
        Post(*board, e);
}

void CDemoBoardServer::Post(Board& box, Entry e)
{
    // The new entry gets one more than the highest number present: a board holding 18…1 gives 19,
    // and an empty board gives 1. Any number the caller set is replaced.
    e.number = 1;
    for (const Entry& old : box)
        e.number = std::max(e.number, old.number + 1);
    // The entry goes in at the front, keeping the newest first. Past kMaxEntries the oldest, at
    // the back, is dropped.
    box.insert(box.begin(), e);
    if (box.size() > kMaxEntries)
        box.pop_back();
}

void CDemoBoardServer::Deliver(const Entry& mail, const uint8_t* header)
{
    std::vector<std::string> reached, unknown;
    for (size_t i = 0; i < kRecipientSlots; ++i) {
        // Recipient slot i starts at 37 + 17 × i, so slot 9 starts at 190.
        const std::string to = TextAt(header, kMailRecipients + i * kNameSize, kNameSize);
        // Empty slots are skipped. reached holds the folded keys, so a name given twice in any
        // case is delivered once.
        if (to.empty() || std::find(reached.begin(), reached.end(), FoldedName(to)) != reached.end())
            continue;
        const auto box = m_mailboxes.find(FoldedName(to));
        if (box == m_mailboxes.end()) {
            // Unknown names are kept once each, in the spelling first written, for the note.
            auto same = [&to](const std::string& u) { return FoldedName(u) == FoldedName(to); };
            if (std::none_of(unknown.begin(), unknown.end(), same))
                unknown.push_back(to);
            continue;
        }
        reached.push_back(box->first);
        Post(box->second, mail);
    }
    // The note goes to the box of the name that opened this connection, not to the name written in
    // the upload.
    Board* mine = Current();
    if (unknown.empty() || !mine)
        return;
    std::string names;
    for (const std::string& to : unknown)
        names += (names.empty() ? "" : ", ") + to;
    // The title is cut to kTitleSize − 1 characters so that it fits its field with its NUL. The 0
    // for the number is replaced by Post.
    Entry note = {0, kPostmaster, "", kToday, ("Not delivered: " + mail.title).substr(0, kTitleSize - 1),
                  "No mailbox here is named " + names + ".\nYour mail \"" + mail.title +
                      "\" did not go to " + (unknown.size() > 1 ? "them." : "that name.")};
    Post(*mine, note);
}

void CDemoBoardServer::Flush()
{
    // The connection is dropped when sending fails or more than kMaxUnsent bytes pile up. m_out is
    // cleared so its bytes do not go to the next connection.
    if (m_conn.IsValid() && (!SendPending(m_conn, m_out) || m_out.size() > kMaxUnsent)) {
        m_conn.Close();
        m_out.clear();
    }
}
