/*
 * Holds the SQL behind the cash line chart and the expense and receipt pies, and turns their open
 * results into chart data. regenerateCash or regeneratePie reruns a query by closing it and
 * opening it again with new bounds. cashLines or pieSlices then read its rows, and both give empty
 * data while it is not open. Null amounts count as 0.
 */
#include "finance/core/charts.h"

#include "db/columns.h"
#include "db/fieldformat.h"
#include "db/queryresult.h"

#include <QLocale>

#include <QStringList>

#include <algorithm>
#include <tuple>

namespace lx::finance {

using namespace columns;

namespace {
QString statement(const QStringList &lines)
{
    return lines.join(QLatin1Char('\n'));
}

double amount(const QVariant &v)
{
    return v.isNull() ? 0.0 : v.toDouble();
}
} // namespace

const QString &cashChartSql()
{
    static const QString sql = statement({
        QStringLiteral("SELECT TCAIXAMES.* FROM TCAIXAMES"),
        QStringLiteral("WHERE TCAIXAMES.CAIANO >= :ANOINI"),
        QStringLiteral(" AND TCAIXAMES.CAIANO <= :ANOFIN"),
    });
    return sql;
}

const QString &expensePieSql()
{
    static const QString sql = statement({
        QStringLiteral("SELECT SUM(TGASTO.GASVALOR), TGASTO.GASTIPO, TTIPOGASTO.TGADESCRICAO"),
        QStringLiteral("FROM TGASTO,TTIPOGASTO"),
        QStringLiteral("WHERE TGASTO.GASMES = :MES"),
        QStringLiteral("AND TGASTO.GASANO = :ANO"),
        QStringLiteral("AND TGASTO.GASTIPO = TTIPOGASTO.TGACODIGO"),
        QStringLiteral("GROUP BY TGASTO.GASTIPO, TTIPOGASTO.TGADESCRICAO"),
    });
    return sql;
}

const QString &receiptPieSql()
{
    static const QString sql = statement({
        QStringLiteral(
            "SELECT SUM(TRECEBIMENTO.RECVALOR), TRECEBIMENTO.RECTIPO, TTIPORECEB.TREDESCRICAO"),
        QStringLiteral("FROM TRECEBIMENTO,TTIPORECEB"),
        QStringLiteral("WHERE TRECEBIMENTO.RECTIPO = TTIPORECEB.TRECODIGO"),
        QStringLiteral("AND TRECEBIMENTO.RECMES = :MES"),
        QStringLiteral("AND TRECEBIMENTO.RECANO = :ANO"),
        QStringLiteral("GROUP BY TRECEBIMENTO.RECTIPO, TTIPORECEB.TREDESCRICAO"),
    });
    return sql;
}

// Closing first makes open run the statement again with the new years, given to the placeholders
// in the order they appear.
void regenerateCash(QueryResult &query, int anoIni, int anoFin)
{
    query.close();
    query.open({anoIni, anoFin});
}

void regeneratePie(QueryResult &query, int mes, int ano)
{
    query.close();
    query.open({mes, ano});
}

// Every point's x is the month number alone, and rows sort by month, then year, then server order,
// so March 2023 and March 2024 both plot at 3, side by side. A month's label is the first
// non-empty name met in that order.
CashLines cashLines(const QueryResult &summaries)
{
    struct Row
    {
        int month;
        int year;
        // The row's index in the result: the last sort key, and where its values are read after
        // sorting.
        int serverOrder;
    };
    CashLines lines;
    if (!summaries.isOpen())
        return lines;
    const int cMonth = summaries.columnIndex(summary::month);
    const int cYear = summaries.columnIndex(summary::year);
    const int cName = summaries.columnIndex(summary::monthName);
    const int cSpent = summaries.columnIndex(summary::spent);
    const int cReceived = summaries.columnIndex(summary::received);
    const int cAvailable = summaries.columnIndex(summary::available);

    QList<Row> rows;
    rows.reserve(summaries.rowCount());
    for (int r = 0; r < summaries.rowCount(); ++r)
        rows.append({summaries.value(r, cMonth).toInt(), summaries.value(r, cYear).toInt(), r});
    std::sort(rows.begin(), rows.end(), [](const Row &a, const Row &b) {
        return std::tie(a.month, a.year, a.serverOrder) < std::tie(b.month, b.year, b.serverOrder);
    });
    for (const Row &row : rows) {
        const qreal x = row.month;
        lines.spent.append({x, amount(summaries.value(row.serverOrder, cSpent))});
        lines.received.append({x, amount(summaries.value(row.serverOrder, cReceived))});
        lines.available.append({x, amount(summaries.value(row.serverOrder, cAvailable))});
        const QString name = summaries.value(row.serverOrder, cName).toString().trimmed();
        if (!lines.monthLabels.contains(row.month) && !name.isEmpty())
            lines.monthLabels.insert(row.month, name);
    }
    return lines;
}

// Choice 0 turns on all three flags; 1, 2 and 3 turn on only the first, second or third; any other
// number turns on none.
LinesShown linesShown(int choice)
{
    return {choice == 0 || choice == 1, choice == 0 || choice == 2, choice == 0 || choice == 3};
}

QList<PieSlice> pieSlices(const QueryResult &sums, const QString &labelColumn)
{
    QList<PieSlice> slices;
    if (!sums.isOpen())
        return slices;
    double total = 0.0;
    for (int r = 0; r < sums.rowCount(); ++r) {
        const double value = amount(sums.value(r, QStringLiteral("SUM")));
        slices.append({sums.value(r, labelColumn).toString().trimmed(), value, QString()});
        total += value;
    }
    for (PieSlice &s : slices) {
        // Sums 30 and 10 give marks of 75 and 25 percent, with two decimals in the current locale,
        // followed by the amount as money; a total of 0 makes every share 0.
        const double share = total != 0.0 ? s.value * 100.0 / total : 0.0;
        s.mark =
            QStringLiteral("%1% - %2")
                .arg(QLocale().toString(share, 'f', 2), displayText(FieldType::Money, s.value));
    }
    return slices;
}

QString chartFileName(const QString &chosen)
{
    return chosen + QStringLiteral(".BMP");
}

} // namespace lx::finance
