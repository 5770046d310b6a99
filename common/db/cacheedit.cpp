/*
 * Runs TableCache's editing cycle: insert() and edit() fill the buffer m_buf, setValue() converts
 * values into it, and post() runs the record updaters, checks required fields, records the change
 * in m_pending with the row's old values and then writes the buffer into the store, while cancel()
 * drops it. A new row is appended at the end of the store but shown at the current view position.
 * m_chosenCodes marks new rows whose key code the cache picked, and a code typed by the user
 * removes that mark.
 */
#include "db/tablecache.h"

#include "db/cachevalues.h"
#include "db/connection.h"
#include "db/dberror.h"

#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

namespace lx {

using detail::nullOf;

void TableCache::setValue(int field, const QVariant &v)
{
    requireEditing();
    // A field with no stored column (negative) cannot be set.
    const int c = columnOf(field);
    if (c < 0)
        throw DbError(QStringLiteral("O campo '%1' é somente leitura.")
                          .arg(m_fields[size_t(field)].displayName()),
                      m_table + QLatin1Char('.') + m_fields[size_t(field)].name);
    const QVariant converted = convert(field, v);
    // A code typed over the one the cache chose is the user's: it is never replaced.
    if (field == m_key && converted != m_buf[size_t(c)])
        m_chosenCodes.remove(m_editPhys);
    m_buf[size_t(c)] = converted;
    m_modified = true;
    emit fieldChanged(field);
    emit rowChanged(m_cur);
}

void TableCache::insert()
{
    requireOpen();
    settle();
    noteChange();
    // With no current row the new row goes to the top; with current row 3 it is shown at 3 and the
    // old row 3 moves to 4.
    const int pos = m_cur < 0 ? 0 : m_cur;
    // Appended physically last, which lets cancel() give it up with dropLastRow().
    const int p = m_store.appendRow();
    emit rowsAboutToBeInserted(pos, pos);
    m_view.insert(m_view.begin() + pos, p);
    m_buf.clear();
    for (int c = 0; c < m_store.columnCount(); ++c)
        m_buf.push_back(nullOf(m_store.column(c).type));
    m_editPhys = p;
    m_modified = false;
    m_state = Insert;
    m_cur = pos;
    m_bof = m_eof = false;
    emit rowsInserted(pos, pos);
    emit stateChanged(m_state);
    emit currentRowChanged(m_cur);
}

void TableCache::edit()
{
    requireOpen();
    if (isEditing())
        return;
    // Editing an empty view becomes an insert.
    if (m_view.empty()) {
        insert();
        return;
    }
    m_editPhys = phys(m_cur);
    // Edits go to a copy; the store keeps the old values until post().
    m_buf = m_store.row(m_editPhys);
    m_modified = false;
    m_state = Edit;
    emit stateChanged(m_state);
}

void TableCache::post()
{
    requireOpen();
    if (!isEditing())
        throw DbError(QStringLiteral("Não há registro em edição."), m_table);
    // Updaters run before the check, so values they bring in count as given.
    updateRecord();
    for (int c = 0; c < m_store.columnCount(); ++c) {
        const FieldDef &f = m_fields[size_t(c)];
        if (f.required && m_buf[size_t(c)].isNull())
            throw DbError(QStringLiteral("O campo '%1' precisa ter um valor.").arg(f.displayName()),
                          m_table + QLatin1Char('.') + f.name);
    }
    const int p = m_editPhys;
    // Noted before pending and store change, so a rollback restores the row as it was before this
    // post.
    noteChange(p);
    if (m_state == Insert)
        m_pending.inserted(p);
    else if (!m_pending.contains(p))
        m_pending.modified(p, m_store.row(p));
    m_store.setRow(p, m_buf);
    m_state = Browse;
    m_modified = false;
    m_editPhys = -1;
    emit stateChanged(m_state);
    emit rowChanged(m_cur);
    // A saved row that no longer passes the active filter leaves the view, though it stays in the
    // store.
    if (m_filterExpr && m_filtered && !rowMatches(p))
        removeFromView(m_cur);
}

void TableCache::cancel()
{
    if (!isEditing())
        return;
    const bool wasInsert = m_state == Insert;
    m_state = Browse;
    m_modified = false;
    m_editPhys = -1;
    if (wasInsert) {
        const int row = m_cur;
        emit rowsAboutToBeRemoved(row, row);
        m_view.erase(m_view.begin() + row);
        m_store.dropLastRow();
        // After dropLastRow the row count equals the dropped row's number, so this clears that
        // row's chosen mark.
        m_chosenCodes.remove(m_store.rowCount());
        emit rowsRemoved(row, row);
        m_cur = -1;
        emit stateChanged(m_state);
        moveTo(row); // announces the row now current, unless none is left
        if (m_cur == -1)
            emit currentRowChanged(m_cur);
    } else {
        emit stateChanged(m_state);
        emit rowChanged(m_cur);
        emit currentRowChanged(m_cur);
    }
}

void TableCache::remove()
{
    requireOpen();
    if (m_state == Insert) {
        cancel();
        return;
    }
    // Cancelled first, so the deletion records the stored values rather than typed ones.
    if (m_state == Edit)
        cancel();
    if (m_view.empty())
        throw DbError(QStringLiteral("Não há registro para excluir."), m_table);
    const int p = phys(m_cur);
    noteChange(p);
    m_pending.deleted(p, m_store.row(p));
    m_store.setDeleted(p, true);
    removeFromView(m_cur);
}

void TableCache::removeFromView(int row)
{
    emit rowsAboutToBeRemoved(row, row);
    m_view.erase(m_view.begin() + row);
    emit rowsRemoved(row, row);
    m_cur = -1;
    moveTo(row); // announces the row now current, unless none is left
    if (m_cur == -1)
        emit currentRowChanged(m_cur);
}

void TableCache::settle()
{
    if (!isEditing())
        return;
    updateRecord();
    // A modified row is posted, which may throw; an untouched new row is cancelled and so removed.
    if (m_modified)
        post();
    else
        cancel();
}

void TableCache::addRecordUpdater(QObject *owner, std::function<void()> updater)
{
    m_updaters.emplace_back(owner, std::move(updater));
}

void TableCache::updateRecord()
{
    // Plain calls rather than a signal: an updater's error must reach the caller of post().
    const auto updaters = m_updaters;
    // Iterates a copy, so an updater that adds another does not disturb the loop; updaters whose
    // owner is gone are skipped here and pruned below.
    for (const auto &u : updaters)
        if (u.first)
            u.second();
    m_updaters.erase(std::remove_if(m_updaters.begin(), m_updaters.end(),
                                    [](const auto &u) { return u.first.isNull(); }),
                     m_updaters.end());
}

int TableCache::nextCode(const QString &codeField)
{
    open();
    settle();
    const int c = columnOf(requireField(codeField));
    if (c < 0 || m_store.column(c).type != FieldType::Integer)
        throw DbError(QStringLiteral("%1: %2 não é um campo de código.").arg(m_table, codeField));
    const std::optional<qint32> highest = m_store.highest(c, false);
    // Deleted rows are ignored; with codes 3 and 7 the next is 8, and with none, or all below 1,
    // it is 1.
    return highest && *highest >= 1 ? *highest + 1 : 1;
}

int TableCache::insertWithNextCode(const QString &codeField)
{
    return insertWithChosenCode(codeField, nextCode(codeField));
}

int TableCache::insertWithChosenCode(const QString &codeField, int code)
{
    insert();
    setValue(codeField, code);
    // Only a code in the key field is marked as chosen.
    if (requireField(codeField) == m_key)
        m_chosenCodes.insert(m_editPhys);
    return code;
}

bool TableCache::isCodeChosen() const
{
    if (!isEditing() || !m_chosenCodes.contains(m_editPhys))
        return false;
    if (m_state == Insert)
        return true;
    // A new row whose save failed, being edited again before it reached the server.
    return m_pending.isInserted(m_editPhys);
}

int TableCache::insertWithServerCode(const QString &sql, const QString &codeField)
{
    open();
    m_conn->ensureOpen();
    QSqlQuery q(m_conn->database());
    q.setForwardOnly(true);
    if (!q.exec(sql))
        throw sqlError(q.lastError());
    // The first column of the first row plus one; no row or a null gives 1, and 41 gives 42.
    const int code = (q.next() && !q.value(0).isNull() ? q.value(0).toInt() : 0) + 1;
    q.finish();
    return insertWithChosenCode(codeField, code);
}

} // namespace lx
