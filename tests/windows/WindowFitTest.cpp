// No caption of any window is cut, in either language: every label, button,
// option and check box a user can see has room for its text.
#include "WindowCatalogue.h"
#include "WindowCuts.h"

#include "core/InstallationSettings.h"
#include "core/modCommon.h"
#include "db/DatabaseSchema.h"
#include "support/TallyraTest.h"
#include "support/TestCosts.h"
#include "ui/CaptionFit.h"
#include "ui/Fonts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QtTest/QTest>

using namespace modCommon;

namespace {

// The fixture is also the WindowSetting handed to the factories, so the rows they add go into the
// database that SetUp made for the running test.
class WindowFitTest : public TallyraTest, public WindowSetting {
protected:
    void SetUp() override {
        TallyraTest::SetUp();
        InstallProgramFonts();  // as the program's start does
        ui::InstallCaptionFitting();
        // The folder must exist before the main database is created in it, and both databases
        // before onMain can insert the fiscal year and the user.
        QDir().mkpath(TallyraTest::path(QStringLiteral("Data")));
        schema::createMainDatabase(mainFile(), settings().mainPassword);
        schema::createConfigDatabase(TallyraTest::path(QStringLiteral("Config.mdb")), settings().configPassword);
        gsDatabasePath = TallyraTest::path(QStringLiteral("Data"));
        giFiscalYear = qint16(onMain("INSERT INTO FiscalYears (FiscalYearName, CommencingDate, EndingDate, ClosedDate) "
                                     "VALUES ('2026-2027', 46023, 46387, 0)")
                                  .toInt());
        gsFiscalYear = QStringLiteral("2026-2027");
        glUserID = onMain("INSERT INTO Employees (LoginID, Password, FiscalYear, FirstName, FamilyName) "
                          "VALUES ('ADMIN', ?, 0, 'Ada', 'Root')",
                          {FixtureDigest(QStringLiteral("boss"))})
                       .toInt();
        gsUserName = QStringLiteral("ADMIN");
    }

    QVariant onMain(const QString& sql, const QVariantList& params = {}) override {
        // The session is closed before returning, so a window that opens the database afterwards
        // does not share it with this one.
        auto ws = dao::DBEngine::CreateWorkspace();
        auto db = ws.OpenDatabase(mainFile(), false, false, QStringLiteral(";PWD=") + settings().mainPassword);
        QVariant result;
        // Only a statement whose first word is SELECT is read for a value; one that starts
        // otherwise is executed and answers with the last inserted id.
        if (sql.trimmed().startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive)) result = db.Scalar(sql, params);
        else {
            db.Execute(sql, params);
            result = db.LastInsertId();
        }
        ws.Close();
        return result;
    }
    // The qualified name is needed: a bare path(name) would call this override again without end.
    QString path(const QString& name) const override { return TallyraTest::path(name); }
    QString mainFile() const { return TallyraTest::path(QStringLiteral("Data/Tallyra.mdb")); }
};

TEST_F(WindowFitTest, ACaptionWiderThanItsControlIsCondensedOrMadeSmallerUntilItFits) {
    QWidget window;
    auto* label = new QLabel(QStringLiteral("Précédent / Previous step of the wizard"), &window);
    label->setObjectName(QStringLiteral("lblNarrow"));
    label->setGeometry(0, 0, 120, 20);
    auto* button = new QPushButton(QStringLiteral("&Précédent"), &window);
    button->setGeometry(0, 30, 50, 24);
    const QFont given = label->font();
    // Both captions must be too wide at first, or the test would pass without any fitting having
    // taken place.
    ASSERT_FALSE(ui::CaptionFits(label));
    ASSERT_FALSE(ui::CaptionFits(button));
    window.show();
    EXPECT_TRUE(CutTexts(window).isEmpty()) << CutTexts(window).join(", ").toStdString();
    // Any one of the three ways of fitting will do: a condensed stretch, a smaller size or another
    // family.
    EXPECT_TRUE(label->font().stretch() < 100 || label->font().pointSizeF() < given.pointSizeF() ||
                label->font().family() != given.family());
    // A shorter caption set later gets the font the window gave back.
    label->setText(QStringLiteral("Next"));
    ui::FitCaption(label);
    EXPECT_EQ(label->font(), given);
}

TEST_F(WindowFitTest, EveryCaptionOfEveryWindowFitsInBothLanguages) {
    // With nothing registered the loops below would pass without testing a window.
    ASSERT_FALSE(windowCatalogue().empty());
    for (const qint16 english : {qint16(-1), qint16(0)}) {
        for (const CatalogueEntry& entry : windowCatalogue()) {
            const std::string state =
                entry.name.toStdString() + (english == -1 ? " (English)" : " (French)");
            SCOPED_TRACE(state);
            // Set before the factory runs, because a window may choose its captions while it is
            // built or loaded.
            gblnEnglish = english;
            // SetUp runs once for the whole walk, so rows added by one factory are still there for
            // the later ones and for the second language. A factory should use the ids it gets
            // back rather than expect fixed ones.
            std::unique_ptr<QWidget> window = entry.make(*this);
            // A missing window ends the whole walk, while a cut caption below is recorded and the
            // walk goes on to the next window.
            ASSERT_TRUE(window) << state;
            window->show();
            // On a real screen the window is painted, and so fitted, once exposed.
            if (QGuiApplication::platformName() == QLatin1String("xcb") &&
                !QTest::qWaitForWindowExposed(window.get(), 300))
                QApplication::processEvents();
            // Lets pending layout and paint events run, so that CutTexts measures the fitted
            // fonts.
            QApplication::processEvents();
            const QStringList cut = CutTexts(*window);
            EXPECT_TRUE(cut.isEmpty()) << state << ": " << cut.join(QStringLiteral("; ")).toStdString();
            // The window is hidden before the default workspace is closed, and destroyed only when
            // this pass of the loop ends. The next factory therefore does not inherit the session
            // this window used.
            window->hide();
            dao::DBEngine::Workspaces(0).Close();
        }
    }
}

} // namespace
