#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace lx {
class Connection;
class TableCache;
} // namespace lx

namespace lx::finance {

/// A column of another table that holds the code of a register's row.
struct CodeUse
{
    QString table;
    QString column;
};

/// The rows that name an expense type: expenses, bills' instalments and bills.
const QList<CodeUse> &expenseTypeUses();
/// The rows that name a receipt type: receipts.
const QList<CodeUse> &receiptTypeUses();
/// How many rows of those columns hold code, as every program has committed them now.
int countUses(Connection &connection, const QList<CodeUse> &uses, int code);

/// The steps of a register window over one cache: new row with the next code, change, save
/// (apply and read the table again), cancel and delete. Each throws DbError.
class RegisterSteps
{
public:
    /// required: the fields a saved row must fill; uses: the rows that name a row's code,
    /// which keep it from being deleted.
    RegisterSteps(TableCache &cache, const QString &codeField, const QStringList &required = {},
                  const QList<CodeUse> &uses = {});

    TableCache &cache() const { return m_cache; }
    QString codeField() const { return m_codeField; }

    /// Opens the cache and inserts a row whose code is the highest code plus one.
    int insertNew();
    /// Puts the current row into edit mode; on an empty cache this starts a row with no code,
    /// so the window asks hasRowFor() first.
    void edit();
    /// The first required field the row being edited leaves empty (after the bound controls
    /// wrote what was typed); empty when there is none. The window refuses the save then.
    QString emptyField() const;
    /// Posts, applies and reads the table again; the saved row is current again. When the
    /// server refuses, the row is in edit mode again holding what was typed.
    void save();
    void cancel();
    /// Deletes the current row at once and applies; the cache is not read again. A row that
    /// other rows name is not deleted: the refusal says how many name it ("Este tipo está em
    /// uso por 12 lançamentos e não pode ser excluído."). Empty when the row was deleted.
    QString remove();

private:
    TableCache &m_cache;
    QString m_codeField;
    QStringList m_required;
    QList<CodeUse> m_uses;
};

} // namespace lx::finance
