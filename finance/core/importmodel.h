#pragma once

#include "finance/core/statementimport.h"

#include <QAbstractTableModel>
#include <QList>
#include <QPair>

namespace lx {
class TableCache;
}

namespace lx::finance {

/// The import preview's grid: a box to import each line, its date, description, value (the
/// amount without sign, in the currency format; the signed amount under the edit role), type
/// and status. The box and the type can be changed; the type's column shows the type's name and
/// holds its code under the edit role.
class ImportModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { Importar, Data, Descricao, Valor, Tipo, Situacao, ColumnCount };
    /// True for a debit (an expense), false for a credit (a receipt), on every column.
    static constexpr int ExpenseRole = Qt::UserRole + 1;

    ImportModel(TableCache &expenseTypes, TableCache &receiptTypes, QObject *parent = nullptr);

    void setLines(const QList<PreviewLine> &lines);
    const QList<PreviewLine> &lines() const { return m_lines; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    /// The types a line of this kind can take, (code, name) in name order.
    QList<QPair<int, QString>> typeChoices(bool expense) const;
    /// Gives type to the rows of the given kind among rows; returns how many got it.
    int setType(const QList<int> &rows, bool expense, const QVariant &type);
    /// Ticks or unticks every row.
    void setAllChecked(bool checked);

private:
    QString typeName(const PreviewLine &line) const;

    TableCache &m_expenseTypes;
    TableCache &m_receiptTypes;
    QList<PreviewLine> m_lines;
};

} // namespace lx::finance
