/*
 * Provides the steps of a register window over one TableCache, and a guard that counts how many
 * rows of other tables name a register row's code. RegisterSteps passes insert, edit, save, cancel
 * and delete to the cache and to the shared row actions. Before deleting, remove asks countUses,
 * which sums one COUNT subquery per CodeUse into a single read, and refuses while any row holds
 * the code. The use lists are built once, on first call, and returned by reference.
 */
#include "finance/core/registersteps.h"

#include "db/latestread.h"
#include "db/rowactions.h"
#include "db/tablecache.h"

#include <QStringList>

namespace lx::finance {

const QList<CodeUse> &expenseTypeUses()
{
    // Each pair is a table and the column in it that holds an expense type's code.
    static const QList<CodeUse> uses{{QStringLiteral("TGASTO"), QStringLiteral("GASTIPO")},
                                     {QStringLiteral("TCONTPAG"), QStringLiteral("CPATIPO")},
                                     {QStringLiteral("TCONTA"), QStringLiteral("CONTIPO")}};
    return uses;
}

const QList<CodeUse> &receiptTypeUses()
{
    static const QList<CodeUse> uses{{QStringLiteral("TRECEBIMENTO"), QStringLiteral("RECTIPO")}};
    return uses;
}

int countUses(Connection &connection, const QList<CodeUse> &uses, int code)
{
    if (uses.isEmpty())
        return 0;
    QStringList counts;
    // Each use becomes one scalar subquery, so the three expense uses with code 7 read as one row:
    // (SELECT COUNT(*) FROM TGASTO WHERE GASTIPO = 7) + … + (… CONTIPO = 7).
    for (const CodeUse &u : uses)
        counts << QStringLiteral("(SELECT COUNT(*) FROM %1 WHERE %2 = %3)")
                      .arg(u.table, u.column)
                      .arg(code);
    // Rows another program committed a moment ago count too.
    return readLatestInteger(connection, QStringLiteral("SELECT %1 FROM RDB$DATABASE")
                                             .arg(counts.join(QStringLiteral(" + "))))
        .toInt();
}

RegisterSteps::RegisterSteps(TableCache &cache, const QString &codeField,
                             const QStringList &required, const QList<CodeUse> &uses)
    : m_cache(cache), m_codeField(codeField), m_required(required), m_uses(uses)
{}

int RegisterSteps::insertNew()
{
    m_cache.open();
    return m_cache.insertWithNextCode(m_codeField);
}

void RegisterSteps::edit()
{
    m_cache.edit();
}

QString RegisterSteps::emptyField() const
{
    return firstEmptyField(m_cache, m_required);
}

void RegisterSteps::save()
{
    saveRow(m_cache, OnRefusal::Reedit);
    // The refresh reads the table back after saving, so rows that other programs changed meanwhile
    // show too.
    refreshKeepingRow(m_cache);
}

void RegisterSteps::cancel()
{
    cancelRow(m_cache);
}

QString RegisterSteps::remove()
{
    // The check runs only when uses were given and a row is current; a null code counts as no
    // users, so the delete goes ahead.
    if (!m_uses.isEmpty() && m_cache.isOpen() && !m_cache.isEmpty()) {
        const QVariant code = m_cache.value(m_codeField);
        const int users =
            code.isNull() ? 0 : countUses(*m_cache.connection(), m_uses, code.toInt());
        if (users > 0)
            return QStringLiteral("Este tipo está em uso por %1 %2 e não pode ser excluído.")
                .arg(users)
                .arg(users == 1 ? QStringLiteral("lançamento") : QStringLiteral("lançamentos"));
    }
    deleteRow(m_cache);
    return {};
}

} // namespace lx::finance
