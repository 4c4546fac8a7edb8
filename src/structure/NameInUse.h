#pragma once
// A name a window checked against the list it loaded is asked again inside
// its write's transaction, under the writers' lock: another workstation may
// have added or renamed a unit or category to it since, and the window's
// refusal of a name in use then holds for both. The window's own rule
// compares the names at both moments; the write throws NameInUse with the
// window's message, and nothing is written.
#include "db/Dao.h"

#include <QString>
#include <exception>
#include <functional>

class QWidget;

namespace structure {

// Which of the typed names the window's rule finds in use.
struct TakenNames {
    bool english = false;
    bool french = false;
    bool any() const { return english || french; }
};

// Raised by a write whose name check found a name in use; nothing written.
class NameInUse : public std::exception {
public:
    NameInUse(bool englishName, QString text) : englishName_(englishName), text_(std::move(text)) {}
    bool englishName() const { return englishName_; }
    const QString& text() const { return text_; }
    const char* what() const noexcept override { return "name in use"; }

private:
    bool englishName_;
    QString text_;
};

// The check a write runs inside its transaction; throws NameInUse.
using NameCheck = std::function<void(dao::Database)>;

// Throws NameInUse for `taken` (the English name reported first), with the
// message `text` gives for that name; does nothing when none is taken.
void RefuseTaken(TakenNames taken, const std::function<QString(bool englishName)>& text);

// The refusal as the window's own check shows it: "ERROR:", the message,
// the focus in the box of the name in use (after the message when
// `focusFirst` is false).
void TellNameInUse(const NameInUse& refusal, QWidget* englishBox, QWidget* frenchBox, bool focusFirst);

} // namespace structure
