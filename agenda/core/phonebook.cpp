#include "agenda/core/phonebook.h"

#include "db/filterexpr.h"
#include "db/rowactions.h"
#include "db/tablecache.h"

#include <algorithm>

namespace lx::agenda {

namespace {
QString text(const TableCache &cache, const char *field)
{
    return cache.value(QString::fromLatin1(field)).toString();
}

QString digitsOf(QStringView text)
{
    QString out;
    for (const QChar c : text)
        if (c.isDigit())
            out += c;
    return out;
}

constexpr int maxAreaDigits = 3;
constexpr int maxNumberDigits = 9;

// The area code and number of a phone text; false when either has too many digits.
bool split(const QString &text, QString *area, QString *number, bool *closed)
{
    const int bracket = text.indexOf(QLatin1Char(')'));
    *closed = bracket >= 0;
    if (*closed) {
        *area = digitsOf(QStringView(text).left(bracket));
        *number = digitsOf(QStringView(text).mid(bracket + 1));
    } else {
        const QString digits = digitsOf(text);
        const int areaDigits = digits.startsWith(QLatin1Char('0')) ? 3 : 2;
        *area = digits.left(areaDigits);
        *number = digits.mid(areaDigits);
    }
    return area->size() <= maxAreaDigits && number->size() <= maxNumberDigits;
}
} // namespace

const QString PhoneNumber::emptyText = QStringLiteral("(   )    -    ");

QString PhoneNumber::grouped(const QString &text)
{
    if (std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetter(); }))
        return {};
    QString area, number;
    bool closed = false;
    if (!split(text, &area, &number, &closed))
        return {};
    if (area.isEmpty() && number.isEmpty()) {
        // A bracket typed alone begins a number without area code; the stored empty form is
        // an empty box.
        return closed && text != emptyText ? QStringLiteral("(   )") : QStringLiteral("");
    }
    // The bracket closes once the number begins, so that it can be taken back.
    if (!closed && number.isEmpty())
        return QLatin1Char('(') + area;
    const int hyphen = number.size() == maxNumberDigits ? 5 : 4;
    if (number.size() > hyphen)
        number.insert(hyphen, QLatin1Char('-'));
    return QLatin1Char('(') + (area.isEmpty() ? QStringLiteral("   ") : area) + QLatin1Char(')') +
           number;
}

bool PhoneNumber::isComplete(const QString &text)
{
    QString area, number;
    bool closed = false;
    return !grouped(text).isNull() && split(text, &area, &number, &closed) && area.size() != 1 &&
           number.size() >= 8;
}

const QString PhoneBook::codeSql = QStringLiteral("select max(TCONTATO.CODIGO) from TCONTATO");

PhoneBook::PhoneBook(TableCache &contacts) : m_cache(contacts) {}

QString PhoneBook::searchFilter(const QString &text)
{
    return containsFilter(QStringLiteral("NOME"), text);
}

void PhoneBook::reload()
{
    m_cache.close();
    m_cache.open();
}

void PhoneBook::search(const QString &text)
{
    // Build the expression first: a malformed one leaves the current search in force.
    const QString filter = searchFilter(text);
    m_cache.setFiltered(false);
    m_cache.setFilter(filter);
    m_cache.setFiltered(true);
    m_cache.first();
}

int PhoneBook::insertNew()
{
    return m_cache.insertWithServerCode(codeSql, QStringLiteral("CODIGO"));
}

Contact PhoneBook::edit()
{
    m_cache.edit();
    return current();
}

Contact PhoneBook::current() const
{
    if (!m_cache.isOpen() || (m_cache.isEmpty() && !m_cache.isEditing()))
        return {};
    return {text(m_cache, "NOME"), text(m_cache, "TELEFONE1"), text(m_cache, "TELEFONE2"),
            text(m_cache, "ENDERECO"), text(m_cache, "EMAIL")};
}

void PhoneBook::save(const Contact &contact)
{
    m_cache.setValue(QStringLiteral("NOME"), contact.nome);
    m_cache.setValue(QStringLiteral("TELEFONE1"), contact.telefone1);
    m_cache.setValue(QStringLiteral("TELEFONE2"), contact.telefone2);
    m_cache.setValue(QStringLiteral("ENDERECO"), contact.endereco);
    m_cache.setValue(QStringLiteral("EMAIL"), contact.email);
    saveRow(m_cache, OnRefusal::Reedit);
}

void PhoneBook::cancel()
{
    cancelRow(m_cache);
}

void PhoneBook::remove()
{
    deleteRow(m_cache);
}

} // namespace lx::agenda
