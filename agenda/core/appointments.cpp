/*
 * Carries out the appointments window's steps on one TCOMPROMISSO table cache held by reference,
 * mostly by passing it to the shared row and search helpers. The searches build SQL filter texts
 * through titleFilter and dateFilter and keep the rows held. reload reads the table again, while
 * showAll only drops a filter that is on.
 */
#include "agenda/core/appointments.h"

#include "db/cachesearch.h"
#include "db/columns.h"
#include "db/dberror.h"
#include "db/fieldformat.h"
#include "db/filterexpr.h"
#include "db/rowactions.h"
#include "db/tablecache.h"

#include <QDate>

namespace lx::agenda {

using namespace columns;

const QString Appointments::codeSql = QStringLiteral("select max(codigo) from TCOMPROMISSO");

Appointments::Appointments(TableCache &cache) : m_cache(cache) {}

void Appointments::reload()
{
    lx::showAll(m_cache, SearchRows::Reread);
}

int Appointments::insertNew()
{
    return m_cache.insertWithServerCode(codeSql, appointment::code);
}

void Appointments::edit()
{
    m_cache.edit();
}

void Appointments::save()
{
    saveRow(m_cache, OnRefusal::Reedit);
}

void Appointments::cancel()
{
    cancelRow(m_cache);
}

void Appointments::remove()
{
    deleteRow(m_cache);
}

QString Appointments::titleFilter(const QString &text)
{
    // The text gets % on both sides before quoting, so "reuni" becomes UPPER(TITULO) like UPPER()
    // of the quoted %reuni%. An empty text gives %%, which any title matches.
    return QStringLiteral("UPPER(TITULO) like UPPER(%1)")
        .arg(quotedLiteral(QLatin1Char('%') + text + QLatin1Char('%')));
}

QString Appointments::dateFilter(const QString &text)
{
    return QStringLiteral("DATA=") + quotedLiteral(text);
}

void Appointments::searchTitle(const QString &text)
{
    search(m_cache, titleFilter(text), SearchRows::Held);
}

void Appointments::searchDate(const QString &text)
{
    // A box left empty or holding no real day says so in the date boxes' words and leaves the
    // list as it is.
    requireDate(text);
    search(m_cache, dateFilter(text), SearchRows::Held);
}

void Appointments::showAll()
{
    // Without a filter there is nothing to undo, so the list and the current row stay as they are.
    if (m_cache.isFiltered())
        lx::showAll(m_cache, SearchRows::Held);
}

int Appointments::currentCode() const
{
    // A closed or empty cache has no row to read a code from.
    if (!m_cache.isOpen() || m_cache.isEmpty())
        return 0;
    return m_cache.value(appointment::code).toInt();
}

bool Appointments::locate(int code)
{
    return m_cache.locate(appointment::code, {code});
}

} // namespace lx::agenda
