#include "agenda/core/phonebook.h"

#include "db/cachesearch.h"
#include "db/columns.h"
#include "db/filterexpr.h"
#include "db/rowactions.h"
#include "db/tablecache.h"

namespace lx::agenda {

using namespace columns;

namespace {
QString text(const TableCache &cache, const QString &field)
{
    return cache.value(field).toString();
}
} // namespace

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
