/*
 * Decides character by character what may enter a text box and applies that to typed, committed
 * and pasted text. rule turns a KeyFilter into a character set with flags, FilterKey applies it to
 * one code and FilterText to a whole string. A KeyFilterGuard, owned by its box, passes events
 * through these functions before the box sees them; for a line edit it also corrects text after
 * the fact, when textEdited reports a change. There shown_ serves as the earlier text to compare
 * with, and editing_ makes the guard ignore its own corrections.
 */
#include "ui/KeyFilters.h"

#include "core/Environment.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <bitset>
#include <optional>
#include <initializer_list>

namespace {

// Codes from 128 up are in no list, so a refusal list passes them and an allow list cancels them:
// é (233) passes Login but not Code. rule() fills the fields by position, so their order matters.
struct Rule {
    bool allow = false;        // an allow list, else a refusal list
    bool apostropheToBackquote = false;
    bool beep = false;         // beep on each cancelled character
    std::bitset<128> listed;   // refused (refusal list) or allowed (allow list)
};

struct Range {
    int first, last;
};

// Both ends of a range are included and must lie within 0 to 127, as the set throws on a larger
// index.
std::bitset<128> codes(std::initializer_list<Range> ranges) {
    std::bitset<128> set;
    for (const Range& r : ranges)
        for (int c = r.first; c <= r.last; ++c) set.set(size_t(c));
    return set;
}

std::bitset<128> loginCodes() { return codes({{32, 43}, {47, 47}, {58, 64}, {91, 95}, {123, 126}}); }

// Works on its own copy of the set; taking a code out of a refusal list lets that character
// through.
std::bitset<128> without(std::bitset<128> set, std::initializer_list<int> passing) {
    for (int c : passing) set.reset(size_t(c));
    return set;
}

Rule rule(KeyFilter filter) {
    const auto digits = codes({{48, 57}});
    switch (filter) {
    case KeyFilter::Apostrophe: return {false, true, false, {}};
    case KeyFilter::FreeText: return {false, true, false, codes({{34, 35}})};
    case KeyFilter::CategoryName: return {false, true, false, codes({{44, 44}})};
    case KeyFilter::InputLine: return {false, true, false, codes({{34, 34}, {37, 38}, {124, 124}})};
    case KeyFilter::EMail:
        return {false, false, false,
                codes({{32, 36}, {38, 39}, {42, 42}, {47, 47}, {58, 58}, {60, 60}, {62, 63}, {91, 93}, {123, 126}})};
    case KeyFilter::Login: return {false, false, false, loginCodes()};
    // The apostrophe (39) has to leave the refusal list, because FilterKey checks the list before
    // it converts and would cancel it.
    case KeyFilter::BackquoteLogin: return {false, true, false, without(loginCodes(), {39})};
    case KeyFilter::ServerName: return {false, false, false, without(loginCodes(), {32})};
    case KeyFilter::Url: return {false, false, false, without(loginCodes(), {47, 92})};
    case KeyFilter::FolderName: return {false, false, false, without(loginCodes(), {32, 47, 92})};
    case KeyFilter::PersonName: return {false, true, false, without(loginCodes(), {39}) | digits};
    case KeyFilter::RecipientName: return {false, true, false, without(loginCodes(), {39, 32}) | digits};
    case KeyFilter::PasswordChange:
        return {false, false, true, codes({{32, 47}, {58, 64}, {91, 96}, {123, 126}})};
    case KeyFilter::Digits: return {true, false, false, digits};
    case KeyFilter::Decimal: return {true, false, false, digits | codes({{46, 46}})};
    case KeyFilter::Phone: return {true, false, false, digits | codes({{45, 45}})};
    case KeyFilter::Code: return {true, false, false, digits | codes({{65, 90}, {97, 122}})};
    }
    // A value outside the enumeration gets an empty refusal list, which lets everything through.
    return {};
}

bool listed(const Rule& r, int code) { return code >= 0 && code < 128 && r.listed.test(size_t(code)); }

} // namespace

// With CategoryName, 44 gives 0, 39 gives 96 and 65 stays 65. With Digits, 53 stays, 65 gives 0,
// and Backspace (8) passes although it is not listed.
int FilterKey(KeyFilter filter, int code) {
    const Rule r = rule(filter);
    if (r.allow) return (code == 8 || listed(r, code)) ? code : 0;
    if (listed(r, code)) return 0;
    if (r.apostropheToBackquote && code == 39) return 96;
    return code;
}

bool IsAllowList(KeyFilter filter) { return rule(filter).allow; }

// Phone turns "12a-3" into "12-3" and reports a cancellation; a character that is merely converted
// does not count as cancelled.
QString FilterText(KeyFilter filter, const QString& text, bool* cancelled) {
    QString out;
    out.reserve(text.size());
    bool dropped = false;
    for (const QChar c : text) {
        const int code = FilterKey(filter, c.unicode());
        if (code == 0) dropped = true;
        else out += QChar(char16_t(code));
    }
    if (cancelled) *cancelled = dropped;
    return out;
}

namespace {

// Watches one box: filters key presses, input-method commits and the
// clipboard and drag paths into it.
class KeyFilterGuard : public QObject {
public:
    // An empty filter leaves only the Escape handling active. An allow list overrides
    // PastedText::Whole, so its pasted text is still filtered.
    KeyFilterGuard(QWidget* box, std::optional<KeyFilter> filter, std::function<void()> onEscape,
                   PastedText pasted = PastedText::Filtered)
        : QObject(box), box_(box), filter_(filter), onEscape_(std::move(onEscape)),
          pastedWhole_(filter && pasted == PastedText::Whole && !IsAllowList(*filter)) {
        box->installEventFilter(this);
        if (auto* line = qobject_cast<QLineEdit*>(box)) {
            shown_ = line->text();
            // textChanged also reports text set by the program, which updates shown_ unfiltered;
            // textEdited reports the user's edits. guardEdit needs textEdited to arrive first,
            // while shown_ still holds the earlier text.
            connect(line, &QLineEdit::textChanged, this, [this](const QString& t) {
                if (!editing_) shown_ = t;
            });
            connect(line, &QLineEdit::textEdited, this, [this, line](const QString& t) { guardEdit(line, t); });
        } else if (auto* scroll = qobject_cast<QAbstractScrollArea*>(box)) {
            // A text edit gets its context menu events on the viewport. Drops are turned off
            // because guardEdit serves line edits only.
            scroll->viewport()->installEventFilter(this);
            scroll->viewport()->setAcceptDrops(false);
            box->setAcceptDrops(false);
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::KeyPress: return watched == box_ && keyPress(static_cast<QKeyEvent*>(event));
        case QEvent::InputMethod: {
            if (!filter_) return false;
            auto* e = static_cast<QInputMethodEvent*>(event);
            // The event is changed in place and then left to the box, with its replacement range
            // kept.
            if (!e->commitString().isEmpty())
                e->setCommitString(filtered(e->commitString()), e->replacementStart(), e->replacementLength());
            return false;
        }
        case QEvent::ContextMenu:
            if (filter_ && !pastedWhole_ && watched != box_ && isTextEdit())
                return contextMenu(static_cast<QContextMenuEvent*>(event));
            return false;
        default: return false;
        }
    }

private:
    bool isTextEdit() const {
        return qobject_cast<QPlainTextEdit*>(box_) != nullptr || qobject_cast<QTextEdit*>(box_) != nullptr;
    }

    // filter_ must be set, which the callers check first. The beep sounds once per text, however
    // many characters were dropped.
    QString filtered(const QString& text) {
        bool cancelled = false;
        QString out = FilterText(*filter_, text, &cancelled);
        if (cancelled && *filter_ == KeyFilter::PasswordChange) environment().beep();
        return out;
    }

    void insertIntoTextEdit(const QString& text) {
        if (auto* plain = qobject_cast<QPlainTextEdit*>(box_)) plain->insertPlainText(text);
        else if (auto* rich = qobject_cast<QTextEdit*>(box_)) rich->insertPlainText(text);
    }

    void insert(const QString& text) {
        if (auto* line = qobject_cast<QLineEdit*>(box_)) line->insert(text);
        else insertIntoTextEdit(text);
    }

    // Only for a box that passes isTextEdit(), since the second cast is unchecked. Read-only is
    // tested here because insertPlainText would change such a box regardless.
    void pasteFiltered() {
        const bool readOnly = qobject_cast<QPlainTextEdit*>(box_) ? static_cast<QPlainTextEdit*>(box_)->isReadOnly()
                                                                  : static_cast<QTextEdit*>(box_)->isReadOnly();
        if (!readOnly) insertIntoTextEdit(filtered(QApplication::clipboard()->text()));
    }

    bool keyPress(QKeyEvent* e) {
        // Tested before the filter, so Escape also works on a box that has none.
        if (e->key() == Qt::Key_Escape && onEscape_) {
            onEscape_();
            return true;
        }
        if (!filter_) return false;
        // Enter, Escape and Tab belong to the window (default and cancel
        // buttons, focus); arrows and Delete carry no character.
        switch (e->key()) {
        case Qt::Key_Return: case Qt::Key_Enter: case Qt::Key_Escape: case Qt::Key_Tab: case Qt::Key_Backtab:
        case Qt::Key_Delete:
            return false;
        default: break;
        }
        // Selecting everything is no character: the box does it, so that a
        // digit typed next replaces the selection.
        if (e->matches(QKeySequence::SelectAll)) return false;
        const bool clipboardKey =
            e->matches(QKeySequence::Paste) || e->matches(QKeySequence::Cut) || e->matches(QKeySequence::Copy);
        if (clipboardKey) {
            if (IsAllowList(*filter_)) return true;  // an allow list refuses the clipboard keys
            // Text edits report no textEdited, so their paste must be filtered before it is
            // inserted.
            if (e->matches(QKeySequence::Paste) && isTextEdit() && !pastedWhole_) {
                pasteFiltered();
                return true;
            }
            return false;  // a line edit's paste is guarded on textEdited
        }
        const QString text = e->text();
        if (text.isEmpty()) return false;
        if (text.size() == 1) {
            const int code = text.at(0).unicode();
            const int result = FilterKey(*filter_, code);
            // An unchanged code goes on to the box, which then handles it as an ordinary key.
            if (result == code) return false;
            if (result == 0) {
                if (*filter_ == KeyFilter::PasswordChange) environment().beep();
                return true;
            }
            // The converted character is inserted in place of the typed one, and returning true
            // swallows the original key: code 39 becomes 96 under Apostrophe.
            insert(QString(QChar(char16_t(result))));
            return true;
        }
        // One key event can carry several UTF-16 units, such as a surrogate pair; they are
        // filtered together.
        const QString out = filtered(text);
        if (out == text) return false;
        insert(out);
        return true;
    }

    bool contextMenu(QContextMenuEvent* e) {
        QMenu* menu = nullptr;
        if (auto* plain = qobject_cast<QPlainTextEdit*>(box_)) menu = plain->createStandardContextMenu(e->pos());
        else menu = static_cast<QTextEdit*>(box_)->createStandardContextMenu(e->pos());
        for (QAction* action : menu->actions()) {
            if (action->objectName() != QLatin1String("edit-paste")) continue;
            // Drops the standard paste handler, which would insert the clipboard unfiltered, and
            // puts pasteFiltered in its place.
            action->disconnect();
            connect(action, &QAction::triggered, this, [this] { pasteFiltered(); });
        }
        // exec returns only after the menu closes, so it can be deleted next; the caller owns a
        // standard context menu.
        menu->exec(e->globalPos());
        delete menu;
        return true;
    }

    // Text that reached a line edit by another road than a key (paste,
    // drop, undo) is filtered as if it had been typed, unless the box takes
    // it whole. An input method's commit was filtered as it came.
    void guardEdit(QLineEdit* line, const QString& now) {
        if (!filter_ || editing_ || pastedWhole_) return;
        // Finds the inserted part by stripping the common start and end. Under Digits, "12"
        // becoming "1a52" has prefix 1 and suffix 1, so "a5" is filtered to "5", the box shows
        // "152" and the cursor lands at 2.
        const QString before = shown_;
        qsizetype prefix = 0;
        while (prefix < before.size() && prefix < now.size() && before.at(prefix) == now.at(prefix)) ++prefix;
        qsizetype suffix = 0;
        // Subtracting the prefix keeps a character from counting twice: from "11" to "111" the
        // prefix is 2 and the suffix must stay 0, leaving one inserted "1".
        while (suffix < before.size() - prefix && suffix < now.size() - prefix &&
               before.at(before.size() - 1 - suffix) == now.at(now.size() - 1 - suffix))
            ++suffix;
        const QString inserted = now.mid(prefix, now.size() - prefix - suffix);
        const QString kept = filtered(inserted);
        if (kept != inserted) {
            // Replaced as an edit of the user's, so that the box stays
            // modified for whatever watches its changes.
            editing_ = true;
            // The selection covers just the inserted part, so insert replaces it, or removes it
            // when nothing was kept.
            line->setSelection(int(prefix), int(inserted.size()));
            line->insert(kept);
            line->setCursorPosition(int(prefix + kept.size()));
            editing_ = false;
        }
        shown_ = line->text();
    }

    QWidget* box_;
    std::optional<KeyFilter> filter_;
    std::function<void()> onEscape_;
    bool pastedWhole_;
    QString shown_;
    bool editing_ = false;
};

// Typing in an editable combo box goes to its inner line edit, so the guard must sit there.
QWidget* editableBox(QWidget* box) {
    if (auto* combo = qobject_cast<QComboBox*>(box); combo && combo->lineEdit()) return combo->lineEdit();
    return box;
}

} // namespace

void InstallKeyFilter(QWidget* box, KeyFilter filter, PastedText pasted) {
    // The box owns the guard and deletes it. A second call adds another guard and does not replace
    // the first.
    new KeyFilterGuard(editableBox(box), filter, {}, pasted);
}

void InstallGridEditorKeys(QWidget* editor, std::function<void()> abandonEdit) {
    QWidget* box = editableBox(editor);
    // Judged on the inner box, so an editable combo box counts as a text box and gets the digits
    // filter.
    const bool textBox = qobject_cast<QLineEdit*>(box) != nullptr;
    new KeyFilterGuard(box, textBox ? std::optional<KeyFilter>(KeyFilter::Digits) : std::nullopt,
                       std::move(abandonEdit));
}
