/*
 * Gives the expense and receipt windows one set of steps over a movement cache, and MovementTable
 * names the columns each table uses. Every date written goes through setDate, so the row's month
 * and year columns follow its date. save and remove pass recompute to saveRow and deleteRow, which
 * run it together with the row change to rebuild that month's cash summary. writeExpense posts an
 * expense row without a Movements object and without a recompute.
 */
#include "finance/core/movements.h"

#include "db/cachesearch.h"
#include "db/clock.h"
#include "db/columns.h"
#include "db/dberror.h"
#include "db/fieldformat.h"
#include "db/filterexpr.h"
#include "db/rowactions.h"
#include "db/tablecache.h"
#include "finance/core/caixa.h"

#include <QStringList>

namespace lx::finance {

using namespace columns;

const MovementTable &MovementTable::expenses()
{
    // A function-local static is built once and returned by reference, so a Movements object's m_t
    // stays valid for the program's life.
    static const MovementTable t{
        expense::code,     expense::description,     expense::type, expense::amount,
        expense::date,     expense::month,           expense::year, QStringLiteral("tipo"),
        expenseType::code, expenseType::description,
    };
    return t;
}

const MovementTable &MovementTable::receipts()
{
    static const MovementTable t{
        receipt::code,     receipt::description,     receipt::type, receipt::amount,
        receipt::date,     receipt::month,           receipt::year, QStringLiteral("tiporec"),
        receiptType::code, receiptType::description,
    };
    return t;
}

namespace {
/// A movement's date, with the month and the year the monthly summaries select on.
void setDate(TableCache &movements, const MovementTable &t, const QDate &date)
{
    movements.setValue(t.month, date.month());
    movements.setValue(t.year, date.year());
    movements.setValue(t.date, date);
}
} // namespace

void writeExpense(TableCache &expenses, const ExpenseEntry &entry)
{
    const MovementTable &t = MovementTable::expenses();
    setDate(expenses, t, entry.date);
    expenses.setValue(t.amount, entry.amount);
    expenses.setValue(t.description, entry.description);
    expenses.setValue(t.type, entry.type);
    // Only the post happens here; the month's summary is not recomputed by this function.
    expenses.post();
}

Movements::Movements(Connection &connection, TableCache &movements, TableCache &types,
                     TableCache &summaries, const MovementTable &table)
    : m_conn(connection), m_movements(movements), m_types(types), m_summaries(summaries), m_t(table)
{}

void Movements::open()
{
    m_types.open();
    m_movements.open();
    // A row left in edit mode on the shared cache is cancelled, so each window starts out
    // browsing.
    if (m_movements.isEditing())
        cancelRow(m_movements);
}

int Movements::insertNew()
{
    const int code = m_movements.insertWithNextCode(m_t.code);
    m_movements.setValue(m_t.date, clock::today());
    return code;
}

bool Movements::edit()
{
    // When a row is already being edited, it is left alone, so what was typed is kept.
    if (m_movements.isEditing())
        return false;
    m_movements.edit();
    return true;
}

QString Movements::emptyField() const
{
    // The list's order decides which missing field is reported first: the type, then the amount.
    return firstEmptyField(m_movements, {m_t.type, m_t.amount});
}

void Movements::save(const QString &dateText)
{
    // The text is parsed before anything is written, so a bad text leaves the row's date, month
    // and year as they were.
    const QDate date = parseDate(dateText);
    setDate(m_movements, m_t, date);
    saveRow(m_movements, OnRefusal::Reedit, [&] { recompute(date.month(), date.year()); });
}

void Movements::cancel()
{
    cancelRow(m_movements);
}

void Movements::remove()
{
    // Month and year are read before deleteRow, since after deletion the cache's current row is no
    // longer this movement.
    const QVariant month = m_movements.value(m_t.month);
    const QVariant year = m_movements.value(m_t.year);
    deleteRow(m_movements, [&] { recompute(month, year); });
}

void Movements::recompute(const QVariant &month, const QVariant &year)
{
    // A movement stored without its month (not written by these windows) has no summary.
    const int m = month.toInt();
    // A null month converts to 0, so it is checked alongside the range; a month of 0 or 13 is
    // skipped as well.
    if (month.isNull() || year.isNull() || m < 1 || m > 12)
        return;
    atualizarcaixa(m_conn, m_summaries, m, year.toInt());
}

void Movements::search(const QString &text)
{
    // The search reads the table again rather than filtering rows already loaded.
    searchContaining(m_movements, m_t.description, text, SearchRows::Reread);
}

void Movements::showAll()
{
    // The lx:: qualifier is needed because the member showAll would otherwise hide the free
    // function of the same name.
    lx::showAll(m_movements, SearchRows::Reread);
}

QString Movements::searchFilter(const QString &column, const QString &text)
{
    return containsFilter(column, text);
}

QDate Movements::parseDate(const QString &text)
{
    return requireDate(text);
}

} // namespace lx::finance
