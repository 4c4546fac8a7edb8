#pragma once
// Every window of the program, in each state a user sees it in, for the
// tests that walk them all (the caption fit in both languages). An area
// lists its windows in a file of its own in this folder, for instance
// tests/windows/EmployeeWindows.cpp:
//
//   #include "WindowCatalogue.h"
//   #include "employees/frmEmployees.h"
//
//   TALLYRA_WINDOW(frmEmployees, [](WindowSetting&) {
//       auto window = std::make_unique<frmEmployees>();
//       window->Load();
//       return window;
//   });
//
// A factory runs with the language already chosen (modCommon::gblnEnglish),
// a program folder holding Config.mdb and a main database at the current
// level (gsDatabasePath) with one fiscal year (giFiscalYear) and the
// administrator logged in (glUserID, gsUserName); `setting.onMain` adds the
// rows a window needs. It returns the window as the user first sees it;
// the walk shows it, so a factory must not open modal loops.
#include <QString>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class WindowSetting {
public:
    virtual ~WindowSetting() = default;
    // Runs one statement on the main database in a session of its own: a
    // SELECT gives its single value, anything else the new row's id.
    virtual QVariant onMain(const QString& sql, const QVariantList& params = {}) = 0;
    // A file in the program folder.
    virtual QString path(const QString& name) const = 0;
};

// The rows most windows start from: an active organisation "Head office"
// in the fiscal year and its department "Human resources"; their ids.
struct HeadOffice {
    int organization;
    int department;
};
HeadOffice addHeadOffice(WindowSetting& setting);

using WindowFactory = std::function<std::unique_ptr<QWidget>(WindowSetting&)>;

struct CatalogueEntry {
    QString name;
    WindowFactory make;
};

std::vector<CatalogueEntry>& windowCatalogue();

struct WindowRegistration {
    WindowRegistration(const char* name, WindowFactory make);
};

#define TALLYRA_WINDOW_CONCAT2(a, b) a##b
#define TALLYRA_WINDOW_CONCAT(a, b) TALLYRA_WINDOW_CONCAT2(a, b)
// Adds a window (or one state of it: name it "frmX, step 3") to the catalogue.
#define TALLYRA_WINDOW(name, ...)                                                                            \
    static const WindowRegistration TALLYRA_WINDOW_CONCAT(windowRegistration_, __LINE__)(#name, __VA_ARGS__)
