/*
 * Holds the shared pieces of the record windows: a row check for the change and delete buttons,
 * the entry-box key map, a RowLock filter that freezes the cache's current row during an edit, and
 * RecordWindow's browse and edit states, close question and cleanup. RecordWindow keeps m_editing
 * as its own view of the state, while the cache keeps its own; step, closeEvent and done compare
 * the two to decide whether to browse again, ask, or cancel.
 */
#include "ui/recordwindow.h"

#include "db/rowactions.h"
#include "db/tablecache.h"
#include "ui/datasource.h"
#include "ui/dialogs.h"
#include "ui/guard.h"
#include "ui/keymap.h"
#include "ui/termination.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QWidget>

namespace lx::ui {

bool hasRowFor(const TableCache &cache, RowAction action, QWidget *parent)
{
    // A closed cache counts as having no row, the same as an empty one.
    if (cache.isOpen() && !cache.isEmpty())
        return true;
    Dialogs::message(parent, action == RowAction::Change
                                 ? QStringLiteral("Não há registro para alterar.")
                                 : QStringLiteral("Não há registro para excluir."));
    return false;
}

void mapEntryKeys(QWidget *box, const std::function<void()> &save,
                  const std::function<void()> &leave, bool dropDown)
{
    KeyMap &k = keys(box);
    if (dropDown)
        k.enterNext();
    else
        k.next().prev();
    k.on(Qt::Key_F5, save).on(Qt::Key_Escape, leave);
}

RowLock::RowLock(TableCache *cache, QObject *parent) : QObject(parent), m_cache(cache) {}

void RowLock::watch(QWidget *control)
{
    control->installEventFilter(this);
}

bool RowLock::eventFilter(QObject *watched, QEvent *event)
{
    // The filter does nothing while no row is being edited, or once the cache is gone (the
    // QPointer then reads null).
    if (!m_cache || !m_cache->isEditing())
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::ContextMenu:
        // Returning true swallows the event, so the click never reaches the grid or navigator
        // button under it.
        return true;
    case QEvent::KeyPress: {
        // Moving the focus away and closing stay possible.
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Every other key press is swallowed; key releases fall to the default branch and pass.
        return key != Qt::Key_Tab && key != Qt::Key_Backtab && key != Qt::Key_Escape;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}

RecordWindow::RecordWindow(DataSource *source, QWidget *parent)
    : FormDialog(parent), m_source(source), m_lock(new RowLock(source->cache(), this))
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
}

TableCache &RecordWindow::cache() const
{
    return *m_source->cache();
}

void RecordWindow::setStateControls(const QList<QWidget *> &browsing,
                                    const QList<QWidget *> &editing)
{
    m_browsing = browsing;
    m_editingControls = editing;
}

void RecordWindow::enterState(bool editing)
{
    m_editing = editing;
    for (QWidget *w : m_browsing)
        w->setEnabled(!editing);
    for (QWidget *w : m_editingControls)
        w->setEnabled(editing);
}

void RecordWindow::step(const std::function<void()> &action)
{
    try {
        action();
    } catch (const DbError &) {
        // Only a failure that ended the cache's edit sends the window back to browsing; a failure
        // that leaves the row in edit keeps the user's typing. browse() runs before the rethrow,
        // so the window's state matches the cache when the error is shown.
        if (m_editing && !cache().isEditing())
            browse();
        throw;
    }
}

void RecordWindow::cancelEditing()
{
    cancelRow(cache());
}

void RecordWindow::lockRow(const QList<QWidget *> &controls)
{
    for (QWidget *w : controls)
        m_lock->watch(w);
}

void RecordWindow::setSaveAction(const std::function<void()> &save)
{
    m_save = save;
}

bool RecordWindow::hasPendingEdit() const
{
    return m_editing && cache().isEditing();
}

void RecordWindow::leave()
{
    // close() delivers the close event at once, so closeEvent sees m_leaving and skips the
    // question; the flag is cleared again for later closes.
    m_leaving = true;
    close();
    m_leaving = false;
}

void RecordWindow::closeEvent(QCloseEvent *event)
{
    // A second close while the question is open waits for its answer.
    if (m_asking) {
        event->ignore();
        return;
    }
    // Once a termination signal has come, the window closes without asking.
    if (!m_leaving && !terminationRequested() && hasPendingEdit()) {
        m_asking = true;
        const QMessageBox::StandardButton answer =
            Dialogs::ask(this, QStringLiteral("Salvar as alterações?"));
        m_asking = false;
        // Cancelar keeps the window and the edit; Não falls through to the normal close.
        if (answer == QMessageBox::Cancel) {
            event->ignore();
            return;
        }
        // A save that fails or refuses says why and leaves the row being edited: no close.
        if (answer == QMessageBox::Yes && (!m_save || !guard(this, m_save) || hasPendingEdit())) {
            event->ignore();
            return;
        }
    }
    FormDialog::closeEvent(event);
}

void RecordWindow::done(int result)
{
    // A row still being edited is cancelled, not left half-done in the shared cache.
    if (cache().isEditing() || hasPendingEdit())
        guard(this, [this] { cancelEditing(); });
    // Cleared after the cancel, so hasPendingEdit reads false from here on. The cancel runs under
    // guard, and the dialog still finishes.
    m_editing = false;
    FormDialog::done(result);
}

} // namespace lx::ui
