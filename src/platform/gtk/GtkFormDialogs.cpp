/*
 * Builds non-modal GTK windows of labels, entries, text views and buttons from a FormTemplate,
 * each kept under an integer handle, so the game reads and writes field text in CP949 while the
 * player types beside it. Every field lives in its Form's map at a fixed address that its signal
 * handlers hold. Insert-text handlers keep typed text within the field's CP949 byte limit, and
 * buttons and the close box only post messages to the form's target through the loop. While any
 * form is open the object is a loop event source whose Pump drains GTK's events; ChooseFile runs a
 * modal file chooser over a form.
 */
#include "platform/gtk/GtkFormDialogs.h"

#include <gtk/gtk.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>

#include "platform/Dialogs.h"
#include "platform/TextCodec.h"
#include "platform/gtk/GtkDesktop.h"

namespace plat {

struct CGtkFormDialogs::Form {
    // Handles come from m_nextHandle, which starts at 1, so 0 stays free to mean that Open failed.
    int handle = 0;
    // Set to null by Destroy, so a handler that fires during the final drain posts nothing.
    IMessageTarget* target = nullptr;
    GtkWidget* window = nullptr;
    // The game's window, the form's owner on the desktop (or null).
    GdkWindow* owner = nullptr;
    struct Field {
        GtkWidget* widget = nullptr;  // GtkEntry, GtkTextView or GtkButton
        FormControlKind kind = FormControlKind::Label;
        // CP949 bytes the field may hold; 0 means the insert handlers set no limit.
        size_t maxBytes = 0;
        int id = 0;
        // Back pointer through which a handler reaches the form's target and its inserting flag.
        Form* form = nullptr;
    };
    // Stable addresses: the signal handlers hold them.
    std::map<int, std::unique_ptr<Field>> fields;
    // True while this code inserts or sets text itself, so the insert handlers let that text
    // through unchecked.
    bool inserting = false;
};

namespace {

// "&Open" -> "_Open"; "&&" -> "&"; a '_' of the text stays a '_'.
std::string GtkMnemonic(const std::string& utf8)
{
    // Example: "Save && &Quit_x" becomes "Save & _Quit__x"; GTK reads "__" as a literal
    // underscore, and a lone '&' at the very end also turns into '_'.
    std::string out;
    for (size_t i = 0; i < utf8.size(); ++i) {
        const char c = utf8[i];
        if (c == '&' && i + 1 < utf8.size() && utf8[i + 1] == '&') {
            out += '&';
            ++i;
        } else if (c == '&') {
            out += '_';
        } else if (c == '_') {
            out += "__";
        } else {
            out += c;
        }
    }
    return out;
}

// The desktop's line breaks (LF) and the edit control's (CR LF).
std::string ToCrLf(const std::string& text)
{
    // Example: "a\nb\r\nc" becomes "a\r\nb\r\nc"; an LF that already follows a CR is left alone.
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
            out += '\r';
        out += text[i];
    }
    return out;
}

std::string FromCrLf(const std::string& text)
{
    // Only a CR directly before an LF is dropped: "a\r\nb\rc" becomes "a\nb\rc".
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        out += text[i];
    }
    return out;
}

std::string TextViewUtf8(GtkWidget* view)
{
    GtkTextBuffer* buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(view));
    GtkTextIter start, end;
    gtk_text_buffer_get_bounds(buffer, &start, &end);
    // The copy GTK returns belongs to this function and is freed with g_free just below.
    gchar* text = gtk_text_buffer_get_text(buffer, &start, &end, FALSE);
    std::string out = text ? text : "";
    g_free(text);
    return out;
}

// CP949 bytes of a field's text as the game reads it.
size_t FieldBytes(const CGtkFormDialogs::Form::Field& f)
{
    // For the text view, each line break counts as CR LF, two bytes, the same way GetFieldText
    // returns it.
    if (f.kind == FormControlKind::MultiLineEdit)
        return Utf8ToCp949(ToCrLf(TextViewUtf8(f.widget))).size();
    return Utf8ToCp949(gtk_entry_get_text(GTK_ENTRY(f.widget))).size();
}

// An entry takes what fits of a typed or pasted text.
void OnEntryInsert(GtkEditable* editable, const gchar* text, gint length, gint* position, gpointer data)
{
    auto* f = static_cast<CGtkFormDialogs::Form::Field*>(data);
    // The handler runs again for the piece inserted below; the inserting flag lets that nested
    // emission pass.
    if (f->maxBytes == 0 || f->form->inserting)
        return;
    // A length of -1 means the text is NUL-terminated.
    const std::string added = Utf8ToCp949(std::string(text, length < 0 ? std::strlen(text) : size_t(length)));
    const size_t held = FieldBytes(*f);
    // When the whole insert fits, GTK's default handler inserts it unchanged.
    if (held + added.size() <= f->maxBytes)
        return;
    g_signal_stop_emission_by_name(editable, "insert-text");
    // Example: with maxBytes 10, 8 bytes held and a 5-byte paste, room is 2, and Cp949Fit picks
    // how many of the 5 bytes go in.
    const size_t room = f->maxBytes > held ? f->maxBytes - held : 0;
    const size_t fit = Cp949Fit(added, room);
    if (fit == 0) {
        gtk_widget_error_bell(GTK_WIDGET(editable));
        return;
    }
    const std::string piece = Cp949ToUtf8(added.substr(0, fit));
    f->form->inserting = true;
    // Inserts the piece at position and moves position past it, as the stopped emission would
    // have.
    gtk_editable_insert_text(editable, piece.c_str(), -1, position);
    f->form->inserting = false;
}

// The text view refuses an insertion that does not fit whole.
void OnBufferInsert(GtkTextBuffer* buffer, GtkTextIter*, gchar* text, gint length, gpointer data)
{
    auto* f = static_cast<CGtkFormDialogs::Form::Field*>(data);
    if (f->maxBytes == 0 || f->form->inserting)
        return;
    const std::string added =
        Utf8ToCp949(ToCrLf(std::string(text, length < 0 ? std::strlen(text) : size_t(length))));
    // All or nothing: a paste one byte too long is refused whole, with a bell.
    if (FieldBytes(*f) + added.size() > f->maxBytes) {
        g_signal_stop_emission_by_name(buffer, "insert-text");
        gtk_widget_error_bell(f->widget);
    }
}

void OnButtonClicked(GtkButton*, gpointer data)
{
    auto* f = static_cast<CGtkFormDialogs::Form::Field*>(data);
    // The button's template id reaches the target as the command's parameter.
    if (f->form->target)
        Loop().PostMessage(f->form->target, kWmFormCommand, static_cast<uintptr_t>(f->id));
}

// The close box asks; the form's owner decides and destroys the form.
gboolean OnDeleteEvent(GtkWidget*, GdkEvent*, gpointer data)
{
    auto* form = static_cast<CGtkFormDialogs::Form*>(data);
    if (form->target)
        Loop().PostMessage(form->target, kWmClose);
    // Returning TRUE stops GTK's default destroy, so the window stays until Destroy is called for
    // it.
    return TRUE;
}

void AddPatterns(GtkFileFilter* filter, const std::string& patterns)
{
    size_t start = 0;
    // Splits on ';' and skips empty pieces, so "" or ";;" adds nothing. Example: "*.txt;*.Log"
    // adds "*.txt" twice, "*.TXT", "*.Log", "*.log" and "*.LOG".
    while (start <= patterns.size()) {
        size_t end = patterns.find(';', start);
        if (end == std::string::npos)
            end = patterns.size();
        std::string p = patterns.substr(start, end - start);
        if (!p.empty()) {
            // The desktop's file names are case-sensitive; the patterns were not.
            std::string lower = p, upper = p;
            std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
            std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
            gtk_file_filter_add_pattern(filter, p.c_str());
            gtk_file_filter_add_pattern(filter, lower.c_str());
            gtk_file_filter_add_pattern(filter, upper.c_str());
        }
        start = end + 1;
    }
}

bool HasExtension(const std::string& path)
{
    const size_t slash = path.rfind('/');
    const size_t dot = path.rfind('.');
    // A dot counts only after the last slash: "/a.b/c" has no extension, "/a/c.txt" has one, and a
    // leading dot as in ".rc" also counts.
    return dot != std::string::npos && (slash == std::string::npos || dot > slash);
}

bool FileExists(const std::string& path)
{
    struct stat st {};
    // Any stat success counts, directories included.
    return ::stat(path.c_str(), &st) == 0;
}

}  // namespace

CGtkFormDialogs::CGtkFormDialogs() = default;

CGtkFormDialogs::~CGtkFormDialogs()
{
    // Destroy erases the form it is given, so this loop empties m_forms.
    while (!m_forms.empty())
        Destroy(m_forms.back()->handle);
    if (m_registered)
        Loop().RemoveEventSource(this);
}

bool CGtkFormDialogs::Available() { return GtkDesktopReady(); }

CGtkFormDialogs::Form* CGtkFormDialogs::Find(int handle)
{
    // Linear search by handle; Destroy does its own search because it needs the iterator.
    for (auto& f : m_forms)
        if (f->handle == handle)
            return f.get();
    return nullptr;
}

int CGtkFormDialogs::Open(const FormTemplate& form, IMessageTarget* target)
{
    // 0 is never a handle, so it reports that no form was opened.
    if (!Available())
        return 0;
    auto f = std::make_unique<Form>();
    f->handle = m_nextHandle++;
    f->target = target;
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    f->window = window;
    gtk_window_set_title(GTK_WINDOW(window), Cp949ToUtf8(form.title).c_str());
    gtk_window_set_resizable(GTK_WINDOW(window), FALSE);
    gtk_window_set_keep_above(GTK_WINDOW(window), TRUE);
    // Places the form at the desktop's top-left corner.
    gtk_window_move(GTK_WINDOW(window), 0, 0);
    gtk_container_set_border_width(GTK_CONTAINER(window), 8);
    // f.get() stays valid after f moves into m_forms, because only the unique_ptr moves.
    g_signal_connect(window, "delete-event", G_CALLBACK(OnDeleteEvent), f.get());

    // Layout: the grid of labelled fields fills the top, and the row of buttons sits at the
    // bottom, aligned to the end.
    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 6);
    gtk_container_add(GTK_CONTAINER(window), box);
    GtkWidget* grid = gtk_grid_new();
    gtk_grid_set_row_spacing(GTK_GRID(grid), 4);
    gtk_grid_set_column_spacing(GTK_GRID(grid), 6);
    gtk_box_pack_start(GTK_BOX(box), grid, TRUE, TRUE, 0);
    GtkWidget* buttons = gtk_button_box_new(GTK_ORIENTATION_HORIZONTAL);
    gtk_button_box_set_layout(GTK_BUTTON_BOX(buttons), GTK_BUTTONBOX_END);
    gtk_box_set_spacing(GTK_BOX(buttons), 6);
    gtk_box_pack_end(GTK_BOX(box), buttons, FALSE, FALSE, 0);

    int row = 0;
    GtkWidget* pendingLabel = nullptr;
    // A label is not a field: it waits in pendingLabel and goes into column 0 of the next entry's
    // or text view's row, while buttons pass it by.
    for (const FormControl& c : form.controls) {
        const std::string text = Cp949ToUtf8(c.text);
        GtkWidget* w = nullptr;
        switch (c.kind) {
        case FormControlKind::Label:
            pendingLabel = gtk_label_new(text.c_str());
            gtk_widget_set_halign(pendingLabel, GTK_ALIGN_START);
            continue;
        case FormControlKind::Button:
            w = gtk_button_new_with_mnemonic(GtkMnemonic(text).c_str());
            gtk_container_add(GTK_CONTAINER(buttons), w);
            break;
        case FormControlKind::Edit:
            w = gtk_entry_new();
            // The text is set before the insert handler is connected, so the template's text is
            // not held to maxBytes.
            gtk_entry_set_text(GTK_ENTRY(w), text.c_str());
            gtk_widget_set_hexpand(w, TRUE);
            break;
        case FormControlKind::MultiLineEdit: {
            w = gtk_text_view_new();
            gtk_text_view_set_wrap_mode(GTK_TEXT_VIEW(w), GTK_WRAP_WORD_CHAR);
            // GTK's text view uses LF, so each CR LF pair is made a single LF before the text goes
            // in.
            gtk_text_buffer_set_text(gtk_text_view_get_buffer(GTK_TEXT_VIEW(w)), FromCrLf(text).c_str(), -1);
            break;
        }
        }
        auto field = std::make_unique<Form::Field>();
        field->widget = w;
        field->kind = c.kind;
        field->maxBytes = c.maxBytes;
        field->id = c.id;
        field->form = f.get();
        // Buttons go into the button row, not the grid, and take no grid row.
        if (c.kind == FormControlKind::Button) {
            g_signal_connect(w, "clicked", G_CALLBACK(OnButtonClicked), field.get());
        } else {
            GtkWidget* placed = w;
            if (c.kind == FormControlKind::MultiLineEdit) {
                g_signal_connect(gtk_text_view_get_buffer(GTK_TEXT_VIEW(w)), "insert-text",
                                 G_CALLBACK(OnBufferInsert), field.get());
                // The text view sits in a scrolled window of at least 480 x 320 that grows with
                // the form; the scrolled window is what goes on the grid.
                placed = gtk_scrolled_window_new(nullptr, nullptr);
                gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(placed), GTK_POLICY_AUTOMATIC,
                                               GTK_POLICY_AUTOMATIC);
                gtk_widget_set_size_request(placed, 480, 320);
                gtk_widget_set_hexpand(placed, TRUE);
                gtk_widget_set_vexpand(placed, TRUE);
                gtk_container_add(GTK_CONTAINER(placed), w);
            } else {
                g_signal_connect(w, "insert-text", G_CALLBACK(OnEntryInsert), field.get());
            }
            if (pendingLabel) {
                gtk_grid_attach(GTK_GRID(grid), pendingLabel, 0, row, 1, 1);
                gtk_grid_attach(GTK_GRID(grid), placed, 1, row, 1, 1);
            } else {
                // A field with no label spans both columns.
                gtk_grid_attach(GTK_GRID(grid), placed, 0, row, 2, 1);
            }
            if (c.hidden) {
                // no_show_all keeps gtk_widget_show_all below from showing the hidden field and
                // its label.
                gtk_widget_set_no_show_all(placed, TRUE);
                if (pendingLabel)
                    gtk_widget_set_no_show_all(pendingLabel, TRUE);
            }
            pendingLabel = nullptr;
            ++row;
        }
        if (c.hidden)
            gtk_widget_set_no_show_all(w, TRUE);
        // Fields are kept under their template id, which the button handler, SetFieldText and the
        // other calls look up.
        f->fields[c.id] = std::move(field);
    }
    // A label left over at the end gets a row of its own across both columns.
    if (pendingLabel)
        gtk_grid_attach(GTK_GRID(grid), pendingLabel, 0, row, 2, 1);

    // KeepAboveGame realizes the window before it is shown; the owner reference it returns is
    // released in Destroy.
    f->owner = KeepAboveGame(window);
    OnlyClosable(window);
    gtk_widget_show_all(window);
    // The first field in tab order takes the keys: GTK's own choice for a
    // window realized before it is shown is the text view.
    for (const FormControl& c : form.controls) {
        const auto field = f->fields.find(c.id);
        // Takes the first visible entry or text view in template order.
        if (c.hidden || field == f->fields.end() ||
            (c.kind != FormControlKind::Edit && c.kind != FormControlKind::MultiLineEdit))
            continue;
        gtk_widget_grab_focus(field->second->widget);
        break;
    }
    gtk_window_present(GTK_WINDOW(window));
    m_forms.push_back(std::move(f));
    // The object becomes a loop event source with the first open form, so Pump runs on each pass
    // while any form is up.
    if (!m_registered) {
        Loop().AddEventSource(this);
        m_registered = true;
    }
    return m_forms.back()->handle;
}

void CGtkFormDialogs::Destroy(int handle)
{
    auto it = std::find_if(m_forms.begin(), m_forms.end(), [handle](const auto& f) { return f->handle == handle; });
    if (it == m_forms.end())
        return;
    // The form leaves m_forms first, so Find misses it, but its memory lives until this call
    // returns, after the drain below; handlers that fire there touch a live Form with a null
    // target.
    std::unique_ptr<Form> form = std::move(*it);
    m_forms.erase(it);
    // No handler may see the form once it is gone.
    form->target = nullptr;
    gtk_widget_destroy(form->window);
    if (form->owner)
        g_object_unref(form->owner);
    // Drains the destroy so the window is gone from the screen before this returns.
    while (gtk_events_pending())
        gtk_main_iteration_do(FALSE);
    // With no form left, the loop stops calling Pump.
    if (m_forms.empty() && m_registered) {
        Loop().RemoveEventSource(this);
        m_registered = false;
    }
}

void CGtkFormDialogs::SetFieldText(int handle, int id, const std::string& text)
{
    Form* f = Find(handle);
    if (!f)
        return;
    auto it = f->fields.find(id);
    if (it == f->fields.end())
        return;
    Form::Field& field = *it->second;
    // The CP949 text is cut to maxBytes before it is converted, and the inserting flag keeps the
    // insert handlers out while GTK replaces the text.
    const std::string fitted = text.substr(0, Cp949Fit(text, field.maxBytes));
    f->inserting = true;
    // Buttons are in the map too, but their text is left as it is.
    if (field.kind == FormControlKind::Edit)
        gtk_entry_set_text(GTK_ENTRY(field.widget), Cp949ToUtf8(fitted).c_str());
    else if (field.kind == FormControlKind::MultiLineEdit)
        gtk_text_buffer_set_text(gtk_text_view_get_buffer(GTK_TEXT_VIEW(field.widget)),
                                 FromCrLf(Cp949ToUtf8(fitted)).c_str(), -1);
    f->inserting = false;
}

std::string CGtkFormDialogs::GetFieldText(int handle, int id)
{
    Form* f = Find(handle);
    if (!f)
        return {};
    auto it = f->fields.find(id);
    if (it == f->fields.end())
        return {};
    const Form::Field& field = *it->second;
    std::string text;
    if (field.kind == FormControlKind::Edit)
        text = Utf8ToCp949(gtk_entry_get_text(GTK_ENTRY(field.widget)));
    else if (field.kind == FormControlKind::MultiLineEdit)
        text = Utf8ToCp949(ToCrLf(TextViewUtf8(field.widget)));
    // Returns CP949 with CR LF line breaks, cut to maxBytes; a button's id gives an empty string.
    return text.substr(0, Cp949Fit(text, field.maxBytes));
}

void CGtkFormDialogs::EnableButton(int handle, int id, bool enable)
{
    Form* f = Find(handle);
    if (!f)
        return;
    auto it = f->fields.find(id);
    // Ids of entries and text views are ignored.
    if (it != f->fields.end() && it->second->kind == FormControlKind::Button)
        gtk_widget_set_sensitive(it->second->widget, enable ? TRUE : FALSE);
}

std::optional<std::string> CGtkFormDialogs::ChooseFile(int handle, const FileChoice& choice)
{
    Form* f = Find(handle);
    if (!f)
        return std::nullopt;
    // The chooser is transient for the form's window, so it stays over the form.
    GtkWidget* dialog = gtk_file_chooser_dialog_new(
        nullptr, GTK_WINDOW(f->window), choice.save ? GTK_FILE_CHOOSER_ACTION_SAVE : GTK_FILE_CHOOSER_ACTION_OPEN,
        "_Cancel", GTK_RESPONSE_CANCEL, choice.save ? "_Save" : "_Open", GTK_RESPONSE_ACCEPT, nullptr);
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
    // An initial name that holds '*' is taken as a ';'-separated pattern list rather than a file
    // name.
    const bool patterns = choice.initialName.find('*') != std::string::npos;
    if (patterns || !choice.filterName.empty()) {
        GtkFileFilter* filter = gtk_file_filter_new();
        gtk_file_filter_set_name(filter, Cp949ToUtf8(choice.filterName).c_str());
        // With a filter name but no patterns, the filter takes every file.
        AddPatterns(filter, patterns ? choice.initialName : "*");
        gtk_file_chooser_add_filter(chooser, filter);
    }
    if (choice.save) {
        gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
        // A pattern list is not offered as the name to save under.
        if (!patterns)
            gtk_file_chooser_set_current_name(chooser, Cp949ToUtf8(choice.initialName).c_str());
    }
    std::optional<std::string> path;
    {
        // The chooser is modal and runs its own loop.
        CModalScope modal;
        // The loop goes on while the chooser runs, as under a message box.
        const unsigned pump = StartBoxPump(dialog);
        // Only Save or Open yields a path; Cancel, Escape or the close box leave it empty.
        if (gtk_dialog_run(GTK_DIALOG(dialog)) == GTK_RESPONSE_ACCEPT) {
            if (gchar* name = gtk_file_chooser_get_filename(chooser)) {
                path = name;
                g_free(name);
            }
        }
        StopBoxPump(pump);
    }
    // The chooser is destroyed and its events drained after StopBoxPump, so it is gone before the
    // path is returned.
    gtk_widget_destroy(dialog);
    while (gtk_events_pending())
        gtk_main_iteration_do(FALSE);
    // The default extension goes on a bare name.
    if (path && !HasExtension(*path) && !choice.defaultExtension.empty() && (choice.save || !FileExists(*path)))
        *path += "." + choice.defaultExtension;
    // Example: saving "notes" with defaultExtension "txt" returns "notes.txt"; opening "notes"
    // does the same only when no file named "notes" exists.
    return path;
}

void CGtkFormDialogs::Pump()
{
    // A box of our own runs GTK's loop itself meanwhile.
    if (ModalDepth() > 0)
        return;
    // A bounded number: a flood of events must not hold up the frame.
    for (int i = 0; i < 256 && gtk_events_pending(); ++i)
        gtk_main_iteration_do(FALSE);
}

bool CGtkFormDialogs::ClickButton(int handle, int id)
{
    Form* f = Find(handle);
    if (!f)
        return false;
    auto it = f->fields.find(id);
    if (it == f->fields.end() || it->second->kind != FormControlKind::Button)
        return false;
    // Emits clicked, so OnButtonClicked posts the command as a real click would.
    gtk_button_clicked(GTK_BUTTON(it->second->widget));
    return true;
}

bool CGtkFormDialogs::CloseBox(int handle)
{
    Form* f = Find(handle);
    if (!f)
        return false;
    // A synthetic delete event goes through GTK's normal dispatch to OnDeleteEvent, which posts
    // kWmClose.
    GdkEvent* event = gdk_event_new(GDK_DELETE);
    // The event holds its own reference to the form's realized window, and gdk_event_free drops
    // it.
    event->any.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(f->window)));
    event->any.send_event = TRUE;
    gtk_main_do_event(event);
    gdk_event_free(event);
    // true only means that the event was sent; the form stays open until its target destroys it.
    return true;
}

}  // namespace plat
