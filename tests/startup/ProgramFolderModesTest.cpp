// The program folder and what the program creates in it are its owner's
// alone, whatever the user's file-creation mask lets through.
#include "support/TallyraTest.h"

#include "core/Logs.h"
#include "core/PrivateFiles.h"
#include "core/ProgramFolder.h"
#include "reports/ReportTextExport.h"
#include "core/modCommon.h"
#include "startup/FolderInstallation.h"

#include <sys/stat.h>

using namespace modCommon;

namespace {

int modeOf(const QString& path) {
    // The & 07777 strips the file type but keeps the setuid, setgid and sticky bits, so a regular
    // file's 0100600 compares as 0600. A path that cannot be read gives -1, which equals no
    // expected mode, so a missing file fails the check.
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return -1;
    return int(st.st_mode & 07777);
}

// A mask that takes nothing away: any file made without its own mode
// shows up readable by everybody.
class OpenMask {
public:
    // umask returns the mask it replaces, and the mask belongs to the whole process; the
    // destructor puts it back even when a failed ASSERT leaves the test early.
    OpenMask() : saved_(::umask(0)) {}
    ~OpenMask() { ::umask(saved_); }

private:
    mode_t saved_;
};

class ProgramFolderModesTest : public TallyraTest {};

TEST_F(ProgramFolderModesTest, FolderDatabasesKeyAndLogsAreTheOwnersAlone) {
    // Set before anything is created: under a mask of 077 a file requested as 0666 would come out
    // as 0600 and hide a missing explicit mode.
    OpenMask mask;
    const QString folder = path(QStringLiteral("Home/Tallyra"));
    setProgramFolder(folder);
    ASSERT_EQ(programFolder(), folder);
    EXPECT_EQ(modeOf(folder), 0700);

    ASSERT_TRUE(install::InstallProgramFolder().made);
    gblnSQLServer = 0;
    // The three log calls come before the loop because it also checks the modes of the log files.
    LogError(3024, QStringLiteral("not found"), QStringLiteral("frmMain"), QStringLiteral("Load"), QString(),
             CurrentMoment());
    LogConnection(QStringLiteral("frmMain"), true);
    LogEMailError(QStringLiteral("frmMain"), 0, QStringLiteral("refused"));
    for (const char* name : {"Config.mdb", "Tallyra.mdb", "Tallyra.key", "Errors.log", "Connections.log",
                             "EMailErrors.log"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(modeOf(folder + QLatin1Char('/') + QLatin1String(name)), 0600);
    }
    const install::FolderInstallation again = install::InstallProgramFolder();
    EXPECT_FALSE(again.made) << "an installed folder is left as it is";
    EXPECT_TRUE(again.mended.isEmpty() && again.left.isEmpty()) << again.mended.join('\n').toStdString();
}

TEST_F(ProgramFolderModesTest, ReportFoldersPagesAndExportsAreTheOwnersAlone) {
    OpenMask mask;
    const QString folder = path(QStringLiteral("Home/Tallyra"));
    setProgramFolder(folder);
    const QString reports = folder + QStringLiteral("/Reports/2026");
    // Both levels are checked, since a parent folder made along the way could be left open while
    // the last one is private.
    ASSERT_TRUE(privatefiles::MakeFolder(reports));
    EXPECT_EQ(modeOf(folder + QStringLiteral("/Reports")), 0700);
    EXPECT_EQ(modeOf(reports), 0700);
    for (const char* name : {"Absences.txt", "Absences.html"})
        ASSERT_TRUE(reports::writeReportFile(reports + QLatin1Char('/') + QLatin1String(name), "Ann Smith", nullptr));
    for (const char* name : {"Absences.txt", "Absences.html"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(modeOf(reports + QLatin1Char('/') + QLatin1String(name)), 0600);
    }
}

} // namespace
