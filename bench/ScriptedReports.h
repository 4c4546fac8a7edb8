#pragma once
// What the report benchmarks share: the program at the generated year with
// its pickers answered by script, and a global report's window opened as its
// menu item opens it.
#include "BenchSupport.h"

#include "ui/Prompter.h"

#include <memory>

class frmReports;

namespace bench {

// For one benchmark run: the program at `data`'s generated year, in
// English, every question answered by `prompter`. At the end the program's
// connection is closed, so that the other engine's run connects anew.
class ScriptedProgram {
public:
    explicit ScriptedProgram(const GeneratedDatabase& data);
    ~ScriptedProgram();
    ScriptedProgram(const ScriptedProgram&) = delete;
    ScriptedProgram& operator=(const ScriptedProgram&) = delete;
    ui::ScriptedPrompter prompter;
};

// The same, as a user who may generate every report at the global level,
// restricted categories included.
class ScriptedReports : public ScriptedProgram {
public:
    explicit ScriptedReports(const GeneratedDatabase& data);
    // The report window of `command` loaded with its employee list built
    // (before any timing), the pickers' answers queued: every regular
    // category when `everyCategory`, the fiscal year when `fiscalYear`.
    std::unique_ptr<frmReports> openGlobal(const QString& command, bool everyCategory, bool fiscalYear);
};

// The report's `ms` beside its floor's and the rows of its grid; then the
// window closes.
void CountReportAndClose(benchmark::State& state, frmReports& window, double ms, double floorMs);

}  // namespace bench
