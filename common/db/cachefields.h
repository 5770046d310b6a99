#pragma once

#include "db/schema.h"

#include <QString>

namespace lx {

class TableCache;

/// A field of a cache: a stored column of its table, or a lookup into another cache.
struct FieldDef
{
    QString name;
    FieldType type = FieldType::Text;
    int size = 0; ///< characters, text only; longer text is cut when set
    bool required = false;
    QString editMask;
    QString label; ///< what the windows call the field; messages name it so

    /// The label, or the field's name where it has none.
    QString displayName() const { return label.isEmpty() ? name : label; }

    // Lookup fields show lookupResultField of the row of lookupCache whose lookupKeyField
    // equals this cache's keyField.
    TableCache *lookupCache = nullptr;
    QString keyField;
    QString lookupKeyField;
    QString lookupResultField;

    bool isLookup() const { return lookupCache != nullptr; }
    static FieldDef fromColumn(const ColumnDef &c);
};

} // namespace lx
