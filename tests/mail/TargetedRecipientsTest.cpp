// Who a targeted e-mail goes to: the scope's cached employees with an
// address, the user's own address book, and the "+" address test.
#include "support/MainRows.h"

#include "mail/TargetedRecipients.h"

namespace {

using mail::RecipientScope;

TEST(TargetedRecipientTextTest, AddressTestAndLineParsing) {
    struct Case {
        const char* text;
        bool accepted;
    } cases[] = {
        {"ann@example.org", true}, {"a.b@example", true},  // the dot may stand before the "@"
        {"ann@example.", false},   {"ann.example.org", false}, {"ann@example", false}, {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(mail::LooksLikeEMailAddress(c.text), c.accepted) << c.text;
    // The cut is at the first separator, so a name that itself contains " ...... " leaves its
    // second half standing in front of the address.
    EXPECT_EQ(mail::RecipientAddress("Odd ...... name ...... b@c.d"), QStringLiteral("name ...... b@c.d"));
    EXPECT_EQ(mail::RecipientLine("Dan, Cy", "cy@x.org"), QStringLiteral("Dan, Cy ...... cy@x.org"));
}

class TargetedRecipientsTest : public MainSessionTest {
protected:
    void SetUp() override {
        MainSessionTest::SetUp();
        if (IsSkipped()) return;
        // Each of the next three rows leaves out one more level: yan has no group, Xu no
        // department, Wu no organization. Widening the scope by one level therefore adds exactly
        // one name to the list.
        cached(1, 10, 100, 1000, "Zed", "z@x.org");
        cached(1, 10, 100, 0, "yan", "y@x.org");  // lower case sorts among the others on both engines
        cached(1, 10, 0, 0, "Xu", "x@x.org");
        cached(1, 0, 0, 0, "Wu", "w@x.org");
        cached(1, 10, 100, 1000, "Nomail", "");
        cached(2, 20, 200, 2000, "Other", "o@x.org");
    }
    void cached(qint16 year, qint16 org, qint32 dept, qint32 grp, const QString& family, const QString& mail) {
        insertRow(db, "Employees_List", {{"FiscalYear", year}, {"OrgID", org}, {"DeptID", dept}, {"GroupID", grp},
                                         {"FamilyName", family}, {"FirstName", "A"}, {"EMail", mail}});
    }
};

// A zero in the scope lifts the limit at that level: {10, 100, 0, 1} takes in both employees of
// department 100, with or without a group, but not Xu, whose department is 0. Nomail has no
// address and Other is in year 2, so neither is expected in any case.
TEST_P(TargetedRecipientsTest, TheNarrowestScopeSetDecidesAndOnlyAddressesAreListed) {
    struct Case {
        RecipientScope scope;
        QStringList expected;
    } cases[] = {
        {{10, 100, 1000, 1}, {"Zed, A ...... z@x.org"}},
        {{10, 100, 0, 1}, {"yan, A ...... y@x.org", "Zed, A ...... z@x.org"}},
        {{10, 0, 0, 1}, {"Xu, A ...... x@x.org", "yan, A ...... y@x.org", "Zed, A ...... z@x.org"}},
        {{0, 0, 0, 1}, {"Wu, A ...... w@x.org", "Xu, A ...... x@x.org", "yan, A ...... y@x.org", "Zed, A ...... z@x.org"}},
    };
    for (const Case& c : cases) EXPECT_EQ(mail::ScopeRecipientLines(db, c.scope), c.expected);
}

TEST_P(TargetedRecipientsTest, TheAddressBookHoldsOnlyTheOwnersEntriesAndStoresThemTogether) {
    mail::StoreInAddressBook(db, 7, {"Zoe", "abe", "Not stored"}, {"zoe@x.org", "abe@x.org", ""});
    mail::StoreInAddressBook(db, 8, {"Someone else"}, {"else@x.org"});
    // Zoe was stored first, and a plain byte order would also put her first, so this order comes
    // out only if the sort ignores case.
    EXPECT_EQ(mail::AddressBookLines(db, 7), (QStringList{"abe ...... abe@x.org", "Zoe ...... zoe@x.org"}));

    // With the connection closed both calls must throw; an empty list would look like an empty
    // address book.
    db.Close();
    EXPECT_THROW(mail::StoreInAddressBook(db, 7, {"Kim"}, {"kim@x.org"}), dao::DaoError);
    EXPECT_THROW(mail::AddressBookLines(db, 7), dao::DaoError);
}

TALLYRA_ON_BOTH_ENGINES(TargetedRecipientsTest);

} // namespace
