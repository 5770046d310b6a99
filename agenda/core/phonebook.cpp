/*
 * Formats and checks the phone texts of the contact boxes, and carries out the phone book's steps
 * on a TCONTATO cache held by reference. grouped and isComplete both rest on split. split takes
 * the area code from before a closing bracket or, when there is none, from the first two or three
 * digits. PhoneBook copies a Contact into the row fields on save and reads them back in current,
 * leaving posting, refusal and deletion to the shared row helpers.
 */
#include "agenda/core/phonebook.h"

#include "db/cachesearch.h"
#include "db/columns.h"
#include "db/filterexpr.h"
#include "db/rowactions.h"
#include "db/tablecache.h"

#include <algorithm>

namespace lx::agenda {

using namespace columns;

namespace {
QString text(const TableCache &cache, const QString &field)
{
    return cache.value(field).toString();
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
    // Only the first ')' counts; every digit after it belongs to the number.
    const int bracket = text.indexOf(QLatin1Char(')'));
    *closed = bracket >= 0;
    if (*closed) {
        *area = digitsOf(QStringView(text).left(bracket));
        *number = digitsOf(QStringView(text).mid(bracket + 1));
    } else {
        const QString digits = digitsOf(text);
        // A leading 0 is the trunk digit: "01133334444" takes "011" and "11987654321" takes "11".
        const int areaDigits = digits.startsWith(QLatin1Char('0')) ? 3 : 2;
        *area = digits.left(areaDigits);
        *number = digits.mid(areaDigits);
    }
    // Without a bracket the area never exceeds three digits, so only a number over nine digits
    // fails; with a bracket either side can fail.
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
    // The stored empty form "(   )    -    " has a bracket but no digits and gives "", while ")"
    // typed alone gives "(   )".
    if (area.isEmpty() && number.isEmpty()) {
        // A bracket typed alone begins a number without area code; the stored empty form is
        // an empty box.
        return closed && text != emptyText ? QStringLiteral("(   )") : QStringLiteral("");
    }
    // The bracket closes once the number begins, so that it can be taken back.
    if (!closed && number.isEmpty())
        return QLatin1Char('(') + area;
    // Nine digits take the hyphen after the fifth ("98765-4321"); shorter numbers take it after
    // the fourth, so "33334" shows "3333-4" and "3333" shows no hyphen yet.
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
    // grouped rejects letters and split rejects too many digits. A single area digit, as in
    // "(1)3333-4444", and a number under eight digits are not whole.
    return !grouped(text).isNull() && split(text, &area, &number, &closed) && area.size() != 1 &&
           number.size() >= 8;
}

const QString PhoneBook::codeSql = QStringLiteral("select max(TCONTATO.CODIGO) from TCONTATO");

PhoneBook::PhoneBook(TableCache &contacts) : m_cache(contacts) {}

QString PhoneBook::searchFilter(const QString &text)
{
    return containsFilter(contact::name, text);
}

void PhoneBook::reload()
{
    m_cache.close();
    m_cache.open();
}

void PhoneBook::search(const QString &text)
{
    searchContaining(m_cache, contact::name, text, SearchRows::Held);
}

int PhoneBook::insertNew()
{
    return m_cache.insertWithServerCode(codeSql, contact::code);
}

Contact PhoneBook::edit()
{
    m_cache.edit();
    return current();
}

Contact PhoneBook::current() const
{
    // A row being edited is still read even when the table is otherwise empty.
    if (!m_cache.isOpen() || (m_cache.isEmpty() && !m_cache.isEditing()))
        return {};
    return {text(m_cache, contact::name), text(m_cache, contact::phone1),
            text(m_cache, contact::phone2), text(m_cache, contact::address),
            text(m_cache, contact::email)};
}

void PhoneBook::save(const Contact &contact)
{
    m_cache.setValue(contact::name, contact.nome);
    m_cache.setValue(contact::phone1, contact.telefone1);
    m_cache.setValue(contact::phone2, contact.telefone2);
    m_cache.setValue(contact::address, contact.endereco);
    m_cache.setValue(contact::email, contact.email);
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
