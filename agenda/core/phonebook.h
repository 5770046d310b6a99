#pragma once

#include <QString>

namespace lx {
class TableCache;
}

namespace lx::agenda {

/// What the phone book's entry boxes hold for one contact.
struct Contact
{
    QString nome;
    QString telefone1;
    QString telefone2;
    QString endereco;
    QString email;
};

/// Phone numbers as the phone book's boxes take them and TELEFONE1/TELEFONE2 hold them: an area
/// code of two or three digits in brackets, then a number of eight or nine digits with a
/// hyphen before its last four: "(11)98765-4321", "(011)3333-4444", at most 15 characters. A
/// number without area code keeps three spaces in the brackets ("(   )3333-4444") and an empty
/// box is stored as "(   )    -    ", as the phone book always stored them.
class PhoneNumber
{
public:
    /// What an empty box stores.
    static const QString emptyText;

    /// The text grouped as the box shows it. Digits typed alone take the area code first: two
    /// digits, or three when the first is the trunk 0 ("11987654321" gives "(11)98765-4321",
    /// "01133334444" gives "(011)3333-4444"); the hyphen stands before the last four digits of a
    /// whole number and after the fourth while it is being typed. Where the text has a closing
    /// bracket, the digits before it are the area code (none: ")3333-4444"). Stored texts come
    /// back grouped ("( 11)3333-4444" gives "(11)3333-4444"); no digits give an empty text. Null
    /// when the text holds a letter or more digits than a number has.
    static QString grouped(const QString &text);
    /// Whether the text is a whole number: an area code of none, two or three digits and a
    /// number of eight or nine.
    static bool isComplete(const QString &text);
};

/// The steps of the phone book over the shared TCONTATO cache: reading it afresh, the live
/// search by name, a new row coded from the server's highest code, change, save, cancel and
/// delete. The search filter stays on the cache across saves, cancels and re-reads. Each step
/// throws DbError.
class PhoneBook
{
public:
    explicit PhoneBook(TableCache &contacts);

    TableCache &cache() const { return m_cache; }

    /// Closes and opens the cache: the contacts as the server holds them now.
    void reload();
    /// Shows only the contacts whose name holds text anywhere, in any case; the first of them
    /// becomes current.
    void search(const QString &text);
    /// Inserts a row whose code is the table's highest code on the server plus one (1 when the
    /// table is empty); returns that code.
    int insertNew();
    /// Puts the current contact into edit mode and returns what it holds.
    Contact edit();
    /// The current contact (the row being edited, while one is).
    Contact current() const;
    /// Stores the contact into the row being edited, posts and applies. When the post or the
    /// server refuses, the row is being edited again holding contact.
    void save(const Contact &contact);
    /// Drops the row being edited.
    void cancel();
    /// Deletes the current contact and applies; when the server refuses, the table is read
    /// again and the contact is back.
    void remove();

    static const QString codeSql;
    /// (UPPER(NOME) LIKE UPPER('%text%')), the text quoted as an SQL literal.
    static QString searchFilter(const QString &text);

private:
    TableCache &m_cache;
};

} // namespace lx::agenda
