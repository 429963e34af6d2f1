/*
 * Installs one handler for SIGTERM, SIGINT and SIGHUP that only records the signal number, and
 * saves each earlier action so RestoreExitSignals can put it back. g_taken marks the signals
 * actually taken, so a repeated install skips them and restore touches only those.
 */
#include "platform/ExitSignals.h"

#include <signal.h>

namespace plat {

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
constexpr int kSignalCount = sizeof kSignals / sizeof kSignals[0];

volatile sig_atomic_t g_signalled = 0;
struct sigaction g_before[kSignalCount];
bool g_taken[kSignalCount];

// Async-signal-safe: a store, nothing else.
void NoteSignal(int signo) { g_signalled = signo; }

}  // namespace

void InstallExitSignals()
{
    g_signalled = 0;
    struct sigaction action {};
    action.sa_handler = NoteSignal;
    ::sigemptyset(&action.sa_mask);
    // All three are blocked while the handler runs, so one cannot interrupt another's store.
    for (int s : kSignals)
        ::sigaddset(&action.sa_mask, s);
    action.sa_flags = SA_RESTART;
    for (int i = 0; i < kSignalCount; ++i) {
        if (g_taken[i])
            continue;
        struct sigaction before {};
        // A signal left at SIG_IGN, as under nohup, stays ignored and is not taken.
        if (::sigaction(kSignals[i], nullptr, &before) != 0 || ((before.sa_flags & SA_SIGINFO) == 0 && before.sa_handler == SIG_IGN))
            continue;
        if (::sigaction(kSignals[i], &action, &g_before[i]) == 0)
            g_taken[i] = true;
    }
}

void RestoreExitSignals()
{
    for (int i = 0; i < kSignalCount; ++i) {
        if (g_taken[i])
            ::sigaction(kSignals[i], &g_before[i], nullptr);
        g_taken[i] = false;
    }
    g_signalled = 0;
}

bool ExitSignalled() { return g_signalled != 0; }

}  // namespace plat
