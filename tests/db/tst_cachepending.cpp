// The cache's pending changes on their own: no database.
#include "db/cachepending.h"

#include <QtTest>

using namespace lx;
using cache::ChangeKind;
using cache::PendingChanges;

// Registers ChangeKind with Qt's meta-type system so the data table can hold it in a column and
// QFETCH can read it back.
Q_DECLARE_METATYPE(ChangeKind)

namespace {

// Builds a two-value row image with the code at index 0 and the text at index 1;
// secondChangeOfARow reads the text back as old[1].
std::vector<QVariant> rowOf(int code, const QString &text)
{
    return {code, text};
}

/// The rows of the changes, in order; each change found again through its row.
QList<int> rows(const PendingChanges &pending)
{
    QList<int> out;
    for (const cache::PendingChange &c : pending) {
        out << c.row;
        // The check is by address, so it passes only when find returns the very element being
        // iterated. A stale index would give, say, {0, 5, -1} instead of {0, 5}.
        if (pending.find(c.row) != &c)
            out << -1; // the index lost track of it
    }
    return out;
}

} // namespace

class TstCachePending : public QObject
{
    Q_OBJECT
private slots:
    void secondChangeOfARow_data();
    void secondChangeOfARow();
    void forgettingANewRowKeepsTheIndex();
    void assignIndexesTheList();
};

// Two changes to row 3 in a row. The count column is the number of entries left, and kind and
// oldText are what find(3) must hold. For example, an insert then a delete leaves 0 entries,
// because a new row that goes away has nothing to send.
void TstCachePending::secondChangeOfARow_data()
{
    QTest::addColumn<QString>("first"); // what happened to row 3 first: insert or modify
    QTest::addColumn<QString>("then");  // modify or delete
    QTest::addColumn<int>("count");
    QTest::addColumn<ChangeKind>("kind");
    QTest::addColumn<QString>("oldText"); // the values the change finds its row by
    QTest::newRow("new row changed again: still new") << "insert" << "modify" << 1
                                                      << ChangeKind::Inserted << "";
    QTest::newRow("new row deleted: nothing to send") << "insert" << "delete" << 0
                                                      << ChangeKind::Inserted << "";
    QTest::newRow("changed twice: found by the values read")
        << "modify" << "modify" << 1 << ChangeKind::Modified << "read";
    QTest::newRow("changed then deleted: found by the values read")
        << "modify" << "delete" << 1 << ChangeKind::Deleted << "read";
    QTest::newRow("deleted untouched: found by its values")
        << "" << "delete" << 1 << ChangeKind::Deleted << "now";
}

// An empty value in the first column skips the first change, so the "deleted untouched" case
// deletes row 3 directly and keeps the values given to deleted.
void TstCachePending::secondChangeOfARow()
{
    QFETCH(QString, first);
    QFETCH(QString, then);
    QFETCH(int, count);
    QFETCH(ChangeKind, kind);
    QFETCH(QString, oldText);
    PendingChanges pending;
    if (first == "insert")
        pending.inserted(3);
    else if (first == "modify")
        pending.modified(3, rowOf(3, "read"));
    // Any value other than "modify" in the then column deletes, passing the values the row holds
    // now.
    if (then == "modify")
        pending.modified(3, rowOf(3, "now"));
    else
        pending.deleted(3, rowOf(3, "now"));
    QCOMPARE(pending.size(), count);
    if (count == 0) {
        QVERIFY(!pending.find(3));
        return;
    }
    const cache::PendingChange *c = pending.find(3);
    QVERIFY(c);
    QCOMPARE(c->kind, kind);
    // An inserted change has no old image, so this yields a null QString, which compares equal to
    // the empty oldText in those rows.
    QCOMPARE(c->old.empty() ? QString() : c->old[1].toString(), oldText);
    // isInserted must agree with the kind that find reports: it is true only for a row still
    // pending as new.
    QCOMPARE(pending.isInserted(3), kind == ChangeKind::Inserted);
}

// Removing an entry from the middle of the list shifts the entries after it. rows() checks that
// the index still reaches each one: {0, 5, 2, 6} becomes {0, 2, 6} with no -1.
void TstCachePending::forgettingANewRowKeepsTheIndex()
{
    PendingChanges pending;
    pending.modified(0, rowOf(1, "a"));
    pending.inserted(5);
    pending.deleted(2, rowOf(3, "c"));
    pending.inserted(6);
    QCOMPARE(rows(pending), (QList<int>{0, 5, 2, 6}));
    // A row that is still pending as new is deleted with no old image, since it was never read
    // from the server.
    pending.deleted(5, {}); // the new row in the middle goes
    QCOMPARE(rows(pending), (QList<int>{0, 2, 6}));
    QVERIFY(!pending.contains(5));
    QVERIFY(pending.isInserted(6));
    pending.deleted(6, {});
    QCOMPARE(rows(pending), (QList<int>{0, 2}));
    // clear must empty the index along with the list: after it, find(0) must return null even
    // though row 0 had a change.
    pending.clear();
    QVERIFY(pending.empty());
    QVERIFY(!pending.find(0));
}

void TstCachePending::assignIndexesTheList()
{
    PendingChanges pending;
    pending.inserted(1);
    // assign replaces the whole list, so the earlier insert of row 1 is dropped, and it indexes
    // the new entries so that find and isInserted reach them.
    pending.assign({{4, ChangeKind::Modified, rowOf(4, "x")}, {9, ChangeKind::Inserted, {}}});
    QCOMPARE(rows(pending), (QList<int>{4, 9}));
    QVERIFY(!pending.contains(1));
    QVERIFY(pending.isInserted(9));
}

QTEST_GUILESS_MAIN(TstCachePending)
#include "tst_cachepending.moc"
