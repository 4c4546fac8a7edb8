#include "support/TallyraTest.h"

#include "core/PasswordDigest.h"
#include "support/TestCosts.h"

namespace {

TEST(PasswordDigestTest, DigestsAreSaltedAndCompareWithoutCase) {
    const QString a = passwords::Digest("Secret1");
    const QString b = passwords::Digest("SECRET1");
    EXPECT_NE(a, b) << "each digest has its own salt";
    EXPECT_TRUE(a.startsWith("$argon2id$v=19$m=65536,t=2,p=1$")) << "the program digests at full cost: " << a.toStdString();
    EXPECT_FALSE(a.contains("SECRET1", Qt::CaseInsensitive));
    EXPECT_TRUE(passwords::IsDigest(a));
    EXPECT_TRUE(passwords::Matches(a, "secret1"));
    EXPECT_TRUE(passwords::Matches(b, "Secret1"));
    EXPECT_FALSE(passwords::Matches(a, "secret2"));
}

// Fixtures store the cheapest digests; each names its cost, so the program
// checks it like its own.
TEST(PasswordDigestTest, AFixtureDigestIsCheckedLikeTheProgramsOwn) {
    const QString cheap = FixtureDigest("Secret1");
    EXPECT_FALSE(cheap.startsWith("$argon2id$v=19$m=65536,t=2,p=1$"));
    EXPECT_TRUE(passwords::IsDigest(cheap));
    EXPECT_TRUE(passwords::Matches(cheap, "secret1"));
    EXPECT_FALSE(passwords::Matches(cheap, "secret2"));
}

TEST(PasswordDigestTest, AnOlderTextPasswordComparesAsUpperCaseText) {
    EXPECT_FALSE(passwords::IsDigest("PLAIN"));
    EXPECT_TRUE(passwords::Matches("PLAIN", "plain"));
    EXPECT_FALSE(passwords::Matches("PLAIN", "plan"));
    EXPECT_FALSE(passwords::Matches("", "")) << "an empty stored value never lets anybody in";
}

// A password is compared with each accented letter as one character; a
// digest stored earlier of the text as pasted, its accents apart, still
// opens to the same paste.
TEST(PasswordDigestTest, AccentsApartOrTogetherAreOnePasswordAndAnEarlierPastedDigestStillOpens) {
    const QString together = QString::fromUtf8("jos\u00e9e");
    const QString apart = QString::fromUtf8("jose\u0301e");
    ASSERT_NE(together, apart);
    EXPECT_TRUE(passwords::Matches(FixtureDigest(together), apart));
    const QString storedAsPasted = FixtureDigest(apart);  // the earlier form: upper case alone
    EXPECT_TRUE(passwords::Matches(storedAsPasted, apart));
    EXPECT_FALSE(passwords::Matches(storedAsPasted, QStringLiteral("josee")));
}

} // namespace
