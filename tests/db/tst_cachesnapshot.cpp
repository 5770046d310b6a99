// The cache's rollback snapshot on its own: no database.
#include "db/cachecolumns.h"
#include "db/cachesnapshot.h"

#include <QtTest>

using namespace lx;
using cache::ChangeKind;
using cache::ColumnStore;
using cache::PendingChanges;
using cache::RollbackSnapshot;

namespace {

ColumnStore types(const QStringList &names)
{
    // The store has an integer key CODE and a 40-character NAME. Each name goes in column by
    // column with code i + 1, and rowsRead is called once every row is in.
    ColumnStore store({{"CODE", FieldType::Integer, 0, true, {}}, {"NAME", FieldType::Text, 40, false, {}}});
    for (int i = 0; i < names.size(); ++i) {
        store.push(0, i + 1);
        store.push(1, names[i]);
    }
    store.rowsRead();
    return store;
}

/// The names of the rows not deleted, in row order.
QStringList shown(const ColumnStore &store)
{
    QStringList out;
    for (int p = 0; p < store.rowCount(); ++p)
        if (!store.isDeleted(p))
            out << store.value(p, 1).toString();
    return out;
}

} // namespace

class TstCacheSnapshot : public QObject
{
    Q_OBJECT
private slots:
    void rollbackGivesBackRowsAndChanges();
    void firstImageOfARowIsKept();
    void nothingTakenNothingRestored();
};

// One of each: a row changed, one deleted, one deleted before (changed since), rows added.
void TstCacheSnapshot::rollbackGivesBackRowsAndChanges()
{
    // Row 3 is deleted and pending before the snapshot is taken, so that state is part of what
    // restore must give back.
    ColumnStore store = types({"Luz", "Água", "Gás", "Aluguel"});
    PendingChanges pending;
    store.setDeleted(3, true);
    pending.deleted(3, store.row(3));
    RollbackSnapshot snapshot;
    // take records the pending list and the store as they are now. Each later keepRow saves a
    // row's image before that row is changed, so every keepRow call comes before its edit.
    snapshot.take(pending, store);
    QVERIFY(snapshot.isTaken());

    snapshot.keepRow(store, 0);
    store.setValue(0, 1, QString("Energia"));
    pending.modified(0, {1, QString("Luz")});
    snapshot.keepRow(store, 1);
    store.setDeleted(1, true);
    pending.deleted(1, store.row(1));
    // Row 3 was already deleted when the snapshot was taken. Renaming it to Moradia afterwards
    // must be undone, and the row must stay deleted (checked below).
    snapshot.keepRow(store, 3);
    store.setValue(3, 1, QString("Moradia"));
    const int added = store.appendRow();
    // The appended row is kept before its values are set, so restore leaves it deleted rather than
    // showing Mercado.
    snapshot.keepRow(store, added);
    store.setRow(added, {5, QString("Mercado")});
    pending.inserted(added);
    // Clearing the pending list here means restore must bring back the single pending deletion of
    // row 3 from the snapshot, not from the list.
    pending.clear(); // as an apply does

    snapshot.restore(store, pending);

    // Worked through: Luz is back from Energia, and Água is no longer deleted. Row 3 is still
    // hidden but holds Aluguel again, and the added row is deleted.
    QCOMPARE(shown(store), (QStringList{"Luz", "Água", "Gás"}));
    QVERIFY(store.isDeleted(3));
    QCOMPARE(store.value(3, 1).toString(), QString("Aluguel"));
    QVERIFY(store.isDeleted(added));
    QCOMPARE(pending.size(), 1);
    QVERIFY(pending.find(3) && pending.find(3)->kind == ChangeKind::Deleted);
    // restore uses up the snapshot: isTaken is false afterwards.
    QVERIFY(!snapshot.isTaken());
}

// Only the first keepRow of a row counts. Two renames follow, but the kept image is Luz, not
// Energia, so restore shows Luz.
void TstCacheSnapshot::firstImageOfARowIsKept()
{
    ColumnStore store = types({"Luz"});
    PendingChanges pending;
    RollbackSnapshot snapshot;
    snapshot.take(pending, store);
    for (const char *name : {"Energia", "Energia elétrica"}) {
        snapshot.keepRow(store, 0);
        store.setValue(0, 1, QString(name));
    }
    snapshot.restore(store, pending);
    QCOMPARE(shown(store), QStringList{"Luz"});
}

// Without take, keepRow and restore change nothing: the rename to Energia and the pending
// modification both stay.
void TstCacheSnapshot::nothingTakenNothingRestored()
{
    ColumnStore store = types({"Luz"});
    PendingChanges pending;
    pending.modified(0, {1, QString("Luz")});
    RollbackSnapshot snapshot;
    snapshot.keepRow(store, 0);
    store.setValue(0, 1, QString("Energia"));
    snapshot.restore(store, pending);
    QCOMPARE(shown(store), QStringList{"Energia"});
    QCOMPARE(pending.size(), 1);
}

QTEST_GUILESS_MAIN(TstCacheSnapshot)
#include "tst_cachesnapshot.moc"
