// Every test of this program leaves the registered report methods as it
// found them: a test that replaces them for itself puts them back, so the
// suites that run the real methods in the same process still find them.
#include "reports/ReportCommands.h"
#include "reports/frmReports.h"

#include <gtest/gtest.h>

namespace {

class ReportMethodsKept : public ::testing::Environment {
public:
    void SetUp() override { registered_ = Registered(); }
    void TearDown() override {
        EXPECT_EQ(Registered(), registered_) << "a test left the report methods changed";
    }

private:
    static QStringList Registered() {
        QStringList commands;
        for (const QString& command : reports::reportCommands())
            if (reports::reportMethods().has(command)) commands << command;
        return commands;
    }
    QStringList registered_;
};

[[maybe_unused]] ::testing::Environment* const kReportMethodsKept =
    ::testing::AddGlobalTestEnvironment(new ReportMethodsKept);

}  // namespace
