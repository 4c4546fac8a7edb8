// tallyra.ini is read exactly as the administrator wrote it: a database key
// is the text written, or the file is refused with the setting named.
#include "support/TallyraTest.h"

#include "core/IniFile.h"
#include "core/InstallationSettings.h"

#include <QFile>
#include <optional>

namespace {

// Writes tallyra.ini byte for byte, calls reloadSettings, then either reads settings() or catches
// ini::Refused. Accepted values must arrive unaltered, while a refusal must carry the right
// problem and a message naming the place in both languages. Each case overwrites the file of the
// one before, so a reload is needed after every write.
class InstallationSettingsTest : public TallyraTest {
protected:
    void writeIni(const QByteArray& text) {
        QFile f(path("tallyra.ini"));
        // Opened without the Text flag, so line ends reach the disk as given, and truncated so
        // nothing of a longer earlier file remains. The file is closed on return, before the
        // settings are read.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }
};

TEST_F(InstallationSettingsTest, AValueIsTheTextWrittenAfterTheEqualsSign) {
    // The value starts after the first equals sign, so k=v is a whole key. One outer pair of
    // quotes is taken off and inner quotes stay. Commas, backslashes, semicolons and a leading @
    // mean nothing special.
    struct Case {
        QByteArray line;
        QString key;
    } cases[] = {
        {"MainPassword=a , b", "a , b"},
        {"MainPassword=x,y,z", "x,y,z"},
        {"MainPassword=back\\slash\\n", "back\\slash\\n"},
        {"MainPassword=@Variant(x)", "@Variant(x)"},
        {"MainPassword=semi;colon #hash", "semi;colon #hash"},
        {"MainPassword=\"  padded  \"", "  padded  "},
        {"MainPassword=\"he said \"yes\"\"", "he said \"yes\""},
        {"MainPassword=\"\"", ""},
        {"MainPassword=", ""},
        {"MainPassword=clé été", "clé été"},
        {"  MainPassword   =k=v", "k=v"},
    };
    for (const Case& c : cases) {
        writeIni("; a comment\r\n[Database]\r\n" + c.line + "\r\n[Smtp]\nPort=2525\n");
        reloadSettings();
        EXPECT_EQ(settings().mainPassword, c.key) << c.line.toStdString();
        // Shows that reading went on correctly past the odd value, across a mix of line ends.
        EXPECT_EQ(settings().smtpPort, 2525);
    }
}

TEST_F(InstallationSettingsTest, AValueThatCannotBeReadAsWrittenIsRefusedWithItsSettingNamed) {
    // Lines are counted from 1 with the section header included. 70000 is above the highest port,
    // 65535, and the lone byte E9 is not valid UTF-8.
    struct Case {
        QByteArray text;
        ini::Problem problem;
        QString named;   // in the English message
        QString french;  // in the French one, when it is not the same
    } cases[] = {
        {"[Database]\nMainPassword= secret\n", ini::Problem::BlanksAtEnds, "Database/MainPassword", {}},
        {"[Database]\nMainPassword=secret \n", ini::Problem::BlanksAtEnds, "Database/MainPassword", {}},
        {"[Database]\nConfigPassword=secret\t\n", ini::Problem::BlanksAtEnds, "Database/ConfigPassword", {}},
        {"[Database]\nMainPassword=\"secret\n", ini::Problem::UnclosedQuote, "Database/MainPassword", {}},
        {"[Database]\nMainPassword=\"\n", ini::Problem::UnclosedQuote, "Database/MainPassword", {}},
        {"[Database]\nMainPassword=a\nMainPassword=b\n", ini::Problem::WrittenTwice, "Database/MainPassword", {}},
        {"[Database]\nMainPassword\n", ini::Problem::NotASetting, "Line 2 of", "ligne 2 de"},
        {"[Database\nMainPassword=a\n", ini::Problem::NotASetting, "Line 1 of", "ligne 1 de"},
        {"[Smtp]\nPort=twenty-five\n", ini::Problem::NotAPort, "Smtp/Port", {}},
        {"[Server]\nPort=70000\n", ini::Problem::NotAPort, "Server/Port", {}},
        {"[Database]\nMainPassword=cl\xE9\n", ini::Problem::NotUtf8, "tallyra.ini", {}},
    };
    for (const Case& c : cases) {
        writeIni(c.text);
        // Stays empty when the file is accepted; the ASSERT below then stops the test before it is
        // dereferenced.
        std::optional<ini::Refused> refused;
        try {
            reloadSettings();
        } catch (const ini::Refused& e) {
            refused = e;
        }
        ASSERT_TRUE(refused) << c.text.toStdString();
        EXPECT_EQ(refused->problem(), c.problem) << c.text.toStdString();
        for (bool english : {true, false}) {
            const QString message = refused->message(english);
            const QString named = english || c.french.isEmpty() ? c.named : c.french;
            EXPECT_TRUE(message.contains(named)) << message.toStdString();
            EXPECT_TRUE(message.contains("tallyra.ini")) << message.toStdString();
        }
    }
}

TEST_F(InstallationSettingsTest, AMissingFileGivesTheDefaultsAndAnUnreadableOneIsRefused) {
    // No file has been written yet, so these are the built-in defaults.
    reloadSettings();
    EXPECT_EQ(settings().mainPassword, "");
    EXPECT_EQ(settings().smtpPort, 25);
    EXPECT_EQ(settings().serverSslMode, "verify-full");

    writeIni("[Database]\nMainPassword=k\n");
    QFile::setPermissions(path("tallyra.ini"), QFileDevice::WriteOwner);
    QFile probe(path("tallyra.ini"));
    // Some accounts, such as root, can read a file whatever its permissions; the refusal cannot be
    // provoked there.
    if (probe.open(QIODevice::ReadOnly)) GTEST_SKIP() << "this account reads any file";
    EXPECT_THROW(reloadSettings(), ini::Refused);
}

} // namespace
