/*
 * A single process-wide loop that merges four inputs into passes run by Step: messages posted from
 * any thread, raw input pulled from the backend, event sources pumped each pass, and window
 * timers. PostMessage queues under m_postLock and bumps an eventfd, so a backend Wait that polls
 * that descriptor ends early. Each pass delivers posted messages before input, then the held focus
 * loss, then due timers, and only then the idle hook and an optional wait. PumpDuringBox is a
 * narrower pass used while a modal box runs, guarded by m_boxDispatch and m_inTimers against
 * re-entry. Timers are marked dead rather than erased, so index loops stay valid until
 * RunDueTimers sweeps them.
 */
#include "platform/Loop.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>

#include "platform/Clock.h"

namespace plat {

namespace {
// Compares by signed difference, so it survives the millisecond counter wrapping: with now 5 and
// due 0xFFFFFFF0, now - due is 21 and the timer counts as due. This holds while the two are less
// than 2^31 ms apart.
bool Due(uint32_t now, uint32_t due) { return static_cast<int32_t>(now - due) >= 0; }
// What a box's loop delivers: notices of the services, which hold nothing
// of the box's caller.
bool IsNotice(uint32_t msg) { return msg == kMmMciNotify || msg == kMsgHostLookupDone; }
}  // namespace

CMessageLoop& Loop()
{
    static CMessageLoop loop;
    return loop;
}

CMessageLoop::CMessageLoop()
{
    // On failure m_wakeFd stays -1; every use checks it, so the loop still runs, just without
    // early wake-ups.
    m_wakeFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
}

CMessageLoop::~CMessageLoop()
{
    if (m_wakeFd >= 0)
        ::close(m_wakeFd);
}

void CMessageLoop::SetWindowHandlers(IWindowHandler* view, IWindowHandler* frame)
{
    m_view = view;
    m_frame = frame;
}

void CMessageLoop::PostMessage(IMessageTarget* target, uint32_t msg, uintptr_t wParam, intptr_t lParam)
{
    {
        std::lock_guard<std::mutex> lock(m_postLock);
        m_posted.push_back(Posted{target, msg, wParam, lParam});
    }
    if (m_wakeFd >= 0) {
        uint64_t one = 1;
        // Adds 1 to the eventfd counter outside the lock. The result is ignored: the message is
        // queued either way, and the wake only shortens a wait.
        ssize_t r = ::write(m_wakeFd, &one, sizeof one);
        (void)r;
    }
}

size_t CMessageLoop::RemovePosted(IMessageTarget* target, uint32_t msg, intptr_t lParam)
{
    std::lock_guard<std::mutex> lock(m_postLock);
    const size_t before = m_posted.size();
    m_posted.erase(std::remove_if(m_posted.begin(), m_posted.end(),
                                  [&](const Posted& p) {
                                      // wParam plays no part in the match.
                                      return p.msg == msg && p.lParam == lParam &&
                                             (!target || p.target == target);
                                  }),
                   m_posted.end());
    return before - m_posted.size();
}

void CMessageLoop::PostQuitMessage(int exitCode)
{
    // Only sets flags and writes no wake-up, so a Wait already under way runs to its timeout; Step
    // checks m_quit between its stages.
    m_quit = true;
    m_exitCode = exitCode;
}

bool CMessageLoop::SetTimer(IMessageTarget* window, uint32_t id, uint32_t periodMs, TimerProc proc)
{
    const uint32_t now = NowMs();
    for (Timer& t : m_timers) {
        // Dead entries that are not yet swept are skipped, so re-setting a timer killed during
        // this pass appends a new one. Restarting counts the period from now.
        if (t.live && t.window == window && t.id == id) {
            t.period = periodMs;
            t.due = now + periodMs;
            t.proc = std::move(proc);
            return true;
        }
    }
    // push_back may reallocate m_timers; RunDueTimers copies what it needs before calling a proc
    // for this reason.
    m_timers.push_back(Timer{window, id, periodMs, now + periodMs, std::move(proc), true});
    return true;
}

bool CMessageLoop::KillTimer(IMessageTarget* window, uint32_t id)
{
    for (Timer& t : m_timers) {
        if (t.live && t.window == window && t.id == id) {
            // Marked dead, not erased, so a KillTimer called from inside a timer's proc does not
            // shift the indexes RunDueTimers walks.
            t.live = false;
            return true;
        }
    }
    return false;
}

void CMessageLoop::ForgetTarget(IMessageTarget* window)
{
    {
        std::lock_guard<std::mutex> lock(m_postLock);
        m_posted.erase(std::remove_if(m_posted.begin(), m_posted.end(),
                                      [window](const Posted& p) { return p.target == window; }),
                       m_posted.end());
    }
    for (Timer& t : m_timers)
        if (t.window == window)
            t.live = false;
}

void CMessageLoop::AddEventSource(IEventSource* source)
{
    // Adding a source twice has no effect.
    if (std::find(m_sources.begin(), m_sources.end(), source) == m_sources.end())
        m_sources.push_back(source);
}

void CMessageLoop::RemoveEventSource(IEventSource* source)
{
    m_sources.erase(std::remove(m_sources.begin(), m_sources.end(), source), m_sources.end());
}

void CMessageLoop::PumpSources()
{
    // A source may remove itself (or another) while pumping.
    std::vector<IEventSource*> sources = m_sources;
    // A source added during this loop is not in the copy and waits for the next call; one removed
    // is skipped by the membership check.
    for (IEventSource* s : sources)
        if (std::find(m_sources.begin(), m_sources.end(), s) != m_sources.end())
            s->Pump();
}

void CMessageLoop::PumpDuringBox()
{
    m_router.NoteOwnWindows(NowMs());
    PumpSources();
    // m_boxDispatch above zero means this box was opened from a notice or timer that an outer
    // PumpDuringBox delivered; then only the sources run.
    if (m_boxDispatch > 0 || m_quit)
        return;
    ++m_boxDispatch;
    // Notices posted by what a notice does wait for the next pass.
    for (size_t n = PendingMessages(); n > 0 && TakeNotice(); --n) {
    }
    RunDueTimers();
    --m_boxDispatch;
}

bool CMessageLoop::TakeNotice()
{
    Posted p{};
    {
        std::lock_guard<std::mutex> lock(m_postLock);
        // Takes the first notice wherever it sits; the other posted messages keep their order.
        auto it = std::find_if(m_posted.begin(), m_posted.end(), [](const Posted& q) { return IsNotice(q.msg); });
        if (it == m_posted.end())
            return false;
        p = *it;
        m_posted.erase(it);
    }
    // A message with a null target is dropped.
    if (p.target)
        p.target->OnMessage(p.msg, p.wParam, p.lParam);
    return true;
}

bool CMessageLoop::RunDueTimers()
{
    if (m_inTimers || m_timers.empty())
        return false;
    m_inTimers = true;
    bool any = false;
    const uint32_t now = NowMs();
    // Timers appended by a proc during this loop lie past count and first fire on a later pass.
    const size_t count = m_timers.size();
    for (size_t i = 0; i < count && !m_quit; ++i) {
        if (!m_timers[i].live || !Due(now, m_timers[i].due))
            continue;
        // The period keeps its phase; periods missed while the loop was
        // busy are dropped, not queued.
        m_timers[i].due += m_timers[i].period;
        // Phase is kept while one period behind: period 100, due 1000, now 1050 gives due 1100.
        // Further behind resets it: now 1350 gives 1100, still due, so due becomes 1450.
        if (Due(now, m_timers[i].due))
            m_timers[i].due = now + m_timers[i].period;
        // A copy: the proc may set timers, which moves the table.
        TimerProc proc = m_timers[i].proc;
        const uint32_t id = m_timers[i].id;
        IMessageTarget* window = m_timers[i].window;
        // A proc takes precedence; without one the window gets WM_TIMER with the id as wParam.
        if (proc)
            proc(id);
        else if (window)
            window->OnMessage(kWmTimer, id, 0);
        any = true;
    }
    m_timers.erase(std::remove_if(m_timers.begin(), m_timers.end(), [](const Timer& t) { return !t.live; }),
                   m_timers.end());
    m_inTimers = false;
    return any;
}

void CMessageLoop::InjectInput(const RawEvent& e) { m_input.push_back(e); }

size_t CMessageLoop::PendingMessages()
{
    std::lock_guard<std::mutex> lock(m_postLock);
    // Timers are not counted, only posted messages and input.
    return m_posted.size() + m_input.size();
}

bool CMessageLoop::TakeOne()
{
    Posted p{};
    bool havePosted = false;
    {
        std::lock_guard<std::mutex> lock(m_postLock);
        // Every posted message comes before any input, and Step repeats TakeOne until both are
        // empty. Messages posted by handlers are therefore delivered in the same pass, and ahead
        // of the next input event.
        if (!m_posted.empty()) {
            p = m_posted.front();
            m_posted.pop_front();
            havePosted = true;
        }
    }
    if (havePosted) {
        if (p.target)
            p.target->OnMessage(p.msg, p.wParam, p.lParam);
        return true;
    }
    if (!m_input.empty()) {
        RawEvent e = m_input.front();
        m_input.pop_front();
        m_router.Route(e, NowMs(), m_view, m_frame);
        return true;
    }
    return false;
}

bool CMessageLoop::Step()
{
    if (m_quit)
        return false;
    if (m_backend) {
        // A member scratch vector keeps its capacity between passes.
        m_inputScratch.clear();
        m_backend->PollInput(m_inputScratch);
        for (const RawEvent& e : m_inputScratch)
            m_input.push_back(e);
    }
    PumpSources();
    m_router.NoteOwnWindows(NowMs());

    bool any = false;
    while (!m_quit && TakeOne())
        any = true;
    if (!m_quit && m_router.ReportHeldFocusLoss(NowMs(), m_frame))
        any = true;

    // WM_TIMER comes last, one per due timer.
    if (!m_quit && RunDueTimers())
        any = true;
    if (m_quit)
        return false;
    // OnIdle gets the count of consecutive passes in which nothing was delivered, starting at 0.
    if (any)
        m_idleCount = 0;

    // Without an idle handler there is no wait, so Run spins through passes.
    if (!m_idle)
        return true;
    m_idle->OnIdle(m_idleCount++);
    if (m_quit)
        return false;

    uint32_t wait = m_idle->IdleWaitMs();
    // Waits only when the idle pass asks, a backend exists and nothing is queued. The descriptor
    // list is rebuilt each time: the eventfd first, then each source's.
    if (wait > 0 && m_backend && PendingMessages() == 0) {
        m_fds.clear();
        if (m_wakeFd >= 0)
            m_fds.push_back(pollfd{m_wakeFd, POLLIN, 0});
        for (IEventSource* s : m_sources)
            s->AppendPollFds(m_fds);
        m_backend->Wait(wait, m_fds);
    }
    // Drained every pass, waited or not, so a wake from a message already delivered does not cut
    // the next wait short. A read from the drained non-blocking descriptor fails and ends the
    // loop.
    if (m_wakeFd >= 0) {
        uint64_t drained;
        while (::read(m_wakeFd, &drained, sizeof drained) > 0) {
        }
    }
    return !m_quit;
}

int CMessageLoop::Run()
{
    while (Step()) {
    }
    return m_exitCode;
}

void CMessageLoop::Reset()
{
    {
        std::lock_guard<std::mutex> lock(m_postLock);
        m_posted.clear();
    }
    m_input.clear();
    m_timers.clear();
    m_sources.clear();
    m_backend = nullptr;
    m_idle = nullptr;
    m_view = nullptr;
    m_frame = nullptr;
    m_router.Reset();
    m_quit = false;
    m_exitCode = 0;
    m_idleCount = 0;
    m_inTimers = false;
    m_boxDispatch = 0;
}

}  // namespace plat
