#pragma once
// The catalogue of keyboard filters. Each text box that holds one kind of
// content applies one filter to every character typed, pasted, dropped or
// committed by an input method: a refusal list cancels its listed
// characters (and may turn the apostrophe into a back-quote) and lets all
// else through; an allow list lets only Backspace and its listed characters
// through. Text the program itself puts into a box is never filtered; a box
// may take pasted text whole (PastedText).
#include <QString>
#include <functional>

class QWidget;

enum class KeyFilter {
    Apostrophe,      // ' becomes `
    FreeText,        // ' becomes `; " and # refused
    CategoryName,    // ' becomes `; comma refused
    InputLine,       // ' becomes `; " % & | refused
    EMail,           // space and most punctuation refused, ' included
    Login,           // space and punctuation refused but , - . `
    BackquoteLogin,  // as Login, but ' becomes `
    ServerName,      // as Login, space passing
    Url,             // as Login, / and \ passing
    FolderName,      // as Login, space, / and \ passing
    PersonName,      // as BackquoteLogin, digits refused too
    RecipientName,   // as PersonName, space passing
    PasswordChange,  // every ASCII punctuation mark and space refused, with a beep
    Digits,          // allow list: digits
    Decimal,         // allow list: digits and full stop
    Phone,           // allow list: digits and hyphen
    Code,            // allow list: digits and ASCII letters
};

// The code to insert for a typed character code; 0 cancels the keystroke.
int FilterKey(KeyFilter filter, int code);
bool IsAllowList(KeyFilter filter);
// Each character of a pasted or committed text through the filter;
// `cancelled` tells whether any character was dropped.
QString FilterText(KeyFilter filter, const QString& text, bool* cancelled = nullptr);

// What a box's filter does with text that arrives by another road than a
// key: pasted, dropped or brought back by undo. Filtered as if typed, or
// taken whole (the maximum length still bounds it) where the box's window
// lets pasted text through. An allow list refuses the clipboard keys and
// filters the other roads either way.
enum class PastedText { Filtered, Whole };

// Binds a filter to a box for the box's whole life: a QLineEdit, a
// QPlainTextEdit, a QTextEdit or an editable QComboBox.
void InstallKeyFilter(QWidget* box, KeyFilter filter, PastedText pasted = PastedText::Filtered);

// Keys of an in-place grid row editor: Escape runs `abandonEdit`; other keys
// go through the digits filter on a text box and pass unchanged on a check box.
void InstallGridEditorKeys(QWidget* editor, std::function<void()> abandonEdit);
