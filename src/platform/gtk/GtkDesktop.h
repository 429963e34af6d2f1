// GTK's one start for the desktop dialogs: on first use, and only if GTK can
// reach the desktop; the game's window that boxes and forms stay above; and
// the message loop's pass while one of GTK's modal loops runs.
#pragma once
#include <functional>

typedef struct _GtkWidget GtkWidget;
typedef struct _GdkWindow GdkWindow;

namespace plat {

// True once GTK is up; the first call starts it (later calls repeat the
// first answer).
bool GtkDesktopReady();

// The game's window as the desktop knows it (an X11 window id; 0 for none).
void SetGameWindow(std::function<unsigned long()> nativeWindow);
// Makes window (realized here) a window owned by the game's: the window
// manager keeps it above the game, also above the full-screen game that has
// the focus, where an unowned window would be hidden. The game's window as GDK knows it, to be
// released with g_object_unref once window is gone; null for none.
GdkWindow* KeepAboveGame(GtkWidget* window);
// Asks the window manager to offer only the close box (realizing window),
// and undoes a minimize it does all the same: the boxes and forms are not
// moved, sized or minimized, and a window of the game's minimized takes the
// game with it.
void OnlyClosable(GtkWidget* window);

// While a box or chooser (a GtkDialog) runs GTK's own loop, the message
// loop goes on in it (CMessageLoop::PumpDuringBox every few milliseconds)
// from Start until Stop; Start's result is Stop's argument. A termination
// signal answers the dialog as its close box does.
unsigned StartBoxPump(GtkWidget* dialog);
void StopBoxPump(unsigned pump);

}  // namespace plat
