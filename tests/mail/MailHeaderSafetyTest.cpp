// Only one plain address per recipient and one-line subjects reach a
// transport; anything else fails that message visibly.
#include "db/DaoError.h"
#include "mail/Mail.h"
#include "core/modCommon.h"
#include "support/MailFixture.h"

using namespace modCommon;

namespace {

TEST(MailAddress, AddressTypeIsStrippedFromOnePlainAddress) {
    // The prefix is taken off in lower or upper case and outer spaces are trimmed, while an
    // address with neither comes back unchanged.
    const struct {
        const char* given;
        const char* plain;
    } cases[] = {{"smtp:ann@tallyra.test", "ann@tallyra.test"},
                 {"SMTP:ann.b-c@mail.tallyra.test", "ann.b-c@mail.tallyra.test"},
                 {"  ann@tallyra.test ", "ann@tallyra.test"},
                 {"ann@tallyra.test", "ann@tallyra.test"}};
    for (const auto& c : cases)
        EXPECT_EQ(mail::PlainAddress(QString::fromUtf8(c.given)), QString::fromUtf8(c.plain)) << c.given;
}

TEST_F(MailTest, RefusedAddressesAndSubjectsNeverReachTheServer) {
    const QString fine = QStringLiteral("Request approved");
    // A row breaks one rule and keeps the other fields valid, so the expected number can come from
    // that rule alone. The last row has a good address and subject but names a file that was not
    // created.
    const struct {
        QString recipient, subject, attachment;
        long number;
    } cases[] = {
        {QStringLiteral("smtp:ann@tallyra.test, bob@tallyra.test"), fine, {}, mail::errInvalidRecipient},
        {QStringLiteral("ann@tallyra.test\r\nBcc: bob@tallyra.test"), fine, {}, mail::errInvalidRecipient},
        {QStringLiteral("ann@tallyra.test\nbob@tallyra.test"), fine, {}, mail::errInvalidRecipient},
        {QStringLiteral("SMTP:ann@tallyra.test;bob@tallyra.test"), fine, {}, mail::errInvalidRecipient},
        {QStringLiteral("Ann <ann@tallyra.test>"), fine, {}, mail::errInvalidRecipient},
        {QStringLiteral("smtp:"), fine, {}, mail::errInvalidRecipient},
        {QStringLiteral("ann@tallyra.test"), QStringLiteral("Hello\r\nBcc: bob@tallyra.test"), {}, mail::errInvalidSubject},
        {QStringLiteral("ann@tallyra.test"), fine, path(QStringLiteral("missing.html")), mail::errAttachmentNotFound},
    };
    // Both values of the transport switch are tried, because a refusal must not depend on which
    // mailer is chosen.
    for (const qint16 transport : {qint16(0), qint16(-1)}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.recipient.toStdString() + " / " + c.subject.toStdString());
            gblnUseMailComponent = transport;
            // The log and the prompter's messages pile up over the 16 sends, so a case is judged
            // by what it adds to these two counts.
            const auto logged = mailErrorLines().size();
            const auto shown = prompter.messages.size();

            mail::Sending sending(QStringLiteral("frmApproval"));
            EXPECT_FALSE(sending.Send({c.recipient, c.subject, QStringLiteral("Body"), c.attachment}));

            const QStringList lines = mailErrorLines();
            ASSERT_EQ(lines.size(), logged + 1);
            // A log line is form name, transport as True or False, then number and text, parted by
            // tabs.
            EXPECT_TRUE(lines.last().startsWith(
                QStringLiteral("frmApproval\t%1\t%2: ").arg(transport ? "True" : "False").arg(c.number)))
                << lines.last().toStdString();
            ASSERT_EQ(prompter.messages.size(), shown + 1);
            // Section 2 onwards is the "number: text" part of the line, so the user must be shown
            // the same words that were logged.
            EXPECT_TRUE(prompter.messages.back().text.contains(lines.last().section(QLatin1Char('\t'), 2)));
            EXPECT_EQ(gblnUseMailComponent, transport);
        }
    }
    EXPECT_TRUE(sink->received().isEmpty());
}

} // namespace
