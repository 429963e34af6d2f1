#include "platform/gtk/GtkDesktop.h"

#include <gtk/gtk.h>
#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif

#include <utility>

#include "platform/ExitSignals.h"
#include "platform/Loop.h"

namespace plat {

namespace {

// How often the loop is pumped while a box is up.
constexpr unsigned kBoxPumpMs = 10;

std::function<unsigned long()>& GameWindow()
{
    static std::function<unsigned long()> window;
    return window;
}

// A window manager that offers a minimize box all the same (some take no
// hints for it) finds the window back at once.
gboolean StayShown(GtkWidget* window, GdkEventWindowState* event, gpointer)
{
    if ((event->changed_mask & event->new_window_state & GDK_WINDOW_STATE_ICONIFIED) != 0)
        gtk_window_deiconify(GTK_WINDOW(window));
    return FALSE;
}

gboolean PumpLoop(gpointer dialog)
{
    // The game is asked to close: the box goes as if cancelled, so that
    // the exit can run.
    if (ExitSignalled()) {
        gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_DELETE_EVENT);
        return G_SOURCE_CONTINUE;
    }
    Loop().PumpDuringBox();
    return G_SOURCE_CONTINUE;
}

}  // namespace

bool GtkDesktopReady()
{
    // The game's own C runtime calls keep the process's "C" locale; Pango
    // still picks the desktop's fonts for Hangul by their coverage.
    static const bool ready = [] {
        gtk_disable_setlocale();
        return gtk_init_check(nullptr, nullptr) != FALSE;
    }();
    return ready;
}

void SetGameWindow(std::function<unsigned long()> nativeWindow) { GameWindow() = std::move(nativeWindow); }

GdkWindow* KeepAboveGame(GtkWidget* window)
{
    const unsigned long native = GameWindow() ? GameWindow()() : 0;
    if (native == 0)
        return nullptr;
#ifdef GDK_WINDOWING_X11
    GdkDisplay* display = gtk_widget_get_display(window);
    if (!GDK_IS_X11_DISPLAY(display))
        return nullptr;
    gtk_widget_realize(window);
    GdkWindow* owner = gdk_x11_window_foreign_new_for_display(display, static_cast<Window>(native));
    if (owner)
        gdk_window_set_transient_for(gtk_widget_get_window(window), owner);
    return owner;
#else
    return nullptr;
#endif
}

void OnlyClosable(GtkWidget* window)
{
    gtk_widget_realize(window);
    gdk_window_set_functions(gtk_widget_get_window(window), GDK_FUNC_CLOSE);
    g_signal_connect(window, "window-state-event", G_CALLBACK(StayShown), nullptr);
}

unsigned StartBoxPump(GtkWidget* dialog) { return g_timeout_add(kBoxPumpMs, PumpLoop, dialog); }

void StopBoxPump(unsigned pump)
{
    if (pump != 0)
        g_source_remove(pump);
}

}  // namespace plat
