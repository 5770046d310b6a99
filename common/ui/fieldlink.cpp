/*
 * Binds one field of a DataSource's cache to a control through a Client, which loads values,
 * reports the control's content and takes the read-only state. Changes in the cache reach the
 * control through reload. Edits by the user mark the link pending until flush writes the content
 * into the row, and userChanged and userWrite first put the row into edit mode when the source
 * allows it. The flags m_loading, m_writing and m_autoEditing keep the link from reacting to the
 * signals caused by its own loads, writes and edit calls.
 */
#include "ui/fieldlink.h"

#include "db/dberror.h"
#include "ui/datasource.h"
#include "ui/guard.h"

#include <QScopedValueRollback>
#include <QWidget>

namespace lx::ui {

FieldLink::FieldLink(DataSource *source, const QString &field, QWidget *control, Client *client)
    : QObject(control), m_source(source), m_control(control), m_client(client)
{
    TableCache *c = source->cache();
    // For a lookup field the key field's index is kept as well, so a change to the key reloads the
    // value shown.
    m_field = c->requireField(field);
    m_fieldName = c->fieldDef(m_field).name;
    if (c->fieldDef(m_field).isLookup())
        m_keyField = c->fieldIndex(c->fieldDef(m_field).keyField);

    source->attach(this);
    connect(source, &DataSource::recordChanged, this, &FieldLink::onRecordChanged);
    connect(source, &DataSource::rowRepainted, this, [this] {
        // A repaint is ignored while typed text is pending, so it does not wipe what the user
        // typed, and while the link's own write or edit call is under way.
        if (!m_pending && !m_writing && !m_autoEditing)
            reload();
    });
    connect(source, &DataSource::stateChanged, this, [this] { updateReadOnly(); });
}

FieldLink::~FieldLink()
{
    if (m_source)
        m_source->detach(this);
}

TableCache *FieldLink::cache() const
{
    return m_source ? m_source->cache() : nullptr;
}

const FieldDef &FieldLink::fieldDef() const
{
    return m_source->cache()->fieldDef(m_field);
}

QVariant FieldLink::value() const
{
    TableCache *c = cache();
    if (!c || !c->isOpen())
        return {};
    return c->value(m_field);
}

bool FieldLink::affectedBy(int field) const
{
    // A negative field stands for the whole row, which affects every link.
    return field < 0 || field == m_field || (m_keyField >= 0 && field == m_keyField);
}

void FieldLink::onRecordChanged(int field)
{
    if (!affectedBy(field) || m_writing || m_autoEditing)
        return;
    reload();
}

void FieldLink::reload()
{
    // Clearing pending first means a reload drops anything typed. m_loading makes userChanged and
    // contentChanged ignore the control's own change signals while the value is loaded.
    m_pending = false;
    {
        QScopedValueRollback<bool> loading(m_loading, true);
        m_client->loadValue(value());
    }
    updateReadOnly();
}

void FieldLink::updateReadOnly()
{
    TableCache *c = cache();
    const bool ro =
        !c || !c->isOpen() || fieldDef().isLookup() || (!c->isEditing() && !m_source->autoEdit());
    m_readOnly = ro;
    m_client->setDataReadOnly(ro);
}

bool FieldLink::userChanged()
{
    if (m_loading)
        return false;
    TableCache *c = cache();
    if (c && c->isEditing()) {
        m_pending = true;
        return true;
    }
    if (m_readOnly || !c) {
        reload();
        return false;
    }
    bool ok = false;
    {
        QScopedValueRollback<bool> autoEditing(m_autoEditing, true);
        // edit runs under guard with the control's window as parent, so a failure is shown there
        // and gives false; the reload below then puts back the value the row holds.
        ok = guard(m_control->window(), [c] { c->edit(); });
    }
    if (!ok || !c->isEditing()) {
        reload();
        return false;
    }
    m_pending = true;
    return true;
}

void FieldLink::contentChanged()
{
    if (m_loading)
        return;
    TableCache *c = cache();
    if (c && c->isEditing())
        m_pending = true;
}

bool FieldLink::userWrite(const QVariant &v)
{
    TableCache *c = cache();
    if (m_loading || !c)
        return false;
    if (m_readOnly) {
        reload();
        return false;
    }
    bool ok = false;
    {
        QScopedValueRollback<bool> autoEditing(m_autoEditing, true);
        QScopedValueRollback<bool> writing(m_writing, true);
        // Starting the edit and writing the value happen as one guarded step. The reload that
        // follows in every case shows what the cache now holds: the converted value, or the old
        // one after a failure.
        ok = guard(m_control->window(), [&] {
            if (!c->isEditing())
                c->edit();
            c->setValue(m_field, v);
        });
    }
    reload();
    return ok;
}

void FieldLink::flush()
{
    TableCache *c = cache();
    // A DbError from contentValue or setValue goes out to the caller. m_pending stays true in that
    // case, while m_writing is restored by its rollback.
    if (!m_pending || !c || !c->isEditing())
        return;
    const QVariant v = m_client->contentValue();
    {
        QScopedValueRollback<bool> writing(m_writing, true);
        c->setValue(m_field, v);
    }
    m_pending = false;
}

void FieldLink::flushQuietly()
{
    // A source already gone (the window is being taken down) has nothing to take.
    if (!m_pending || !cache())
        return;
    try {
        flush();
    } catch (const DbError &) {
        // After a swallowed error the text and the pending mark stay as they were.
        return; // raised again when the row is posted or settled
    }
    // After a successful flush, the reload shows the value as the cache stores it.
    reload();
}

} // namespace lx::ui
