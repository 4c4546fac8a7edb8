#pragma once
// The recipients of a targeted e-mail: cached employees of a scope with an
// address, the user's own address book, and the recipients typed in. Each
// list line is a name part, " ...... " and the address.
#include "db/Dao.h"

#include <QString>
#include <QStringList>

namespace mail {

inline const QString kRecipientSeparator = QStringLiteral(" ...... ");

QString RecipientLine(const QString& name, const QString& address);
// Everything after the first separator of the line.
QString RecipientAddress(const QString& line);
// The "+" test: an "@" and a "." somewhere, the first "." not the last
// character.
bool LooksLikeEMailAddress(const QString& text);

// Which cached employees a message goes to: the group when set, else the
// department, else the organisation, else the whole fiscal year.
struct RecipientScope {
    qint16 organization = 0;
    qint32 department = 0;
    qint32 group = 0;
    qint16 fiscalYear = 0;
};
// The scope's cached employees that have an address, by name. A failed
// read raises its error.
QStringList ScopeRecipientLines(dao::Database db, const RecipientScope& scope);
// The address book of `owner`, by name.
QStringList AddressBookLines(dao::Database db, qint32 owner);
// Appends the remembered recipients to the owner's address book, all or
// none. A lost answer is read back and thrown as lostanswer::Settled.
void StoreInAddressBook(dao::Database db, qint32 owner, const QStringList& names, const QStringList& addresses);

} // namespace mail
