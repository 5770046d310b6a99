/*
 * Turns the report's period boxes into two things: the text of the report heading and the four
 * values of the appointments query. Dates go through requireDate and times through toTime, and the
 * query result is then opened on those values.
 */
#include "agenda/core/appointmentsreport.h"

#include "db/dberror.h"
#include "db/fieldformat.h"
#include "db/queryresult.h"

#include <QDate>
#include <QLocale>
#include <QTime>

namespace lx::agenda {

namespace {

QTime toTime(const QString &text)
{
    // " 9:30" from a mask with an optional first digit is 09:30.
    const QTime t = QTime::fromString(text.trimmed(), QStringLiteral("H:mm"));
    // An empty or half-typed box does not parse as H:mm and throws, quoting the text as it was
    // typed.
    if (!t.isValid())
        throw DbError(QStringLiteral("'%1' não é um horário válido.").arg(text));
    return t;
}

} // namespace

QString AppointmentsPeriod::label() const
{
    return firstDay + QStringLiteral(" ao dia ") + lastDay + QStringLiteral(", do horário ") +
           firstTime + QStringLiteral(" ao horário ") + lastTime;
}

QVariantList AppointmentsPeriod::values() const
{
    return {requireDate(firstDay), requireDate(lastDay), toTime(firstTime), toTime(lastTime)};
}

const QStringList AppointmentsReportQuery::lines{
    QStringLiteral("select titulo, data, hora"), QStringLiteral("from TCOMPROMISSO"),
    QStringLiteral("where data >= :data1 and"),  QStringLiteral("data <= :data1 and"),
    QStringLiteral("hora >= :hora1 and"),        QStringLiteral("hora <= :hora2"),
    QStringLiteral("order by (data + hora)")};

QString AppointmentsReportQuery::sql()
{
    return positionalPlaceholders(lines.join(QLatin1Char('\n')));
}

void AppointmentsReportQuery::open(QueryResult &result, const AppointmentsPeriod &period)
{
    // The values are built before the result is closed, so a bad date or time throws while the
    // previous report rows are still open.
    const QVariantList values = period.values();
    result.close();
    result.open(values);
}

} // namespace lx::agenda
