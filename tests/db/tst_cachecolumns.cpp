// The cache's column storage on its own: no database.
#include "db/cachecolumns.h"

#include <QDate>
#include <QTime>
#include <QtTest>

using namespace lx;
using cache::ColumnStore;

namespace {

/// A store of the shape of an expense: code, value, date, description, time.
ColumnStore expenses()
{
    // Column indices follow this order: 0 CODE, 1 VALUE, 2 DAY, 3 TEXT, 4 HOUR. readCodes fills
    // column 0, and every search below uses it.
    return ColumnStore({{"CODE", FieldType::Integer, 0, true, {}},
                        {"VALUE", FieldType::Money, 0, false, {}},
                        {"DAY", FieldType::Date, 0, false, {}},
                        {"TEXT", FieldType::Text, 10, false, {}},
                        {"HOUR", FieldType::Time, 0, false, {}}});
}

/// Reads a row into store for each code; the rows listed in nullAt get a null code instead.
void readCodes(ColumnStore &store, const QList<int> &codes, const QList<int> &nullAt = {})
{
    // clear drops any earlier rows. Each row is then pushed column by column, and rowsRead ends
    // the read.
    store.clear();
    for (int i = 0; i < codes.size(); ++i) {
        // A typed null int, unlike QVariant(), which the other columns get.
        store.push(0, nullAt.contains(i) ? QVariant(QMetaType(QMetaType::Int)) : codes[i]);
        for (int c = 1; c < store.columnCount(); ++c)
            store.push(c, QVariant());
    }
    store.rowsRead();
}

} // namespace

class TstCacheColumns : public QObject
{
    Q_OBJECT
private slots:
    void valuesRoundTrip_data();
    void valuesRoundTrip();
    void textIsCutToSize_data();
    void textIsCutToSize();
    void rowsAddedAndDropped();
    void highest_data();
    void highest();
    void anotherRowHolds();
    void findFollowsChanges();
};

void TstCacheColumns::valuesRoundTrip_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QVariant>("value");
    QTest::newRow("integer") << 0 << QVariant(-42);
    // Zero, the first year and midnight must all read back as values, not as nulls.
    QTest::newRow("integer zero is no null") << 0 << QVariant(0);
    QTest::newRow("money") << 1 << QVariant(1234.56);
    QTest::newRow("money zero is no null") << 1 << QVariant(0.0);
    QTest::newRow("date") << 2 << QVariant(QDate(2024, 2, 29));
    QTest::newRow("date in the first year") << 2 << QVariant(QDate(1, 1, 1));
    QTest::newRow("text with accents") << 3 << QVariant(QString("Açougue"));
    QTest::newRow("time") << 4 << QVariant(QTime(23, 59, 30));
    QTest::newRow("midnight is no null") << 4 << QVariant(QTime(0, 0));
    // Typed nulls must come back with their type as well as being null.
    QTest::newRow("null integer") << 0 << QVariant(QMetaType(QMetaType::Int));
    QTest::newRow("null date") << 2 << QVariant(QMetaType(QMetaType::QDate));
    QTest::newRow("null text") << 3 << QVariant(QMetaType(QMetaType::QString));
}

void TstCacheColumns::valuesRoundTrip()
{
    QFETCH(int, column);
    QFETCH(QVariant, value);
    ColumnStore store = expenses();
    // A new row starts with every column null.
    const int row = store.appendRow();
    QVERIFY(store.value(row, column).isNull());
    store.setValue(row, column, value);
    QCOMPARE(store.value(row, column).isNull(), value.isNull());
    // The type must survive even for nulls.
    QCOMPARE(store.value(row, column).metaType(), value.metaType());
    if (!value.isNull())
        QCOMPARE(store.value(row, column), value);
    // The same through a read, and back to null.
    store.clear();
    // The same value again, this time through push and rowsRead instead of setValue.
    for (int c = 0; c < store.columnCount(); ++c)
        store.push(c, c == column ? value : QVariant());
    store.rowsRead();
    QCOMPARE(store.rowCount(), 1);
    QCOMPARE(store.value(0, column).isNull(), value.isNull());
    if (!value.isNull())
        QCOMPARE(store.value(0, column), value);
    store.setValue(0, column, QVariant());
    QVERIFY(store.value(0, column).isNull());
}

void TstCacheColumns::textIsCutToSize_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("kept");
    QTest::newRow("shorter") << "Luz" << 10 << "Luz";
    QTest::newRow("exactly the size") << "0123456789" << 10 << "0123456789";
    // Six characters of the text give "Pão de": the accented letter counts as one.
    QTest::newRow("longer, accents counted as one") << "Pão de queijo" << 6 << "Pão de";
    // A size of 0 sets no limit.
    QTest::newRow("no size: kept whole") << "Pão de queijo" << 0 << "Pão de queijo";
}

void TstCacheColumns::textIsCutToSize()
{
    QFETCH(QString, text);
    QFETCH(int, size);
    QFETCH(QString, kept);
    QCOMPARE(cache::cutToSize(text, size), kept);
}

void TstCacheColumns::rowsAddedAndDropped()
{
    ColumnStore store = expenses();
    readCodes(store, {1, 2});
    // Row 1 is marked deleted before the append.
    store.setDeleted(1, true);
    const int added = store.appendRow();
    // appendRow returns the new row's index, which equals the row count before it: 2.
    QCOMPARE(added, 2);
    QCOMPARE(store.rowCount(), 3);
    QVERIFY(!store.isDeleted(added));
    store.setRow(added, {7, 1.5, QDate(2024, 1, 31), QString("novo"), QTime(8, 0)});
    QCOMPARE(store.row(added),
             (std::vector<QVariant>{7, 1.5, QDate(2024, 1, 31), QString("novo"), QTime(8, 0)}));
    // dropLastRow removes only the appended row; row 1 keeps its deleted mark and row 0 its code.
    store.dropLastRow();
    QCOMPARE(store.rowCount(), 2);
    QVERIFY(store.isDeleted(1));
    QCOMPARE(store.value(0, 0).toInt(), 1);
    store.clear();
    QCOMPARE(store.rowCount(), 0);
}

void TstCacheColumns::highest_data()
{
    QTest::addColumn<QList<int>>("codes");
    QTest::addColumn<QList<int>>("nullAt");
    QTest::addColumn<int>("deleted"); // row deleted, -1 for none
    QTest::addColumn<int>("shown");   // highest over the rows not deleted, 0 for none
    QTest::addColumn<int>("all");     // highest over every row, 0 for none
    QTest::newRow("empty") << QList<int>{} << QList<int>{} << -1 << 0 << 0;
    QTest::newRow("unordered") << QList<int>{3, 9, 2} << QList<int>{} << -1 << 9 << 9;
    // With row 1 (code 9) deleted, the highest among the rows shown is 3, while over all rows it
    // stays 9.
    QTest::newRow("highest deleted") << QList<int>{3, 9, 2} << QList<int>{} << 1 << 3 << 9;
    QTest::newRow("negatives") << QList<int>{-7, -3} << QList<int>{} << -1 << -3 << -3;
    // The null at index 1 hides the 50, so the highest is 4.
    QTest::newRow("nulls skipped") << QList<int>{4, 50} << QList<int>{1} << -1 << 4 << 4;
    QTest::newRow("only nulls") << QList<int>{5} << QList<int>{0} << -1 << 0 << 0;
}

void TstCacheColumns::highest()
{
    QFETCH(QList<int>, codes);
    QFETCH(QList<int>, nullAt);
    QFETCH(int, deleted);
    QFETCH(int, shown);
    QFETCH(int, all);
    ColumnStore store = expenses();
    readCodes(store, codes, nullAt);
    if (deleted >= 0)
        store.setDeleted(deleted, true);
    // highest returns no value when no row has a non-null code; value_or(0) turns that into 0.
    QCOMPARE(store.highest(0, false).value_or(0), shown);
    QCOMPARE(store.highest(0, true).value_or(0), all);
}

void TstCacheColumns::anotherRowHolds()
{
    ColumnStore store = expenses();
    readCodes(store, {1, 2, 2, 3});
    // Row 0 holds code 1, which no other row has.
    QVERIFY(!store.anotherRowHolds(0, 0));
    // Row 1's code 2 is also held by row 2.
    QVERIFY(store.anotherRowHolds(0, 1));
    store.setDeleted(2, true); // a deleted row holds nothing
    QVERIFY(!store.anotherRowHolds(0, 1));
    QVERIFY(store.anotherRowHolds(0, 2)); // row 1 still does
}

void TstCacheColumns::findFollowsChanges()
{
    ColumnStore store = expenses();
    readCodes(store, {5, 8, 5});
    QCOMPARE(store.find(0, 5), 0); // the first row holding it
    QCOMPARE(store.find(0, 4), -1);
    store.setDeleted(0, true);
    // With row 0 deleted, the first row holding 5 is row 2.
    QCOMPARE(store.find(0, 5), 2);
    // Changing the value moves the row out of the search for 5 and into the search for 4.
    store.setValue(2, 0, 4);
    QCOMPARE(store.find(0, 5), -1);
    QCOMPARE(store.find(0, 4), 2);
    const int added = store.appendRow();
    store.setValue(added, 0, 9);
    // An appended row can be found right away.
    QCOMPARE(store.find(0, 9), added);
    store.dropLastRow();
    // Once dropped, the row is no longer found.
    QCOMPARE(store.find(0, 9), -1);
    store.setDeleted(0, false);
    // Undeleting row 0 makes it the first row holding 5 again.
    QCOMPARE(store.find(0, 5), 0);
    store.clear();
    // After clear, no row holds anything.
    QCOMPARE(store.find(0, 8), -1);
}

QTEST_GUILESS_MAIN(TstCacheColumns)
#include "tst_cachecolumns.moc"
