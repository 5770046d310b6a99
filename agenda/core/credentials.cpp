/*
 * Checks and changes the sign-in account held in a users table cache. Login and password are
 * compared with the stored ones after their ASCII letters are turned to upper case.
 */
#include "agenda/core/credentials.h"

#include "db/columns.h"
#include "db/rowactions.h"
#include "db/tablecache.h"

namespace lx::agenda {

using namespace columns;

namespace {
QString accountFields()
{
    // Joining the two field names with ';' lets locate match login and password on one row at
    // once.
    return account::login + QLatin1Char(';') + account::password;
}
} // namespace

QString upperCredential(const QString &text)
{
    QString out = text;
    // Only a to z change: "joão" gives "JOãO", and digits and accented letters stay as typed.
    for (QChar &c : out)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - ('a' - 'A'));
    return out;
}

bool hasDefaultAccount(TableCache &users)
{
    users.open();
    return users.locate(accountFields(), {defaultLogin, defaultLogin});
}

bool locateAccount(TableCache &users, const QString &login, const QString &password)
{
    users.open();
    return users.locate(accountFields(), {upperCredential(login), upperCredential(password)});
}

CredentialChange changeCredentials(TableCache &users, const QString &login, const QString &password,
                                   const QString &newLogin, const QString &newPassword,
                                   const QString &repeatPassword)
{
    // Locating first also makes the account the current row, which edit() then changes.
    if (!locateAccount(users, login, password))
        return CredentialChange::WrongCurrent;
    if (newPassword != repeatPassword)
        return CredentialChange::RepeatMismatch;
    users.edit();
    users.setValue(account::login, upperCredential(newLogin));
    users.setValue(account::password, upperCredential(newPassword));
    // A refused change must not linger in the cache, where sign-in would accept it.
    saveRow(users, OnRefusal::Drop);
    return CredentialChange::Changed;
}

} // namespace lx::agenda
