/*
 * Holds the lines of a statement-import preview as a flat table model. setLines swaps in a whole
 * new list with a model reset. data renders each line by column and role, while setData, setType
 * and setAllChecked change the tick or the type in place and signal only the cells they touched.
 * The type column's name and the choices from typeChoices come from one of two type caches, picked
 * by whether the line is an expense. The model keeps references to both caches, so they must
 * outlive it.
 */
#include "finance/core/importmodel.h"

#include "db/fieldformat.h"
#include "db/tablecache.h"
#include "finance/core/movements.h"

#include <QCollator>

#include <algorithm>
#include <cmath>

namespace lx::finance {

ImportModel::ImportModel(TableCache &expenseTypes, TableCache &receiptTypes, QObject *parent)
    : QAbstractTableModel(parent), m_expenseTypes(expenseTypes), m_receiptTypes(receiptTypes)
{}

void ImportModel::setLines(const QList<PreviewLine> &lines)
{
    // The reset brackets the swap so attached views drop every index into the old list before it
    // is replaced.
    beginResetModel();
    m_lines = lines;
    endResetModel();
}

int ImportModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: any valid parent has no children.
    return parent.isValid() ? 0 : int(m_lines.size());
}

int ImportModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QString ImportModel::typeName(const PreviewLine &line) const
{
    // A line with no type yet shows empty text without touching either cache.
    if (line.type.isNull())
        return {};
    const MovementTable &t =
        line.isExpense() ? MovementTable::expenses() : MovementTable::receipts();
    const TableCache &types = line.isExpense() ? m_expenseTypes : m_receiptTypes;
    return types.lookup(t.typeKey, line.type, t.typeDescription).toString();
}

QVariant ImportModel::data(const QModelIndex &index, int role) const
{
    // An index past the last line yields no value for any role.
    if (!index.isValid() || index.row() >= m_lines.size())
        return {};
    const PreviewLine &p = m_lines[index.row()];
    if (role == ExpenseRole)
        return p.isExpense();
    if (role == Qt::ToolTipRole && index.column() == Valor)
        return p.isExpense() ? QStringLiteral("Gasto (débito)")
                             : QStringLiteral("Entrada (crédito)");
    if (role == Qt::CheckStateRole && index.column() == Importar)
        return p.checked ? Qt::Checked : Qt::Unchecked;
    if (role == Qt::TextAlignmentRole && index.column() == Valor)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    if (role == Qt::EditRole && index.column() == Tipo)
        return p.type;
    if (role == Qt::EditRole && index.column() == Valor)
        return p.line.amount;
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case Data:
        return p.line.date.toString(QStringLiteral("dd/MM/yyyy"));
    case Descricao:
        return p.line.description;
    case Valor:
        // The sign is dropped for display, so amounts of -12.5 and 12.5 show the same text; the
        // signed value stays under the edit role and the debit or credit under ExpenseRole and the
        // tooltip.
        return displayText(FieldType::Money, std::abs(p.line.amount));
    case Tipo:
        return typeName(p);
    case Situacao:
        return StatementImport::statusText(p.status);
    default:
        return {};
    }
}

bool ImportModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.row() >= m_lines.size())
        return false;
    PreviewLine &p = m_lines[index.row()];
    if (index.column() == Importar && role == Qt::CheckStateRole) {
        // Only Qt::Checked ticks the box; Qt::PartiallyChecked or any other value unticks it.
        p.checked = value.toInt() == Qt::Checked;
    } else if (index.column() == Tipo && role == Qt::EditRole) {
        // A null or invalid value clears the type; anything else is stored as an int, so the
        // string "7" becomes 7 and a non-numeric string becomes 0.
        p.type = value.isNull() || !value.isValid() ? QVariant() : QVariant(value.toInt());
    } else {
        // Other columns or roles are refused and no signal is sent.
        return false;
    }
    emit dataChanged(index, index);
    return true;
}

Qt::ItemFlags ImportModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.column() == Importar)
        f |= Qt::ItemIsUserCheckable;
    if (index.column() == Tipo)
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant ImportModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // The titles' order must match the Column enum, since section indexes this array directly.
    static const char *const titles[] = {"Importar", "Data", "Descrição",
                                         "Valor",    "Tipo", "Situação"};
    return section >= 0 && section < ColumnCount ? QString::fromUtf8(titles[section]) : QVariant();
}

QList<QPair<int, QString>> ImportModel::typeChoices(bool expense) const
{
    const MovementTable &t = expense ? MovementTable::expenses() : MovementTable::receipts();
    const TableCache &types = expense ? m_expenseTypes : m_receiptTypes;
    QList<QPair<int, QString>> out;
    // A closed cache offers no choices instead of reading its fields.
    if (!types.isOpen())
        return out;
    const int key = types.fieldIndex(t.typeKey);
    const int name = types.fieldIndex(t.typeDescription);
    for (int r = 0; r < types.recordCount(); ++r) {
        const QVariant code = types.value(r, key);
        // Type rows without a code are left out.
        if (!code.isNull())
            out << qMakePair(code.toInt(), types.value(r, name).toString());
    }
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // A stable sort keeps the cache's order for names the collator treats as equal, such as "Luz"
    // and "luz".
    std::stable_sort(out.begin(), out.end(), [&](const auto &a, const auto &b) {
        return collator.compare(a.second, b.second) < 0;
    });
    return out;
}

int ImportModel::setType(const QList<int> &rows, bool expense, const QVariant &type)
{
    int n = 0;
    for (int r : rows) {
        // Rows out of range or of the other kind are skipped. A row listed twice is set and
        // counted twice.
        if (r < 0 || r >= m_lines.size() || m_lines[r].isExpense() != expense)
            continue;
        m_lines[r].type = type;
        ++n;
        // One signal per row changed, limited to the type cell.
        emit dataChanged(index(r, Tipo), index(r, Tipo));
    }
    return n;
}

void ImportModel::setAllChecked(bool checked)
{
    // With no lines the signal's range would end at row -1, so it returns first.
    if (m_lines.isEmpty())
        return;
    for (PreviewLine &p : m_lines)
        p.checked = checked;
    // A single signal covers the check column of every row.
    emit dataChanged(index(0, Importar), index(int(m_lines.size()) - 1, Importar));
}

} // namespace lx::finance
