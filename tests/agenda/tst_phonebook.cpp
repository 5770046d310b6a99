/*
 * Tests the phone book logic without widgets, against a cache over TCONTATO. It covers PhoneBook
 * search filters, new codes taken from the server, saving and removing rows, PhoneNumber grouping
 * while typing, the contacts report query, and the schema upgrade that gives NOME its names
 * collation. Each test gets a fresh CacheFixture from init, holding the database, a connection and
 * a TableCache, and the fixture is dropped in cleanup. Tests about order insert
 * agendatest::rangeNames with codes 1 upward. In server mode the programs' limited account may not
 * alter tables, so the upgrade tests branch on schema rights.
 */
#include "agenda/core/contactsreport.h"
#include "agenda/core/phonebook.h"
#include "db/connection.h"
#include "db/dberror.h"
#include "db/queryresult.h"
#include "db/schema.h"
#include "db/tablecache.h"
#include "db/transaction.h"
#include "support/agendadb.h"
#include "support/testdb.h"

#include <QtTest>

using namespace lx;
using namespace lx::agenda;

class TstPhoneBook : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void search_data();
    void search();
    void searchFilterText_data();
    void searchFilterText();
    void searchSurvivesSaveAndReload();
    void newCodeFromServer_data();
    void newCodeFromServer();
    void saveStoresEveryBox();
    void refusedSaveKeepsTheRowBeingEdited();
    void codeTakenMeanwhileMovesOn();
    void editReadsTheCurrentContact();
    void removeAndRefusedRemove();

    void phoneGrouping_data();
    void phoneGrouping();

    void reportQueryText();
    void reportRange_data();
    void reportRange();
    void olderFileGetsTheOrder_data();
    void olderFileGetsTheOrder();
    void newFileHasTheOrder();
    void upgradeWhileAnotherProgramUsesContacts_data();
    void upgradeWhileAnotherProgramUsesContacts();
    void refusedUpgradeChangesNothing();

private:
    void addContact(int code, const QString &name);
    std::unique_ptr<agendatest::CacheFixture> m_f;
};

void TstPhoneBook::init()
{
    // Skipping in init skips each test in turn, so no fixture is built without a server.
    if (test::TestDb::serverUnavailable())
        QSKIP("no test server configured");
    // The cache covers TCONTATO only; every test reaches it through m_f->cache.
    m_f = std::make_unique<agendatest::CacheFixture>("TCONTATO");
}

void TstPhoneBook::cleanup()
{
    m_f.reset();
}

void TstPhoneBook::addContact(int code, const QString &name)
{
    // Only the code and name are given; the other columns are left to insertContact.
    agendatest::insertContact(m_f->db, code, name);
}

void TstPhoneBook::search_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");
    // The names in insertion order; the cleared search must list every one of them, in this order.
    const QStringList all{"João", "JOSÉ", "O'Brien", "Mariana", "", "50% off", "Ana_Lu"};
    QTest::newRow("any case, anywhere") << "jo" << QStringList{"João", "JOSÉ"};
    QTest::newRow("inside the name") << "ANA" << QStringList{"Mariana", "Ana_Lu"};
    QTest::newRow("accented letters") << "josé" << QStringList{"JOSÉ"};
    // The quote must reach the SQL literal doubled, as the quote row of searchFilterText shows.
    QTest::newRow("a quote is doubled") << "o'b" << QStringList{"O'Brien"};
    QTest::newRow("cleared box matches all, an empty name too") << "" << all;
    QTest::newRow("nothing matches") << "xyz" << QStringList{};
    // '%' is not escaped, so the filter becomes '%50%%'; it still matches "50% off", and would
    // match any name holding "50".
    QTest::newRow("percent stays a wildcard") << "50%" << QStringList{"50% off"};
}

void TstPhoneBook::search()
{
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    int code = 0;
    for (const char *n : {"João", "JOSÉ", "O'Brien", "Mariana", "", "50% off", "Ana_Lu"})
        addContact(++code, *n ? QString::fromUtf8(n) : QString());
    PhoneBook book(*m_f->cache);
    book.reload();
    // "zzz" matches none of these names. The second search must still find its rows, so each
    // search is applied to the whole table and not to the rows the previous one left.
    book.search("zzz"); // a previous search is replaced, not narrowed
    book.search(text);
    QCOMPARE(agendatest::columnTexts(*m_f->cache, "NOME"), expected);
    // The current row is the first match, or -1 when nothing matches.
    QCOMPARE(m_f->cache->currentRow(), expected.isEmpty() ? -1 : 0);
}

void TstPhoneBook::searchFilterText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("filter");
    // Both sides are upper-cased and the text is wrapped in '%', so the match ignores case and may
    // fall anywhere in the name.
    QTest::newRow("plain") << "ana"
                           << "(UPPER(NOME) LIKE UPPER('%ana%'))";
    QTest::newRow("quote") << "o'b"
                           << "(UPPER(NOME) LIKE UPPER('%o''b%'))";
    // Even empty text yields a LIKE with '%%'.
    QTest::newRow("empty") << ""
                           << "(UPPER(NOME) LIKE UPPER('%%'))";
}

void TstPhoneBook::searchFilterText()
{
    QFETCH(QString, text);
    QFETCH(QString, filter);
    QCOMPARE(PhoneBook::searchFilter(text), filter);
    PhoneBook book(*m_f->cache);
    book.reload();
    book.search(text);
    QCOMPARE(m_f->cache->filter(), filter);
    // The cache is marked as filtered even when the text is empty.
    QVERIFY(m_f->cache->isFiltered());
}

void TstPhoneBook::searchSurvivesSaveAndReload()
{
    addContact(1, "Maria");
    addContact(2, "Pedro");
    PhoneBook book(*m_f->cache);
    book.reload();
    // Only Maria matches "mar", so Pedro stays hidden from here on.
    book.search("mar");
    book.insertNew();
    book.save({"Marta", "", "", "", ""});
    QStringList shown = agendatest::columnTexts(*m_f->cache, "NOME");
    shown.sort();
    // The saved Marta matches the search and joins the shown rows. It is sorted first because
    // where the new row lands in the cache is not what is checked.
    QCOMPARE(shown, (QStringList{"Maria", "Marta"}));
    book.reload();
    // Reloading keeps the search: Pedro is still hidden, yet the database holds all three rows.
    QCOMPARE(agendatest::columnTexts(*m_f->cache, "NOME"), (QStringList{"Maria", "Marta"}));
    QCOMPARE(m_f->db.scalar("select count(*) from TCONTATO").toInt(), 3);
}

void TstPhoneBook::newCodeFromServer_data()
{
    QTest::addColumn<QList<int>>("codes");
    QTest::addColumn<int>("insertedLater"); // by another program after the cache was read
    QTest::addColumn<int>("expected");
    // With no rows at all, the first code is 1.
    QTest::newRow("empty table") << QList<int>{} << 0 << 1;
    // The codes are 3, 1 and 7, so the new code is max 7 + 1 = 8, whatever the order of insertion.
    QTest::newRow("highest plus one") << QList<int>{3, 1, 7} << 0 << 8;
    // Row 9 is added after reload and so is unknown to the cache, yet the result is 10. The
    // maximum is therefore queried from the server each time.
    QTest::newRow("a row the cache has not read") << QList<int>{3} << 9 << 10;
}

void TstPhoneBook::newCodeFromServer()
{
    QFETCH(QList<int>, codes);
    QFETCH(int, insertedLater);
    QFETCH(int, expected);
    for (int c : codes)
        addContact(c, QString("C%1").arg(c));
    PhoneBook book(*m_f->cache);
    book.reload();
    // A search hiding every row does not change the code either.
    book.search("no such name");
    if (insertedLater)
        addContact(insertedLater, "Later");
    QCOMPARE(book.insertNew(), expected);
    QCOMPARE(m_f->cache->value("CODIGO").toInt(), expected);
    // insertNew leaves the cache editing a row that already holds the new code.
    QVERIFY(m_f->cache->isEditing());
}

void TstPhoneBook::saveStoresEveryBox()
{
    PhoneBook book(*m_f->cache);
    book.reload();
    book.insertNew();
    // The five values go to NOME, TELEFONE1, TELEFONE2, ENDERECO and EMAIL in that order. The
    // empty phone mask is stored as typed.
    book.save({"Ana", "(011)3333-4444", "(   )    -    ", "Rua A, 1", "ana@example.org"});
    QVERIFY(!m_f->cache->isEditing());
    // save posts the row and applies it, so nothing is left pending in the cache.
    QCOMPARE(m_f->cache->pendingCount(), 0);
    const QString sql = "select %1 from TCONTATO where CODIGO = 1";
    QCOMPARE(m_f->db.scalar(sql.arg("NOME")).toString(), QString("Ana"));
    QCOMPARE(m_f->db.scalar(sql.arg("TELEFONE1")).toString(), QString("(011)3333-4444"));
    QCOMPARE(m_f->db.scalar(sql.arg("TELEFONE2")).toString(), QString("(   )    -    "));
    QCOMPARE(m_f->db.scalar(sql.arg("ENDERECO")).toString(), QString("Rua A, 1"));
    QCOMPARE(m_f->db.scalar(sql.arg("EMAIL")).toString(), QString("ana@example.org"));
    // Columns outside the five boxes are left NULL.
    for (const char *unused : {"CELULAR", "BAIRRO", "CIDADE", "FAX"})
        QVERIFY(m_f->db.scalar(sql.arg(unused)).isNull());
}

void TstPhoneBook::refusedSaveKeepsTheRowBeingEdited()
{
    PhoneBook book(*m_f->cache);
    book.reload();
    QCOMPARE(book.insertNew(), 1);
    m_f->db.exec("CREATE EXCEPTION CONTACT_REFUSED 'refused'");
    // Every insert into TCONTATO now fails inside the server.
    m_f->db.exec("CREATE TRIGGER TCONTATO_REFUSE FOR TCONTATO BEFORE INSERT AS "
                 "BEGIN EXCEPTION CONTACT_REFUSED; END");
    // The trigger raises it whichever account the connection logs in with.
    m_f->db.exec("GRANT USAGE ON EXCEPTION CONTACT_REFUSED TO TRIGGER TCONTATO_REFUSE");
    // The refused insert reaches the caller as a DbError thrown from save.
    QVERIFY_THROWS_EXCEPTION(DbError, book.save({"Ana", "", "", "Rua B", ""}));
    // After the failure the row stays in edit with the typed values, so the user can retry, and
    // nothing has been stored.
    QVERIFY(m_f->cache->isEditing());
    QCOMPARE(book.current().nome, QString("Ana"));
    QCOMPARE(book.current().endereco, QString("Rua B"));
    QCOMPARE(m_f->db.scalar("select count(*) from TCONTATO").toInt(), 0);
}

void TstPhoneBook::codeTakenMeanwhileMovesOn()
{
    PhoneBook book(*m_f->cache);
    book.reload();
    QCOMPARE(book.insertNew(), 1);
    // Code 1 was handed out by insertNew but is now taken on the server.
    addContact(1, "Someone else"); // the same code, taken by another program meanwhile
    // save does not fail here. It stores the contact under the next free code, 2, and leaves the
    // other row untouched.
    book.save({"Ana", "", "", "Rua B", ""});
    QVERIFY(!m_f->cache->isEditing());
    const QString sql = "select NOME from TCONTATO where CODIGO = %1";
    QCOMPARE(m_f->db.scalar(sql.arg(1)).toString(), QString("Someone else"));
    QCOMPARE(m_f->db.scalar(sql.arg(2)).toString(), QString("Ana"));
}

void TstPhoneBook::editReadsTheCurrentContact()
{
    m_f->db.exec("insert into TCONTATO (CODIGO, NOME, TELEFONE1, TELEFONE2, ENDERECO, EMAIL) "
                 "values (5, 'Bia', '(021)1111-2222', NULL, 'Av. C', 'bia@example.org')");
    PhoneBook book(*m_f->cache);
    book.reload();
    // edit opens the current row, here the only one (code 5), and returns its columns.
    const Contact c = book.edit();
    QVERIFY(m_f->cache->isEditing());
    QCOMPARE(c.nome, QString("Bia"));
    QCOMPARE(c.telefone1, QString("(021)1111-2222"));
    // The NULL in TELEFONE2 comes back as a null QString.
    QCOMPARE(c.telefone2, QString());
    QCOMPARE(c.endereco, QString("Av. C"));
    QCOMPARE(c.email, QString("bia@example.org"));
    // Saving after edit updates code 5 in place; the count check confirms that no second row was
    // inserted.
    book.save({"Beatriz", c.telefone1, "(   )    -    ", c.endereco, c.email});
    QCOMPARE(m_f->db.scalar("select NOME from TCONTATO where CODIGO = 5").toString(),
             QString("Beatriz"));
    QCOMPARE(m_f->db.scalar("select count(*) from TCONTATO").toInt(), 1);
}

void TstPhoneBook::removeAndRefusedRemove()
{
    addContact(1, "Ana");
    addContact(2, "Bia");
    PhoneBook book(*m_f->cache);
    book.reload();
    // Removes the current row, which is Ana, the first row after reload.
    book.remove();
    QCOMPARE(agendatest::columnTexts(*m_f->cache, "NOME"), QStringList{"Bia"});
    QCOMPARE(m_f->db.scalar("select count(*) from TCONTATO").toInt(), 1);

    // Changed by another program since it was read: the deletion is refused.
    m_f->db.exec("update TCONTATO set NOME = 'Bianca' where CODIGO = 2");
    // Since the row changed on the server after it was read, the delete is refused with a DbError.
    // The cache then shows the server's "Bianca", and the row stays in the table.
    QVERIFY_THROWS_EXCEPTION(DbError, book.remove());
    QCOMPARE(agendatest::columnTexts(*m_f->cache, "NOME"), QStringList{"Bianca"});
    QCOMPARE(m_f->db.scalar("select count(*) from TCONTATO").toInt(), 1);
}

void TstPhoneBook::phoneGrouping_data()
{
    QTest::addColumn<QString>("text");
    // A null grouped value means the text is refused; complete tells whether the number is
    // finished.
    QTest::addColumn<QString>("grouped"); // null: refused
    QTest::addColumn<bool>("complete");
    // Digits typed alone.
    QTest::newRow("nine-digit mobile") << "11987654321"
                                       << "(11)98765-4321" << true;
    QTest::newRow("eight digits, two-digit area") << "1133334444"
                                                  << "(11)3333-4444" << true;
    // Eleven digits beginning with the trunk zero give a three-digit area, 011, followed by the
    // eight-digit number 3333-4444.
    QTest::newRow("trunk zero: three-digit area") << "01133334444"
                                                  << "(011)3333-4444" << true;
    QTest::newRow("trunk zero and a mobile") << "011987654321"
                                             << "(011)98765-4321" << true;
    QTest::newRow("one digit") << "1"
                               << "(1" << false;
    QTest::newRow("area typed, bracket still open") << "11"
                                                    << "(11" << false;
    QTest::newRow("trunk zero and area") << "011"
                                         << "(011" << false;
    QTest::newRow("number begun") << "119"
                                  << "(11)9" << false;
    // Seven digits give area 11, then four digits, a hyphen, and the remaining digit typed so far.
    QTest::newRow("hyphen after four while typing") << "1198765"
                                                    << "(11)9876-5" << false;
    // Twelve digits without a trunk zero are one more than any accepted form, so the text is
    // refused.
    QTest::newRow("a digit too many") << "119876543210" << QString() << false;
    QTest::newRow("trunk zero, a digit too many") << "0119876543210" << QString() << false;
    // Brackets typed or stored.
    QTest::newRow("no area code") << ")33334444"
                                  << "(   )3333-4444" << true;
    QTest::newRow("no area code, mobile") << ")987654321"
                                          << "(   )98765-4321" << true;
    QTest::newRow("bracket alone") << ")"
                                   << "(   )" << false;
    QTest::newRow("bracket closed on two digits") << "(11)"
                                                  << "(11)" << false;
    // A one-digit area is kept as typed, but the number does not count as complete.
    QTest::newRow("one-digit area") << "(1)3333-4444"
                                    << "(1)3333-4444" << false;
    QTest::newRow("four-digit area") << "(0111)3333-4444" << QString() << false;
    QTest::newRow("ten-digit number") << "(11)98765-43210" << QString() << false;
    QTest::newRow("stored three-digit area") << "(011)3333-4444"
                                             << "(011)3333-4444" << true;
    // The leading space of a right-aligned stored area is dropped.
    QTest::newRow("stored two-digit area, right-aligned") << "( 11)3333-4444"
                                                          << "(11)3333-4444" << true;
    QTest::newRow("stored without area") << "(   )3333-4444"
                                         << "(   )3333-4444" << true;
    QTest::newRow("stored three digits before eight") << "(119)8765-4321"
                                                      << "(119)8765-4321" << true;
    // The empty mask groups to an empty string, not a null one, so it is accepted but not
    // complete.
    QTest::newRow("stored empty box") << "(   )    -    "
                                      << "" << false;
    QTest::newRow("nothing") << ""
                             << "" << false;
    // With nine digits after the area, the hyphen moves one place right, to sit before the last
    // four digits.
    QTest::newRow("hyphen moved by a ninth digit") << "(11)9876-54321"
                                                   << "(11)98765-4321" << true;
    QTest::newRow("hyphen back after a deletion") << "(11)8765-4321"
                                                  << "(11)8765-4321" << true;
    QTest::newRow("a letter") << "(11)98a765-4321" << QString() << false;
}

void TstPhoneBook::phoneGrouping()
{
    QFETCH(QString, text);
    QFETCH(QString, grouped);
    QFETCH(bool, complete);
    // Each row is checked for a null result, the exact text and completeness.
    const QString got = PhoneNumber::grouped(text);
    QCOMPARE(got.isNull(), grouped.isNull());
    QCOMPARE(got, grouped);
    QCOMPARE(PhoneNumber::isComplete(text), complete);
    // Grouping its own result must change nothing, must not alter completeness, and must fit the
    // 16-character column.
    if (!got.isNull()) {
        QVERIFY(got.size() <= 16); // the column's length
        QCOMPARE(PhoneNumber::grouped(got), got);
        QCOMPARE(PhoneNumber::isComplete(got), complete);
    }
}

void TstPhoneBook::reportQueryText()
{
    // Each bound is compared upper-cased on both sides, and rows come ordered by NOME.
    QCOMPARE(ContactsReportQuery::lines,
             (QStringList{"select TCONTATO.NOME, TCONTATO.TELEFONE1, TCONTATO.TELEFONE2, "
                          "TCONTATO.EMAIL, TCONTATO.ENDERECO",
                          "from TCONTATO",
                          "where UPPER(TCONTATO.NOME) >= UPPER(:nome1) and "
                          "UPPER(TCONTATO.NOME) <= UPPER(:nome2)",
                          "order by TCONTATO.NOME"}));
    // sql() turns the two named parameters into positional '?' markers and leaves no ':' behind.
    QCOMPARE(ContactsReportQuery::sql().count('?'), 2);
    QVERIFY(!ContactsReportQuery::sql().contains(':'));
}

void TstPhoneBook::reportRange_data()
{
    QTest::addColumn<QString>("nome1");
    QTest::addColumn<QString>("nome2");
    QTest::addColumn<QStringList>("expected");
    // Portuguese order: an accented letter with its letter; case decides only between names
    // otherwise equal, small letters first.
    QTest::newRow("initial range")
        << "AAA"
        << "ZZZ" << QStringList{"ana", "Ângela", "Bia", "Élio", "maria", "MARIA", "ZZZ"};
    QTest::newRow("each bound its own value") << "ana"
                                              << "bia" << QStringList{"ana", "Ângela", "Bia"};
    // "e" to "f" takes in "Élio" only because the collation sorts Élio with its letter E.
    QTest::newRow("accented name by its letter") << "e"
                                                 << "f" << QStringList{"Élio"};
    // Bounds equal apart from case still select both spellings, since they are compared
    // upper-cased.
    QTest::newRow("bounds in any case") << "MARIA"
                                        << "maria" << QStringList{"maria", "MARIA"};
    QTest::newRow("lower above upper") << "ZZZ"
                                       << "AAA" << QStringList{};
}

void TstPhoneBook::reportRange()
{
    QFETCH(QString, nome1);
    QFETCH(QString, nome2);
    QFETCH(QStringList, expected);
    int code = 0;
    for (const QString &n : agendatest::rangeNames)
        addContact(++code, n);
    // The query runs on the fixture's connection, and open binds the two bounds in order.
    QueryResult q(m_f->conn.get(), ContactsReportQuery::sql());
    ContactsReportQuery::open(q, nome1, nome2);
    QCOMPARE(agendatest::columnTexts(q, "NOME"), expected);
    // The columns follow the select list, so index 4 is ENDERECO, after EMAIL.
    QCOMPARE(q.columnCount(), 5);
    QCOMPARE(q.columnName(4), QString("ENDERECO"));
}

void TstPhoneBook::olderFileGetsTheOrder_data()
{
    QTest::addColumn<bool>("owner");
    QTest::newRow("as the owner") << true;
    // Embedded, the programs' account owns the file; a server's limited account may not change
    // a table (scripts/servidor does it there).
    QTest::newRow("as the programs' account") << false;
}

void TstPhoneBook::olderFileGetsTheOrder()
{
    QFETCH(bool, owner);
    // The upgrade can change the table as the owner, or in embedded mode, where the programs'
    // account owns the file; it cannot with the limited account on a server.
    const bool changes = owner || !test::TestDb::serverMode();
    agendatest::makeContactsTableOld(m_f->db);
    int code = 0;
    for (const QString &n : agendatest::rangeNames)
        addContact(++code, n);
    // ownerConn keeps the owner's connection alive for the whole test; conn refers to it or to the
    // fixture's connection.
    std::unique_ptr<Connection> ownerConn = owner ? agendatest::ownerConnection(m_f->db) : nullptr;
    Connection &conn = owner ? *ownerConn : *m_f->conn;
    auto collation = [&] {
        // The collation is always read through the fixture's connection, whichever connection runs
        // the upgrade.
        return schema::columnCollation(m_f->conn->database(), "TCONTATO", "NOME");
    };
    QCOMPARE(collation(), QString("WIN1252"));
    auto initialRange = [&] {
        QueryResult q(m_f->conn.get(), ContactsReportQuery::sql());
        ContactsReportQuery::open(q, "AAA", "ZZZ");
        return agendatest::columnTexts(q, "NOME");
    };
    // Byte order: the accented capitals fall after Z.
    const QStringList byteOrder{"Bia", "MARIA", "ZZZ", "ana", "maria"};
    QCOMPARE(initialRange(), byteOrder);

    if (!changes) {
        // Without rights, the upgrade throws a DbError, and both the collation and the order stay
        // as they were.
        QVERIFY_THROWS_EXCEPTION(DbError, schema::upgrade(conn));
        QCOMPARE(collation(), QString("WIN1252"));
        QCOMPARE(initialRange(), byteOrder);
        return;
    }
    // The upgrade returns the columns it changed, here only TCONTATO.NOME.
    QCOMPARE(schema::upgrade(conn), QStringList{"TCONTATO.NOME"});
    QCOMPARE(collation(), schema::namesCollation);
    QCOMPARE(initialRange(),
             (QStringList{"ana", "Ângela", "Bia", "Élio", "maria", "MARIA", "ZZZ"}));
    // Once is enough; the names and the index on them are kept.
    QCOMPARE(schema::upgrade(conn), QStringList{});
    QCOMPARE(m_f->db.scalar("select count(*) from TCONTATO").toInt(),
             int(agendatest::rangeNames.size()));
    // The index on NOME must still exist under its name after the column is changed.
    QCOMPARE(m_f->db
                 .scalar("select count(*) from RDB$INDICES where RDB$INDEX_NAME = "
                         "'IX_CONTATO_NOME'")
                 .toInt(),
             1);
    m_f->cache->open();
    // The reopened cache lists every row, in the same order as rangeNames, the order of insertion.
    QCOMPARE(agendatest::columnTexts(*m_f->cache, "NOME"), agendatest::rangeNames);
}

void TstPhoneBook::newFileHasTheOrder()
{
    Connection &conn = *m_f->conn;
    // A newly created table already has the names collation on NOME.
    QCOMPARE(schema::columnCollation(conn.database(), "TCONTATO", "NOME"), schema::namesCollation);
    // Nothing to do: no change is tried, so the limited account goes through as well.
    QCOMPARE(schema::upgrade(conn), QStringList{});
}

void TstPhoneBook::upgradeWhileAnotherProgramUsesContacts_data()
{
    // 0: the other connection has only read its cache. 1: it has also applied a change. 2: it
    // holds an open transaction while the upgrade runs.
    QTest::addColumn<int>("use");
    QTest::newRow("their cache read") << 0;
    QTest::newRow("their change applied") << 1;
    QTest::newRow("their transaction open") << 2;
}

void TstPhoneBook::upgradeWhileAnotherProgramUsesContacts()
{
    QFETCH(int, use);
    agendatest::makeContactsTableOld(m_f->db);
    addContact(1, "Élio");
    auto other = m_f->db.connect("OTHER");
    TableCache theirs(other.get(), "TCONTATO");
    theirs.open();
    std::unique_ptr<Transaction> tx;
    if (use == 1) {
        theirs.edit();
        theirs.setValue("EMAIL", QString("elio@example.org"));
        theirs.post();
        theirs.applyUpdates();
    } else if (use == 2) {
        // The transaction stays open across the upgrade and is committed only afterwards.
        tx = std::make_unique<Transaction>(*other);
        theirs.refresh();
    }
    // The upgrade runs through the owner's connection and must succeed while the other connection
    // is still in use.
    QCOMPARE(schema::upgrade(*agendatest::ownerConnection(m_f->db)), QStringList{"TCONTATO.NOME"});
    if (tx)
        tx->commit();
    // The other program goes on reading and writing.
    theirs.edit();
    theirs.setValue("EMAIL", QString("elio@example.com"));
    theirs.post();
    theirs.applyUpdates();
    // The other connection's write after the upgrade reaches the table.
    QCOMPARE(m_f->db.scalar("select EMAIL from TCONTATO where CODIGO = 1").toString(),
             QString("elio@example.com"));
}

void TstPhoneBook::refusedUpgradeChangesNothing()
{
    agendatest::makeContactsTableOld(m_f->db);
    // A column wider than the schema's cannot take the narrower domain.
    m_f->db.exec("ALTER TABLE TCONTATO ALTER NOME TYPE VARCHAR(60)");
    addContact(1, "Élio");
    // The upgrade throws a DbError, so the column keeps WIN1252.
    QVERIFY_THROWS_EXCEPTION(DbError, schema::upgrade(*agendatest::ownerConnection(m_f->db)));
    QCOMPARE(schema::columnCollation(m_f->conn->database(), "TCONTATO", "NOME"),
             QString("WIN1252"));
    // One transaction: neither the collation nor the domain stays behind.
    QVERIFY(!m_f->db
                 .scalar("select 1 from RDB$COLLATIONS where RDB$COLLATION_NAME = ?",
                         {schema::namesCollation})
                 .isValid());
    // The domain for NOME was not left behind either, and the existing row is unchanged.
    QVERIFY(!m_f->db.scalar("select 1 from RDB$FIELDS where RDB$FIELD_NAME = 'DTCONTATO_NOME'")
                 .isValid());
    QCOMPARE(m_f->db.scalar("select NOME from TCONTATO").toString(), QString("Élio"));
}

// No widgets are used, so a core application is enough.
QTEST_GUILESS_MAIN(TstPhoneBook)
#include "tst_phonebook.moc"
