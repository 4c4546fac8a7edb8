#include "ScriptedReports.h"

#include "core/modCommon.h"
#include "reports/frmReports.h"
#include "reports/frmSelectPeriod.h"
#include "reports/frmSelectReportCriteria.h"

#include <QListWidget>

namespace bench {

ScriptedProgram::ScriptedProgram(const GeneratedDatabase& data) {
    using namespace modCommon;
    PointProgramAt(data);
    const GeneratedOrganisation& g = data.organisation;
    giFiscalYear = g.fiscalYear;
    glFiscalYearStartDate = g.firstDay;
    glFiscalYearEndDate = g.lastDay;
    gblnEnglish = -1;
    ui::setPrompter(&prompter);
}

ScriptedProgram::~ScriptedProgram() {
    ui::setPrompter(nullptr);
    dao::DBEngine::Workspaces(0).Close();
}

ScriptedReports::ScriptedReports(const GeneratedDatabase& data) : ScriptedProgram(data) {
    using namespace modCommon;
    glUserID = 1;
    giCanGenerateReports = giGlobalLevelRead = giAccessToRestrictedCategory = 1;
}

std::unique_ptr<frmReports> ScriptedReports::openGlobal(const QString& command, bool everyCategory,
                                                                 bool fiscalYear) {
    modCommon::gsReportCommand = command;
    auto window = std::make_unique<frmReports>();
    window->Form_Load();
    window->ReportPreparation();
    if (everyCategory)
        prompter.answerModal([](QDialog& d) {
            auto& picker = static_cast<frmSelectReportCriteria&>(d);
            for (int i = 0; i < picker.lstMultipleSelection->count(); ++i)
                picker.lstMultipleSelection->item(i)->setCheckState(Qt::Checked);
            picker.cmdOK_Click();
            return int(QDialog::Accepted);
        });
    if (fiscalYear)
        prompter.answerModal([](QDialog& d) {
            auto& picker = static_cast<frmSelectPeriod&>(d);
            picker.optFiscalYear_Click();
            picker.cmdOK_Click();
            return int(QDialog::Accepted);
        });
    return window;
}

void CountReportAndClose(benchmark::State& state, frmReports& window, double ms, double floorMs) {
    if (!window.mblnReportCompleted) state.SkipWithError("the report did not finish");
    CountAgainstFloor(state, ms, floorMs);
    state.counters["rows"] = window.grid().rowCount();
    window.cmdQuit_Click();
}

}  // namespace bench
