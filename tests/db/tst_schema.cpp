/*
 * Checks the declared schema against a real database made by the test helper. Creating a database
 * must refuse to overwrite an existing file. A fresh database must open every declared table and
 * hold one default account. Each table must declare exactly one key column, and it must match the
 * server's primary key. Accented text must survive a store and a reload in a single-byte encoding.
 * The column-name constants must list each table's columns in declaration order. Each test builds
 * its own TestDb, so no state passes from one test to the next.
 */
#include "db/columns.h"
#include "db/connection.h"
#include "db/dberror.h"
#include "db/schema.h"
#include "db/tablecache.h"
#include "support/testdb.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace lx;

class TstSchema : public QObject
{
    Q_OBJECT
private slots:
    void refusesExistingFile();
    void freshDatabaseHasEveryTableAndTheDefaultAccount();
    void eachTableDeclaresItsPrimaryKey();
    void accentedTextRoundTrips();
    void columnNamesAreTheSchemas_data();
    void columnNamesAreTheSchemas();
};

// The file is given known bytes, then read back after the refused call, so the test proves the
// file was left untouched and not merely that an error was raised.
void TstSchema::refusesExistingFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("FINANCEIRO.GDB");
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("keep me");
    }
    // createDatabase must throw DbError for a path that already exists, never truncate or reuse
    // it.
    QVERIFY_THROWS_EXCEPTION(DbError, schema::createDatabase(path));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("keep me"));
}

void TstSchema::freshDatabaseHasEveryTableAndTheDefaultAccount()
{
    test::TestDb db;
    auto conn = db.connect();
    for (const TableDef &t : schema::tables()) {
        TableCache cache(conn.get(), t.name);
        cache.open(); // fails when a declared column is missing
        // Passing the table name makes a failure report which declared table could not be opened.
        QVERIFY2(cache.isOpen(), qPrintable(t.name));
    }
    TableCache users(conn.get(), "TUSUARIO");
    users.open();
    // A fresh database holds exactly one account, and its login and password are the same default
    // string.
    QCOMPARE(users.recordCount(), 1);
    QCOMPARE(users.value("USULOGIN").toString(), QString("VELKAN"));
    QCOMPARE(users.value("USUSENHA").toString(), QString("VELKAN"));
}

// The cache finds rows and moves codes by the key the schema declares: it must be the one
// column the database holds as the primary key, a required integer code.
void TstSchema::eachTableDeclaresItsPrimaryKey()
{
    // Only the server-side scalar query is needed here, so no Connection is opened.
    test::TestDb db;
    for (const TableDef &t : schema::tables()) {
        int keys = 0;
        for (const ColumnDef &c : t.columns)
            keys += c.key ? 1 : 0;
        // The count runs over every column, so zero keys and two keys both fail, each naming the
        // table.
        QVERIFY2(keys == 1, qPrintable(t.name));
        // keyColumn() gives an index into columns; it is used only after the count check has
        // passed for this table.
        const ColumnDef &key = t.columns[t.keyColumn()];
        QVERIFY2(key.type == FieldType::Integer && key.required, qPrintable(t.name));
        // LIST joins the field names of every segment of the PRIMARY KEY index, so a composite or
        // different key gives a string unequal to the one declared name. TRIM removes the padding
        // that the system tables keep on field names.
        const QString sql = "SELECT LIST(TRIM(s.RDB$FIELD_NAME)) FROM RDB$RELATION_CONSTRAINTS rc "
                            "JOIN RDB$INDEX_SEGMENTS s ON s.RDB$INDEX_NAME = rc.RDB$INDEX_NAME "
                            "WHERE rc.RDB$RELATION_NAME = ? AND "
                            "rc.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY'";
        QCOMPARE(db.scalar(sql, {t.name}).toString(), key.name);
    }
}

void TstSchema::accentedTextRoundTrips()
{
    test::TestDb db;
    auto conn = db.connect();
    {
        // The cache lives only in this scope, so the second read below comes from the server and
        // not from this cache's rows.
        TableCache cache(conn.get(), "TCAIXAMES");
        cache.open();
        cache.insert();
        cache.setValue("CAICODIGO", 1);
        cache.setValue("CAINOMEMES", QString("Março"));
        cache.applyUpdates();
    }
    QCOMPARE(db.scalar("SELECT CAINOMEMES FROM TCAIXAMES").toString(), QString("Março"));
    // Stored as one byte per character in the single-byte Western set.
    QCOMPARE(db.scalar("SELECT OCTET_LENGTH(CAINOMEMES) FROM TCAIXAMES").toInt(), 5);
    // A new cache reads the stored bytes back, which checks decoding on read as well as encoding
    // on write.
    TableCache again(conn.get(), "TCAIXAMES");
    again.open();
    QCOMPARE(again.value("CAINOMEMES").toString(), QString("Março"));
}

// The names the code reaches columns by: every column of each table, in declaration order.
void TstSchema::columnNamesAreTheSchemas_data()
{
    namespace c = columns;
    // Each row gives a table name and the constant names expected for it, in the schema's column
    // order.
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("expenses") << c::expense::table
                              << QStringList{c::expense::code,  c::expense::amount,
                                             c::expense::date,  c::expense::description,
                                             c::expense::type,  c::expense::user,
                                             c::expense::month, c::expense::year};
    QTest::newRow("receipts") << c::receipt::table
                              << QStringList{c::receipt::code,  c::receipt::amount,
                                             c::receipt::date,  c::receipt::description,
                                             c::receipt::type,  c::receipt::user,
                                             c::receipt::month, c::receipt::year};
    QTest::newRow("expense types")
        << c::expenseType::table << QStringList{c::expenseType::code, c::expenseType::description};
    QTest::newRow("receipt types")
        << c::receiptType::table << QStringList{c::receiptType::code, c::receiptType::description};
    QTest::newRow("summaries") << c::summary::table
                               << QStringList{c::summary::code,      c::summary::month,
                                              c::summary::monthName, c::summary::year,
                                              c::summary::available, c::summary::spent,
                                              c::summary::received,  c::summary::user};
    QTest::newRow("bills") << c::bill::table
                           << QStringList{
                                  c::bill::code,           c::bill::total,     c::bill::rate,
                                  c::bill::interestKind,   c::bill::situation, c::bill::count,
                                  c::bill::date,           c::bill::firstDue,  c::bill::payment,
                                  c::bill::description,    c::bill::type,      c::bill::downPayment,
                                  c::bill::downPaymentCode};
    QTest::newRow("instalments") << c::instalment::table
                                 << QStringList{c::instalment::code,        c::instalment::amount,
                                                c::instalment::due,         c::instalment::paid,
                                                c::instalment::date,        c::instalment::number,
                                                c::instalment::situation,   c::instalment::type,
                                                c::instalment::description, c::instalment::bill};
    QTest::newRow("accounts") << c::account::table
                              << QStringList{c::account::code, c::account::login,
                                             c::account::password};
    QTest::newRow("contacts") << c::contact::table
                              << QStringList{c::contact::code,    c::contact::name,
                                             c::contact::phone1,  c::contact::mobile,
                                             c::contact::phone2,  c::contact::email,
                                             c::contact::address, c::contact::district,
                                             c::contact::city,    c::contact::fax};
    QTest::newRow("appointments") << c::appointment::table
                                  << QStringList{c::appointment::code, c::appointment::title,
                                                 c::appointment::description, c::appointment::date,
                                                 c::appointment::time};
    QTest::newRow("statement lines")
        << c::statementLine::table
        << QStringList{c::statementLine::code,          c::statementLine::account,
                       c::statementLine::fitid,         c::statementLine::date,
                       c::statementLine::amount,        c::statementLine::description,
                       c::statementLine::movementTable, c::statementLine::movement,
                       c::statementLine::type};
    QTest::newRow("statement layouts")
        << c::statementLayout::table
        << QStringList{c::statementLayout::code, c::statementLayout::signature,
                       c::statementLayout::header, c::statementLayout::columns};
}

// Builds the list of column names from schema::table in declared order and compares it with the
// constants, so renaming or reordering a column in either place fails the row.
void TstSchema::columnNamesAreTheSchemas()
{
    QFETCH(QString, table);
    QFETCH(QStringList, names);
    QStringList declared;
    for (const ColumnDef &column : schema::table(table).columns)
        declared << column.name;
    QCOMPARE(names, declared);
    // monthAndYear is a semicolon-joined pair of field names, the form locate takes for a search
    // on several columns. It is checked in every row even though it does not depend on the row.
    const QStringList monthAndYear = columns::summary::monthAndYear.split(';');
    QCOMPARE(monthAndYear, (QStringList{columns::summary::month, columns::summary::year}));
}

QTEST_GUILESS_MAIN(TstSchema)
#include "tst_schema.moc"
