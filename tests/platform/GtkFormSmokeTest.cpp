// The GTK form dialogs on a desktop: run on the virtual display of their
// CTest entry (tests/support/run-on-xvfb), skipped anywhere else.
#include <gtest/gtest.h>

#if defined(QUORVEL_HAVE_GTK)
#include <gtk/gtk.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/Loop.h"
#include "platform/TextCodec.h"
#include "platform/gtk/GtkDesktop.h"
#include "platform/gtk/GtkFormDialogs.h"
#include "social/MailWriteDlg.h"

// After the project's headers: X11's macros clash with names there.
#include <gdk/gdkx.h>

namespace {

class CFormProbe : public plat::IMessageTarget {
public:
    void OnMessage(uint32_t msg, uintptr_t wParam, intptr_t) override
    {
        log.push_back(std::to_string(msg) + ":" + std::to_string(wParam));
    }
    std::vector<std::string> log;
};

bool PumpUntil(plat::CGtkFormDialogs& forms, const std::function<bool()>& pred)
{
    for (int i = 0; i < 2000 && !pred(); ++i) {
        forms.PumpNow();
        plat::Loop().Step();
    }
    return pred();
}

TEST(GtkForms, FieldsKeepCp949TextAndPressesReachTheTarget)
{
    if (!std::getenv("QUORVEL_TEST_DISPLAY"))
        GTEST_SKIP() << "runs on the virtual display of its CTest entry";
    plat::CGtkFormDialogs forms;
    ASSERT_TRUE(forms.Available()) << "GTK cannot open the virtual display";

    using plat::FormControl;
    using plat::FormControlKind;
    plat::FormTemplate t;
    t.id = 131;
    t.title = "편지보내기 (Send Mail)";
    t.controls = {FormControl{FormControlKind::Label, 0, "받을사람.\n(Receiver)", 0, false},
                  FormControl{FormControlKind::Edit, 1012, "", 180, false},
                  FormControl{FormControlKind::Edit, 1010, "", 36, false},
                  FormControl{FormControlKind::MultiLineEdit, 1011, "", 65535, false},
                  FormControl{FormControlKind::Button, 1001, "보내기Sen&ding", 0, false},
                  FormControl{FormControlKind::Edit, 1099, "", 10, true}};
    CFormProbe probe;
    const int h = forms.Open(t, &probe);
    ASSERT_GT(h, 0);
    EXPECT_EQ(forms.OpenCount(), 1);

    forms.SetFieldText(h, 1010, "한글 제목");
    EXPECT_EQ(forms.GetFieldText(h, 1010), "한글 제목");
    // The title keeps 36 bytes, never half a character.
    std::string long_title;
    for (int i = 0; i < 20; ++i)
        long_title += "가";
    forms.SetFieldText(h, 1010, "x" + long_title);
    EXPECT_EQ(forms.GetFieldText(h, 1010), "x" + long_title.substr(0, 34));
    // Lines end in CR LF at the interface.
    forms.SetFieldText(h, 1011, "one\r\n둘\r\nthree");
    EXPECT_EQ(forms.GetFieldText(h, 1011), "one\r\n둘\r\nthree");
    forms.SetFieldText(h, 1099, "hidden");
    EXPECT_EQ(forms.GetFieldText(h, 1099), "hidden");

    ASSERT_TRUE(forms.ClickButton(h, 1001));
    ASSERT_TRUE(forms.CloseBox(h));
    ASSERT_TRUE(PumpUntil(forms, [&] { return probe.log.size() >= 2; }));
    EXPECT_EQ(probe.log, (std::vector<std::string>{std::to_string(plat::kWmFormCommand) + ":1001",
                                                   std::to_string(plat::kWmClose) + ":0"}));
    // The close box only asks: the form is still there until destroyed.
    EXPECT_EQ(forms.OpenCount(), 1);
    forms.Destroy(h);
    EXPECT_EQ(forms.OpenCount(), 0);
    EXPECT_EQ(forms.GetFieldText(h, 1010), "");
    plat::Loop().Reset();
}

// The shown top-level window of that title, or null.
GtkWindow* ShownWindow(const std::string& utf8Title)
{
    GtkWindow* found = nullptr;
    GList* all = gtk_window_list_toplevels();
    for (GList* w = all; w; w = w->next) {
        const char* title = gtk_window_get_title(GTK_WINDOW(w->data));
        if (title && utf8Title == title && gtk_widget_get_visible(GTK_WIDGET(w->data)))
            found = GTK_WINDOW(w->data);
    }
    g_list_free(all);
    return found;
}

// Lower-case letters typed on the keyboard into the window: a press and a
// release each, queued to the window as the display delivers them.
void TypeInto(GtkWindow* window, const std::string& letters)
{
    GdkWindow* target = gtk_widget_get_window(GTK_WIDGET(window));
    GdkDisplay* display = gdk_window_get_display(target);
    GdkDevice* keyboard = gdk_seat_get_keyboard(gdk_display_get_default_seat(display));
    for (const char c : letters) {
        const guint keyval = gdk_unicode_to_keyval(static_cast<guint32>(c));
        GdkKeymapKey* keys = nullptr;
        gint count = 0;
        gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(display), keyval, &keys, &count);
        for (const GdkEventType type : {GDK_KEY_PRESS, GDK_KEY_RELEASE}) {
            GdkEvent* e = gdk_event_new(type);
            e->key.window = GDK_WINDOW(g_object_ref(target));
            e->key.time = GDK_CURRENT_TIME;
            e->key.keyval = keyval;
            e->key.hardware_keycode = count > 0 ? static_cast<guint16>(keys[0].keycode) : 0;
            e->key.group = count > 0 ? static_cast<guint8>(keys[0].group) : 0;
            gdk_event_set_device(e, keyboard);
            gdk_display_put_event(display, e);
            gdk_event_free(e);
        }
        g_free(keys);
    }
}

// The writing forms open with the focus in their first field: the title of
// a post, the recipients of a mail. Typing without a click fills it, not
// the body.
TEST(GtkForms, TypingIntoANewWritingFormFillsItsFirstField)
{
    if (!std::getenv("QUORVEL_TEST_DISPLAY"))
        GTEST_SKIP() << "runs on the virtual display of its CTest entry";
    plat::CGtkFormDialogs forms;
    ASSERT_TRUE(forms.Available()) << "GTK cannot open the virtual display";
    // The game's window that the form belongs to.
    GtkWidget* game = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_widget_realize(game);
    const unsigned long gameId = gdk_x11_window_get_xid(gtk_widget_get_window(game));
    plat::SetGameWindow([gameId] { return gameId; });

    struct Case {
        int templateId;
        int first;
    };
    for (const Case c : {Case{CMailWriteDlg::kTemplatePost, CMailWriteDlg::kIdTitle},
                         Case{CMailWriteDlg::kTemplateMail, CMailWriteDlg::kIdRecipients},
                         Case{CMailWriteDlg::kTemplatePostEnglish, CMailWriteDlg::kIdTitle},
                         Case{CMailWriteDlg::kTemplateMailEnglish, CMailWriteDlg::kIdRecipients}}) {
        SCOPED_TRACE(c.templateId);
        const plat::FormTemplate t = CMailWriteDlg::Template(c.templateId);
        CFormProbe probe;
        const int h = forms.Open(t, &probe);
        ASSERT_GT(h, 0);
        forms.PumpNow();
        GtkWindow* window = ShownWindow(plat::Cp949ToUtf8(t.title));
        ASSERT_NE(window, nullptr);
        GtkWidget* focus = gtk_window_get_focus(window);
        EXPECT_TRUE(focus && GTK_IS_ENTRY(focus));

        TypeInto(window, "subject");
        forms.PumpNow();
        EXPECT_EQ(forms.GetFieldText(h, c.first), "subject");
        EXPECT_EQ(forms.GetFieldText(h, CMailWriteDlg::kIdBody), "");
        forms.Destroy(h);
    }
    plat::SetGameWindow(nullptr);
    gtk_widget_destroy(game);
    plat::Loop().Reset();
}

}  // namespace
#endif
