/*
 * Turns a value given for a field into that field's client type, the form Column::set expects, or
 * throws a DbError naming the value and the field.
 */
#include "db/tablecache.h"

#include "db/cachevalues.h"
#include "db/dberror.h"
#include "db/fieldformat.h"

#include <QDate>
#include <QLocale>
#include <QTime>

namespace lx {

using detail::nullOf;

QVariant TableCache::convert(int field, const QVariant &v) const
{
    const FieldDef &f = m_fields[size_t(field)];
    if (v.isNull())
        return nullOf(f.type);
    // Only string input counts as typed text; blank text in a non-text field means null, so "  "
    // for an integer field gives null rather than an error.
    const bool isText = v.metaType().id() == QMetaType::QString;
    const QString text = isText ? v.toString() : QString();
    if (isText && f.type != FieldType::Text && text.trimmed().isEmpty())
        return nullOf(f.type);
    auto bad = [&] {
        return DbError(QStringLiteral("'%1' não é um valor válido para o campo '%2'.")
                           .arg(v.toString(), f.displayName()),
                       m_table + QLatin1Char('.') + f.name);
    };
    bool ok = true;
    switch (f.type) {
    case FieldType::Text: {
        const QString s = v.toString();
        // Empty text is stored as null, and longer text is cut to the field's size.
        if (s.isEmpty())
            return nullOf(f.type);
        return cache::cutToSize(s, f.size);
    }
    case FieldType::Integer: {
        // Text is trimmed first, so " 42 " gives 42; other types go through QVariant's own
        // conversion, which clears ok when it fails.
        const int i = isText ? text.trimmed().toInt(&ok) : v.toInt(&ok);
        if (!ok)
            throw bad();
        return i;
    }
    case FieldType::Money:
    case FieldType::Float: {
        double d = 0;
        if (isText) {
            ok = parseNumber(text, &d);
        } else {
            d = v.toDouble(&ok);
        }
        if (!ok)
            throw bad();
        return d;
    }
    case FieldType::Date: {
        QDate d;
        // A date comes from a QDate, a QDateTime's date part or parsed text; any other type leaves
        // d invalid and throws.
        if (v.metaType().id() == QMetaType::QDate)
            d = v.toDate();
        else if (v.metaType().id() == QMetaType::QDateTime)
            d = v.toDateTime().date();
        else if (isText)
            d = parseDate(text);
        if (!d.isValid())
            throw bad();
        return d;
    }
    case FieldType::Time: {
        QTime t;
        if (v.metaType().id() == QMetaType::QTime)
            t = v.toTime();
        else if (v.metaType().id() == QMetaType::QDateTime)
            t = v.toDateTime().time();
        else if (isText) {
            const QString s = text.trimmed();
            // "9:05" passes the first pattern; "9:05:30" fails it and passes the second.
            t = QTime::fromString(s, QStringLiteral("H:mm"));
            if (!t.isValid())
                t = QTime::fromString(s, QStringLiteral("H:mm:ss"));
        }
        if (!t.isValid())
            throw bad();
        return t;
    }
    }
    return v;
}

} // namespace lx
