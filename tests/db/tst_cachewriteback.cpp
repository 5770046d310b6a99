// The cache's write-back statements and the reading of a refusal: no database. Sending
// changes to a server is tested with the cache (tst_tablecache, tst_transaction).
#include "db/cachecolumns.h"
#include "db/cachepending.h"
#include "db/cachewriteback.h"

#include <QDate>
#include <QSqlError>
#include <QtTest>

using namespace lx;
using cache::ChangeKind;
using cache::WriteBack;

// Registers ChangeKind so it can serve as a data-table column type for describeNamesTheKeyAsRead.
Q_DECLARE_METATYPE(ChangeKind)

namespace {

/// A table whose key is not its first column.
TableDef notes()
{
    // The key is CODE, placed second (index 1) between TEXT and the date DAY, so nothing can rely
    // on the key being column 0.
    ColumnDef code{"CODE", FieldType::Integer, 0, true, {}};
    code.key = true;
    return TableDef{"TNOTE",
                    {{"TEXT", FieldType::Text, 40, false, {}},
                     code,
                     {"DAY", FieldType::Date, 0, false, {}}}};
}

} // namespace

class TstCacheWriteBack : public QObject
{
    Q_OBJECT
private slots:
    void rowsAreFoundByTheDeclaredKey();
    void describeNamesTheKeyAsRead_data();
    void describeNamesTheKeyAsRead();
    void keyTaken_data();
    void keyTaken();
};

void TstCacheWriteBack::rowsAreFoundByTheDeclaredKey()
{
    const WriteBack wb(notes());
    // INSERT lists every column in declared order, one placeholder each.
    QCOMPARE(wb.insertSql(), QString("INSERT INTO TNOTE (TEXT,CODE,DAY) VALUES (?,?,?)"));
    // The key by equality (its index finds the row), the others null-safely, in column order
    // as the old values are bound.
    const QString where =
        " WHERE TEXT IS NOT DISTINCT FROM ? AND CODE = ? AND DAY IS NOT DISTINCT FROM ?";
    // SET lists every column, the key included, and the WHERE binds the old image again. That
    // makes six placeholders: three new values, then three old ones.
    QCOMPARE(wb.updateSql(), "UPDATE TNOTE SET TEXT = ?,CODE = ?,DAY = ?" + where);
    QCOMPARE(wb.deleteSql(), "DELETE FROM TNOTE" + where);
}

void TstCacheWriteBack::describeNamesTheKeyAsRead_data()
{
    // The kind decides which key value describe names: the current one for a new row, the one read
    // for the others.
    QTest::addColumn<ChangeKind>("kind");
    QTest::addColumn<QString>("expected");
    // The row holds code 8 now; it was read as code 5.
    QTest::newRow("new row: its code now") << ChangeKind::Inserted
                                           << "inclusão do registro CODE = 8 em TNOTE";
    QTest::newRow("changed row: the code read") << ChangeKind::Modified
                                                << "alteração do registro CODE = 5 em TNOTE";
    QTest::newRow("deleted row: the code read") << ChangeKind::Deleted
                                                << "exclusão do registro CODE = 5 em TNOTE";
}

void TstCacheWriteBack::describeNamesTheKeyAsRead()
{
    QFETCH(ChangeKind, kind);
    QFETCH(QString, expected);
    const WriteBack wb(notes());
    cache::ColumnStore rows(notes().columns);
    const int row = rows.appendRow();
    // The row holds code 8 now. For a change or a deletion, the old image below holds code 5, the
    // value it was read with.
    rows.setRow(row, {QString("Nota"), 8, QDate(2024, 12, 31)});
    cache::PendingChange change{row, kind, {}};
    if (kind != ChangeKind::Inserted)
        change.old = {QString("Nota"), 5, QDate(2024, 12, 31)};
    QCOMPARE(wb.describe(change, rows), expected);
    // refused keeps the kind of the error it is given and sets its details to the description, a
    // colon and the server's text, e.g. "… CODE = 5 em TNOTE: texto do servidor".
    const DbError e =
        wb.refused(change, rows, DbError("Motivo.", "texto do servidor", DbError::RowConflict));
    QCOMPARE(e.kind(), DbError::RowConflict);
    QCOMPARE(e.details(), expected + ": texto do servidor");
}

// code is the driver's native error code as text. Only -803 with the declared key's quoted name
// counts as the key being taken.
void TstCacheWriteBack::keyTaken_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("taken");
    const QString violation = "violation of PRIMARY or UNIQUE KEY constraint \"PK_TNOTE\" on "
                              "table \"TNOTE\"\nProblematic key value is ";
    QTest::newRow("the key") << "-803" << violation + "(\"CODE\" = 7)" << true;
    QTest::newRow("another unique column") << "-803" << violation + "(\"DAY\" = '2024-12-31')"
                                           << false;
    // XCODE checks that the quoted column name has to match whole, not just end in CODE.
    QTest::newRow("a column ending like the key") << "-803" << violation + "(\"XCODE\" = 7)"
                                                  << false;
    // A -625 error that names CODE in its text is still not a key collision: the code decides
    // first.
    QTest::newRow("another error naming the key")
        << "-625" << "validation error for column \"CODE\", value \"*** null ***\"" << false;
}

void TstCacheWriteBack::keyTaken()
{
    QFETCH(QString, code);
    QFETCH(QString, text);
    QFETCH(bool, taken);
    const WriteBack wb(notes());
    // The QSqlError gets "driver" as the driver text and the case's text as the database text,
    // with the code as its native error code.
    QCOMPARE(wb.keyTaken(QSqlError("driver", text, QSqlError::StatementError, code)), taken);
}

QTEST_GUILESS_MAIN(TstCacheWriteBack)
#include "tst_cachewriteback.moc"
