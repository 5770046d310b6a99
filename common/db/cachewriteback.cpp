/*
 * Builds a table's INSERT, UPDATE and DELETE statements once from its schema, and sends one
 * pending change at a time through a Sender, which prepares each statement on first use. Values
 * bind by position in schema column order: new values for inserts, new then read values for
 * updates, and read values for deletes. A statement the server rejects comes back as its
 * QSqlError; one that runs but touches other than one row throws a RowConflict wrapped by refused.
 */
#include "db/cachewriteback.h"

#include "db/cachecolumns.h"
#include "db/cachepending.h"

#include <QStringList>

namespace lx::cache {

// m_keyName reads columns[m_key], which works because m_key is declared, and so initialised,
// before it.
WriteBack::WriteBack(const TableDef &table)
    : m_table(table.name), m_key(table.keyColumn()), m_keyName(table.columns[m_key].name)
{
    QStringList cols, marks, sets, where;
    for (int c = 0; c < table.columns.size(); ++c) {
        const QString &n = table.columns[c].name;
        cols << n;
        marks << QStringLiteral("?");
        sets << n + QStringLiteral(" = ?");
        // The key is required, so never null; the other columns may be null on either side.
        where << n + (c == m_key ? QStringLiteral(" = ?") : QStringLiteral(" IS NOT DISTINCT FROM ?"));
    }
    // For columns A (key) and B of table T, this gives "UPDATE T SET A = ?,B = ? WHERE A = ? AND B
    // IS NOT DISTINCT FROM ?" and "DELETE FROM T WHERE A = ? AND B IS NOT DISTINCT FROM ?".
    const QString whereSql = where.join(QStringLiteral(" AND "));
    m_insertSql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(m_table, cols.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
    m_updateSql = QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                      .arg(m_table, sets.join(QLatin1Char(',')), whereSql);
    m_deleteSql = QStringLiteral("DELETE FROM %1 WHERE %2").arg(m_table, whereSql);
}

QString WriteBack::describe(const PendingChange &change, const ColumnStore &rows) const
{
    // Indexed by the ChangeKind value, so the order must follow the enum: Inserted, Modified,
    // Deleted.
    static const char *const kinds[] = {"inclusão", "alteração", "exclusão"};
    // A new row has no old values, so its key comes from the store; other changes name the key as
    // read, which is the one the server holds.
    const QVariant key = change.kind == ChangeKind::Inserted ? rows.value(change.row, m_key)
                                                             : change.old[size_t(m_key)];
    return QStringLiteral("%1 do registro %2 = %3 em %4")
        .arg(QString::fromUtf8(kinds[int(change.kind)]), m_keyName, key.toString(), m_table);
}

DbError WriteBack::refused(const PendingChange &change, const ColumnStore &rows,
                           const DbError &reason) const
{
    // The reason's kind is kept, so callers can still tell a row conflict from other refusals.
    return DbError(QStringLiteral("O servidor recusou a gravação. %1\nNenhuma alteração foi "
                                  "gravada.")
                       .arg(reason.message()),
                   QStringLiteral("%1: %2").arg(describe(change, rows), reason.details()),
                   reason.kind());
}

bool WriteBack::keyTaken(const QSqlError &error) const
{
    // Both the code and the key column's name must match, so a duplicate in another unique index
    // is not taken for a key clash.
    return error.nativeErrorCode() == QLatin1String("-803") &&
           error.databaseText().contains(QStringLiteral("(\"%1\" = ").arg(m_keyName));
}

WriteBack::Sender::Sender(const WriteBack &writeBack, const QSqlDatabase &db,
                          const QString &databasePath)
    : m_writeBack(writeBack), m_databasePath(databasePath), m_insert(db), m_update(db),
      m_delete(db)
{
}

WriteBack::Sender::~Sender()
{
    // Each query is finished whether or not this apply used it.
    m_insert.finish();
    m_update.finish();
    m_delete.finish();
}

QSqlQuery &WriteBack::Sender::prepared(QSqlQuery &query, bool &ready, const QString &sql)
{
    // After the first successful prepare, later calls reuse the statement. A failed prepare throws
    // and leaves ready false.
    if (!ready && !query.prepare(sql))
        throw sqlError(query.lastError(), m_databasePath);
    ready = true;
    return query;
}

QSqlError WriteBack::Sender::send(const PendingChange &change, const ColumnStore &rows)
{
    QSqlQuery *q = nullptr;
    switch (change.kind) {
    case ChangeKind::Inserted:
        q = &prepared(m_insert, m_insertReady, m_writeBack.insertSql());
        for (const QVariant &v : rows.row(change.row))
            q->addBindValue(v);
        break;
    case ChangeKind::Modified:
        q = &prepared(m_update, m_updateReady, m_writeBack.updateSql());
        // The update binds every new value, then every read value, which matches its SET
        // placeholders followed by its WHERE placeholders.
        for (const QVariant &v : rows.row(change.row))
            q->addBindValue(v);
        for (const QVariant &v : change.old)
            q->addBindValue(v);
        break;
    case ChangeKind::Deleted:
        q = &prepared(m_delete, m_deleteReady, m_writeBack.deleteSql());
        for (const QVariant &v : change.old)
            q->addBindValue(v);
        break;
    }
    // A failed exec is returned rather than thrown, so the caller can decide, for example through
    // keyTaken, whether to send it again.
    if (!q->exec())
        return q->lastError();
    // Zero rows means no row still holds the values read; more than one is refused the same way.
    if (q->numRowsAffected() != 1)
        throw m_writeBack.refused(change, rows,
                                  DbError(QStringLiteral("O registro foi alterado ou excluído por "
                                                         "outro programa desde a última leitura."),
                                          QStringLiteral("nenhuma linha com os valores lidos"),
                                          DbError::RowConflict));
    return {};
}

} // namespace lx::cache
