#include "finance/core/caixa.h"

#include "db/columns.h"
#include "db/connection.h"
#include "db/dberror.h"
#include "db/query.h"
#include "db/rowactions.h"
#include "db/tablecache.h"

#include <QVariant>

namespace lx::finance {

using namespace columns;

namespace {

const QString kSqlGasto = QStringLiteral("SELECT TGASTO.GASVALOR FROM TGASTO\n"
                                         "WHERE TGASTO.GASMES = :MES\n"
                                         "AND TGASTO.GASANO = :ANO");
const QString kSqlRecebimento = QStringLiteral("SELECT TRECEBIMENTO.RECVALOR FROM TRECEBIMENTO\n"
                                               "WHERE TRECEBIMENTO.RECMES = :MES\n"
                                               "AND TRECEBIMENTO.RECANO = :ANO");

/// Adds up the amount column of the month's rows on the client; :MES is the first
/// placeholder, :ANO the second.
double sumMonth(Connection &connection, const QString &sql, int mes, int ano)
{
    const Rows rows = query::rows(connection, sql, {mes, ano});
    double total = 0.0;
    for (const QVariantList &row : rows.values)
        if (!row.value(0).isNull())
            total += row.value(0).toDouble();
    return total;
}

/// Whether another program changed the month's summary since caixaMes was read: the server (as
/// this transaction sees it) holds a row for the month that the cache lacks, or totals the
/// cache has not read. Editing the cache's row would then be refused, and inserting one would
/// give the month a second row.
bool summaryIsBehind(Connection &connection, TableCache &caixaMes, int mes, int ano)
{
    const Rows onServer =
        query::rows(connection,
                    QStringLiteral("SELECT CAICODIGO, CAIVALORGASTO, CAIVALORRECEBIDO, "
                                   "CAIVALORDISPONIVEL FROM TCAIXAMES WHERE CAIMES = ? AND "
                                   "CAIANO = ?"),
                    {mes, ano});

    if (!caixaMes.locate(summary::monthAndYear, {mes, ano}))
        return !onServer.isEmpty();
    const int code = caixaMes.value(summary::code).toInt();
    const QStringList totals{summary::spent, summary::received, summary::available};
    for (const QVariantList &row : onServer.values) {
        if (row.value(0).toInt() != code)
            continue;
        for (int i = 0; i < totals.size(); ++i) {
            const QVariant mine = caixaMes.value(totals[i]);
            const QVariant server = row.value(i + 1);
            if (server.isNull() != mine.isNull() ||
                (!server.isNull() && server.toDouble() != mine.toDouble()))
                return true;
        }
        return false;
    }
    return true; // deleted on the server
}

} // namespace

const QStringList &monthNames()
{
    static const QStringList names{
        QStringLiteral("Janeiro"), QStringLiteral("Fevereiro"), QStringLiteral("Março"),
        QStringLiteral("Abril"),   QStringLiteral("Maio"),      QStringLiteral("Junho"),
        QStringLiteral("Julho"),   QStringLiteral("Agosto"),    QStringLiteral("Setembro"),
        QStringLiteral("Outubro"), QStringLiteral("Novembro"),  QStringLiteral("Dezembro")};
    return names;
}

QString monthName(int month)
{
    return monthNames().value(month - 1);
}

void atualizarcaixa(Connection &connection, TableCache &caixaMes, int mes, int ano)
{
    connection.ensureOpen();
    const double spent = sumMonth(connection, kSqlGasto, mes, ano);
    const double received = sumMonth(connection, kSqlRecebimento, mes, ano);

    caixaMes.open();
    if (summaryIsBehind(connection, caixaMes, mes, ano))
        caixaMes.refresh();
    if (caixaMes.locate(summary::monthAndYear, {mes, ano})) {
        caixaMes.edit();
    } else {
        caixaMes.insertWithNextCode(summary::code);
        caixaMes.setValue(summary::month, mes);
        caixaMes.setValue(summary::year, ano);
        caixaMes.setValue(summary::monthName, monthName(caixaMes.value(summary::month).toInt()));
    }
    caixaMes.setValue(summary::spent, spent);
    caixaMes.setValue(summary::received, received);
    caixaMes.setValue(summary::available, received - spent);
    // A refused summary change would stay pending and be refused again by every later call;
    // dropping it lets the next call recompute from what the server holds.
    saveRow(caixaMes, OnRefusal::Drop);
}

bool locateMonth(TableCache &summaries, int month, const QString &yearText)
{
    bool ok = false;
    const int year = yearText.trimmed().toInt(&ok);
    if (!ok)
        throw DbError(QStringLiteral("'%1' não é um valor inteiro válido.").arg(yearText));
    summaries.open();
    return summaries.locate(summary::monthAndYear, {month, year});
}

QString searchMonth(TableCache &summaries, int month, const QString &yearText)
{
    if (locateMonth(summaries, month, yearText))
        return {};
    if (monthName(month).isEmpty())
        return QStringLiteral("Selecione o mês.");
    return QStringLiteral("Nenhum movimento em %1 de %2.")
        .arg(monthName(month))
        .arg(yearText.trimmed().toInt());
}

void orderByMonth(TableCache &summaries)
{
    summaries.setOrder(QStringLiteral("CAIANO, CAIMES, CAICODIGO"));
}

} // namespace lx::finance
