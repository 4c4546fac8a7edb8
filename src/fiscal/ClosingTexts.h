#pragma once
// The questions, progress lines and messages of the closing of a fiscal
// year, each in the language of gblnEnglish.
#include "fiscal/CreationTexts.h"

#include <QStringList>

namespace fiscal {

CreationMessage CloseConfirmationQuestion(const QString& yearName);
// "***  Transferring entitlement balances!  ***" and its twin.
QString ClosingHeading();
QString EntitlementsProcessedText(int count);
QString TimeBanksProcessedText(int count);
// The same texts count after count, their fixed parts made once: a closing
// tells one after every line, hundreds of thousands of them.
class ProcessedTexts {
public:
    enum class Of { Entitlements, TimeBanks };
    explicit ProcessedTexts(Of of);
    QString operator()(int count) const;

private:
    QString head_, tail_;
};
// The comment of the time-bank records written into the next year.
QString TimeBankComment(const QString& yearName);
CreationMessage ClosingCompletedMessage(const QString& yearName);
CreationMessage NextYearMissingMessage(const QString& yearName);
CreationMessage AlreadyClosedMessage(const QString& yearName);
CreationMessage SuccessorEntitlementMissingMessage(const QString& employee, const QString& category);
CreationMessage ClosingFailedMessage(long number, const QString& description);
// A list of balances could not be read; it stays empty.
CreationMessage BalancesReadFailedMessage(long number, const QString& description);
// FINISH while a list of balances failed to load.
CreationMessage BalancesUnreadMessage();
// The same list not read, at "Print report": nothing is printed.
CreationMessage BalancesUnreadForPrintMessage();
// The balances read at FINISH differ from those shown: one line per change.
CreationMessage BalancesMovedMessage(const QStringList& changes);
// "<line as shown>  »  now: <balance now>".
QString BalanceChangeLine(const QString& shownText, const QString& nowText);
// The time-bank categories of the next year are missing (English only).
CreationMessage TimeBankCategoriesMissingMessage();

} // namespace fiscal
