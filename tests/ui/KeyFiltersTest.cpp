/*
 * Pins down which characters each key filter refuses, replaces or lets through, first on the bare
 * functions and then on real widgets. FilterKey judges one character code and returns 0 to refuse
 * it, while FilterText runs a whole string through a filter. The widget tests attach a filter with
 * InstallKeyFilter, send key presses, pastes and input method commits, and read the text back. The
 * clipboard is shared by the whole application, so a test sets it before pasting. The last test
 * covers InstallGridEditorKeys, which runs a callback on Escape.
 */
#include "ui/KeyFilters.h"
#include "support/TallyraTest.h"

#include "support/CoreTestHelpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

namespace {

// Walks the 95 printable codes and adds 1 for each that comes back as 0. A code that is replaced,
// as an apostrophe is by a backquote, comes back non-zero and so does not count as cancelled.
int cancelledAsciiCodes(KeyFilter filter) {
    int n = 0;
    for (int code = 32; code <= 126; ++code) n += FilterKey(filter, code) == 0;
    return n;
}

// Types each character as a key press, accented letters included.
void type(QWidget* box, const QString& text) {
    for (const QChar c : text) {
        // Qt's key codes for ASCII letters are those of the capitals, so 'a' must go out as 65.
        // Other characters have no such simple mapping and go out as Key_unknown; the event's text
        // still carries the real character, which is what the filter has to judge.
        const int key = c.unicode() < 128 ? int(QChar(c).toUpper().unicode()) : int(Qt::Key_unknown);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(box, &press);
        QApplication::sendEvent(box, &release);
    }
}

} // namespace

TEST(KeyFilterCatalogue, EachFilterCancelsItsListedCodes) {
    const struct {
        KeyFilter filter;
        int cancelled;  // printable ASCII codes cancelled
    } sizes[] = {
        {KeyFilter::Apostrophe, 0},   {KeyFilter::FreeText, 2},       {KeyFilter::CategoryName, 1},
        {KeyFilter::InputLine, 4},    {KeyFilter::EMail, 20},         {KeyFilter::Login, 29},
        {KeyFilter::BackquoteLogin, 28}, {KeyFilter::ServerName, 28}, {KeyFilter::Url, 27},
        {KeyFilter::FolderName, 26},  {KeyFilter::PersonName, 38},    {KeyFilter::RecipientName, 37},
        {KeyFilter::PasswordChange, 33}, {KeyFilter::Digits, 85},     {KeyFilter::Decimal, 84},
        {KeyFilter::Phone, 84},       {KeyFilter::Code, 33},
    };
    // For the allow lists the count is 95 less what is let through: Digits 95 - 10 = 85, Decimal
    // and Phone 84 with one extra character each, Code 95 - 62 = 33. Adding a character to a
    // filter's list therefore means changing its count here too.
    for (const auto& s : sizes) EXPECT_EQ(cancelledAsciiCodes(s.filter), s.cancelled) << int(s.filter);
}

TEST(KeyFilterCatalogue, TextThroughEachFilter) {
    const struct {
        KeyFilter filter;
        const char* typed;
        const char* kept;
    } cases[] = {
        {KeyFilter::Apostrophe, "O'Neil #1 \"x\"", "O`Neil #1 \"x\""},
        {KeyFilter::FreeText, "It's #1 \"ok\", é", "It`s 1 ok, é"},
        {KeyFilter::CategoryName, "Sick, l'été", "Sick l`été"},
        {KeyFilter::InputLine, "O'Hara & \"Co\" 5%|", "O`Hara  Co 5"},
        {KeyFilter::EMail, "jo.o-b_c+d@x.ca ' !(a)=%^,;`", "jo.o-b_c+d@x.ca(a)=%^,;`"},
        {KeyFilter::Login, "Jo O'Neil-2.,`:/", "JoONeil-2.,`"},
        {KeyFilter::BackquoteLogin, "O'Neil x", "O`Neilx"},
        {KeyFilter::ServerName, "my server/1", "my server1"},
        {KeyFilter::Url, "http://a.b/c\\d e", "http//a.b/c\\de"},
        {KeyFilter::FolderName, "My Folder/Sub\\x:", "My Folder/Sub\\x"},
        {KeyFilter::PersonName, "Smith-Jones O'Neil 2nd, Émile", "Smith-JonesO`Neilnd,Émile"},
        {KeyFilter::RecipientName, "Jean O'Neil 3", "Jean O`Neil "},
        {KeyFilter::PasswordChange, "ab'`-.,c1", "abc1"},
        {KeyFilter::Digits, "1a2 -3.é\r\x16", "123"},
        {KeyFilter::Decimal, "1.2.3a", "1.2.3"},
        {KeyFilter::Phone, "555-12 34", "555-1234"},
        {KeyFilter::Code, "aB9-é", "aB9"},
    };
    // Filtering goes character by character and does not check the shape of the result, so Decimal
    // keeps both points of "1.2.3". Login drops an apostrophe where BackquoteLogin replaces it.
    // The fromUtf8 calls make an accented letter one QChar instead of two bytes.
    for (const auto& c : cases)
        EXPECT_EQ(FilterText(c.filter, QString::fromUtf8(c.typed)), QString::fromUtf8(c.kept)) << c.typed;
}

TEST(KeyFilterCatalogue, ControlCodesPassRefusalListsAndOnlyBackspacePassesAllowLists) {
    // Codes 3, 22 and 24 are what Ctrl+C, Ctrl+V and Ctrl+X produce, so a filter that returns 0
    // for them also blocks those shortcuts. 233 is é, which lies outside ASCII: Login lets it
    // through, Digits and Code do not.
    for (int code : {3, 8, 13, 22, 24, 27, 233}) {
        EXPECT_EQ(FilterKey(KeyFilter::Login, code), code) << code;
        EXPECT_EQ(FilterKey(KeyFilter::Digits, code), code == 8 ? 8 : 0) << code;
        EXPECT_EQ(FilterKey(KeyFilter::Code, code), code == 8 ? 8 : 0) << code;
    }
}

class KeyFilterBoxTest : public TallyraTest {};

TEST_F(KeyFilterBoxTest, AnApostropheTypedIntoAnApostropheBoxBecomesABackquote) {
    QLineEdit txtEnglishName;
    txtEnglishName.setMaxLength(75);
    InstallKeyFilter(&txtEnglishName, KeyFilter::Apostrophe);
    QTest::keyClicks(&txtEnglishName, QStringLiteral("O'Neil"));
    EXPECT_EQ(txtEnglishName.text(), QStringLiteral("O`Neil"));

    txtEnglishName.setText(QStringLiteral("D'Arcy"));  // the program's own text is never filtered
    EXPECT_EQ(txtEnglishName.text(), QStringLiteral("D'Arcy"));
}

TEST_F(KeyFilterBoxTest, ADigitsBoxRefusesLettersAndPastedLetters) {
    QLineEdit txtDurationInHours;
    InstallKeyFilter(&txtDurationInHours, KeyFilter::Digits);
    QTest::keyClicks(&txtDurationInHours, QStringLiteral("1a2 "));
    EXPECT_EQ(txtDurationInHours.text(), QStringLiteral("12"));
    QTest::keyClick(&txtDurationInHours, Qt::Key_Backspace);
    EXPECT_EQ(txtDurationInHours.text(), QStringLiteral("1"));

    QApplication::clipboard()->setText(QStringLiteral("abc"));
    txtDurationInHours.paste();  // as the context menu pastes
    EXPECT_EQ(txtDurationInHours.text(), QStringLiteral("1"));
    // A paste is filtered, not refused whole: "4x5" loses its x and "45" goes in after the "1".
    // The cursor must end after the inserted text, at 3.
    QApplication::clipboard()->setText(QStringLiteral("4x5"));
    txtDurationInHours.paste();
    EXPECT_EQ(txtDurationInHours.text(), QStringLiteral("145"));
    EXPECT_EQ(txtDurationInHours.cursorPosition(), 3);

    // The cursor is moved inside the text for both steps that follow. Ctrl+V must change nothing,
    // though the clipboard still holds "4x5"; the input method commit then puts "78" after the
    // "1", giving "17845".
    txtDurationInHours.setCursorPosition(1);
    QTest::keyClick(&txtDurationInHours, Qt::Key_V, Qt::ControlModifier);  // the clipboard keys are refused
    EXPECT_EQ(txtDurationInHours.text(), QStringLiteral("145"));

    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("7é8"));
    QApplication::sendEvent(&txtDurationInHours, &commit);
    EXPECT_EQ(txtDurationInHours.text(), QStringLiteral("17845"));
}

TEST_F(KeyFilterBoxTest, AccentedLettersPassAPersonNameBoxWhileDigitsAndSpacesDoNot) {
    QLineEdit txtFirstName;
    InstallKeyFilter(&txtFirstName, KeyFilter::PersonName);
    // The local helper is used because the text has accented letters. The two spaces and the 2 are
    // dropped and the apostrophe is replaced.
    type(&txtFirstName, QStringLiteral("Émile-Hélène O'Neil 2"));
    EXPECT_EQ(txtFirstName.text(), QStringLiteral("Émile-HélèneO`Neil"));

    QApplication::clipboard()->setText(QStringLiteral(" D'Ô 3"));
    txtFirstName.paste();
    EXPECT_EQ(txtFirstName.text(), QStringLiteral("Émile-HélèneO`NeilD`Ô"));
}

TEST_F(KeyFilterBoxTest, ThePasswordChangeBoxBeepsAtEachRefusedKey) {
    QLineEdit txtNewPassword;
    txtNewPassword.setEchoMode(QLineEdit::Password);
    InstallKeyFilter(&txtNewPassword, KeyFilter::PasswordChange);
    QTest::keyClicks(&txtNewPassword, QStringLiteral("ab'c`1."));
    EXPECT_EQ(txtNewPassword.text(), QStringLiteral("abc1"));
    // The three refused keys are the apostrophe, the backquote and the full stop; the four
    // accepted ones must not beep.
    EXPECT_EQ(clock.beeps, 3);
}

TEST_F(KeyFilterBoxTest, AMultiLineFreeTextBoxFiltersTypingAndPasting) {
    QPlainTextEdit txtComment;
    InstallKeyFilter(&txtComment, KeyFilter::FreeText);
    QTest::keyClicks(&txtComment, QStringLiteral("It's #1 \"ok\""));
    QTest::keyClick(&txtComment, Qt::Key_Return);
    EXPECT_EQ(txtComment.toPlainText(), QStringLiteral("It`s 1 ok\n"));

    QApplication::clipboard()->setText(QStringLiteral("l'été #2"));
    // Unlike the Digits box, this one accepts Ctrl+V, since a refusal list lets code 22 through.
    // The pasted text is still filtered, losing its # and having its apostrophe replaced.
    QTest::keyClick(&txtComment, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(txtComment.toPlainText(), QStringLiteral("It`s 1 ok\nl`été 2"));

    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("\"'"));
    QApplication::sendEvent(&txtComment, &commit);
    EXPECT_EQ(txtComment.toPlainText(), QStringLiteral("It`s 1 ok\nl`été 2`"));
}

TEST_F(KeyFilterBoxTest, AnEditableComboTakesDigitsOnly) {
    QComboBox cboBirthYear;
    cboBirthYear.setEditable(true);
    InstallKeyFilter(&cboBirthYear, KeyFilter::Digits);
    // The keys go to the combo's inner line edit, where the typing takes place, although the
    // filter was installed on the combo itself.
    QTest::keyClicks(cboBirthYear.lineEdit(), QStringLiteral("19x84"));
    EXPECT_EQ(cboBirthYear.currentText(), QStringLiteral("1984"));
}

TEST_F(KeyFilterBoxTest, EscapeAbandonsAGridRowEdit) {
    // Declared before the widgets so that it outlives them, as both callbacks hold a reference to
    // it.
    int abandoned = 0;
    QLineEdit txtEntitlement_Hours;
    QCheckBox chkCarryOver;
    InstallGridEditorKeys(&txtEntitlement_Hours, [&] { ++abandoned; });
    InstallGridEditorKeys(&chkCarryOver, [&] { ++abandoned; });
    QTest::keyClicks(&txtEntitlement_Hours, QStringLiteral("1h2"));
    // The h is dropped although InstallKeyFilter was not called: InstallGridEditorKeys filters
    // this box by itself.
    EXPECT_EQ(txtEntitlement_Hours.text(), QStringLiteral("12"));
    QTest::keyClick(&txtEntitlement_Hours, Qt::Key_Escape);
    QTest::keyClick(&chkCarryOver, Qt::Key_Escape);
    EXPECT_EQ(abandoned, 2);
    // Space must still reach the check box and tick it, so the handler may not swallow keys other
    // than Escape indiscriminately.
    QTest::keyClick(&chkCarryOver, Qt::Key_Space);
    EXPECT_TRUE(chkCarryOver.isChecked());
}
