// SIGTERM, SIGINT and SIGHUP (a desktop logging out, kill, Ctrl+C, a closed
// terminal) as the player's request to leave: the game closes in order, as
// Ctrl+Alt does. The handler only notes the signal; the game asks for it on
// its passes, and a box of ours that is up closes as if cancelled.
#pragma once

namespace plat {

// Takes the three signals, except one the process was started ignoring
// (nohup). Forgets a signal noted before.
void InstallExitSignals();
// Puts back the actions there were before, and forgets a noted signal.
void RestoreExitSignals();
// True once one of them has arrived since InstallExitSignals.
bool ExitSignalled();

}  // namespace plat
