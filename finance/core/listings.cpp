/*
 * Builds the SQL and the captions for the expense and receipt listings. queryLines gives the
 * statement line by line, queryText joins it, newQuery wraps it in a QueryResult, and open runs it
 * over a date range. Both queries join each movement to its type table, so a movement whose type
 * code has no row there is not listed. Both sort by date.
 */
#include "finance/core/listings.h"

#include "db/fieldformat.h"
#include "db/queryresult.h"

namespace lx::finance::listings {

QStringList queryLines(Kind kind)
{
    if (kind == Kind::Expenses)
        return {QStringLiteral("SELECT TGASTO.*, TTIPOGASTO.TGADESCRICAO"),
                QStringLiteral("FROM TGASTO, TTIPOGASTO"),
                QStringLiteral("WHERE TGASTO.GASTIPO = TTIPOGASTO.TGACODIGO"),
                QStringLiteral("AND TGASTO.GASDATA >= :DATAINI"),
                QStringLiteral("AND TGASTO.GASDATA <= :DATAFIN"),
                QStringLiteral("ORDER BY TGASTO.GASDATA")};
    // The receipt query names its placeholders differently from the expense one (:DATAIN and
    // :DATAFI against :DATAINI and :DATAFIN), which is why open binds by position rather than by
    // name.
    return {QStringLiteral("SELECT TRECEBIMENTO.*, TTIPORECEB.TREDESCRICAO"),
            QStringLiteral("FROM TRECEBIMENTO, TTIPORECEB"),
            QStringLiteral("WHERE TRECEBIMENTO.RECTIPO = TTIPORECEB.TRECODIGO"),
            QStringLiteral("AND TRECEBIMENTO.RECDATA >= :DATAIN"),
            QStringLiteral("AND TRECEBIMENTO.RECDATA <= :DATAFI"),
            QStringLiteral("ORDER BY TRECEBIMENTO.RECDATA")};
}

QString queryText(Kind kind)
{
    // Lines are joined with newlines, so the statement text keeps one clause per line.
    return queryLines(kind).join(QLatin1Char('\n'));
}

QueryResult *newQuery(Connection *connection, Kind kind, QObject *parent)
{
    return new QueryResult(connection, queryText(kind), parent);
}

void open(QueryResult &query, const QDate &start, const QDate &end)
{
    // Bound by position: the start date to the first placeholder, the end date to the second.
    query.open({start, end});
}

Period defaultPeriod(const QDate &today)
{
    // The month's real last day, the 29th in a leap-year February.
    const QDate first(today.year(), today.month(), 1);
    // Any day of April gives the 1st to the 30th of April.
    return {first, QDate(today.year(), today.month(), first.daysInMonth())};
}

QString periodLabel(const QDate &start, const QDate &end)
{
    // Both ends go through formatDate, so the label matches the dates shown elsewhere.
    return QStringLiteral("Período de : ") + formatDate(start) + QStringLiteral(" à ") +
           formatDate(end);
}

QString listingName(Kind kind)
{
    // Any kind other than Expenses gets the receipts title.
    return kind == Kind::Expenses ? QStringLiteral("Lista de Gastos")
                                  : QStringLiteral("Lista de Entradas");
}

} // namespace lx::finance::listings
