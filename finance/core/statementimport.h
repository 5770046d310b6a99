#pragma once

#include "finance/core/csvstatement.h"
#include "finance/core/statement.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <memory>

namespace lx {
class Connection;
class TableCache;
} // namespace lx

namespace lx::finance {

/// How a statement line stands against what the database holds.
enum class LineStatus {
    New,      ///< never imported, and no movement of its kind has its date and value
    Imported, ///< imported before, and the movement it became is still there
    Similar,  ///< never imported, but a movement of its kind has its date and value
};

/// One line of the import preview: the statement line, what it stands as, the type it gets
/// (the expense type of a debit, the receipt type of a credit; null for none) and whether it
/// is to be imported.
struct PreviewLine
{
    StatementLine line;
    LineStatus status = LineStatus::New;
    QVariant type;
    bool checked = false;

    bool isExpense() const { return line.isExpense(); }
};

/// What an import stored.
struct ImportCounts
{
    int expenses = 0;
    int receipts = 0;
};

/// Statement import over the finance program's caches of expenses, receipts, their types and
/// the monthly summaries: the preview of a statement against what was imported and typed
/// before, and the import of the lines chosen, all in one transaction. The imported lines are
/// kept in TEXTRATO, the CSV layouts in TMODELOEXTRATO; both are created on first use in a
/// database made before them. Database failures throw DbError.
class StatementImport
{
public:
    StatementImport(Connection &connection, TableCache &expenses, TableCache &receipts,
                    TableCache &expenseTypes, TableCache &receiptTypes, TableCache &summaries);
    ~StatementImport();
    StatementImport(const StatementImport &) = delete;
    StatementImport &operator=(const StatementImport &) = delete;

    TableCache &expenseTypes() const { return m_expenseTypes; }
    TableCache &receiptTypes() const { return m_receiptTypes; }

    /// Creates the import tables where the database lacks them; every step below calls it.
    void ensureTables();

    /// The statement's lines in its order, each with its status: imported when an earlier
    /// import of the same account, identifier, date and value still has its movement (each
    /// earlier import answers for one line, so a repeated identifier does not hide a second
    /// line), similar when an expense (for a debit) or receipt (for a credit) of the same date
    /// and value is there that no other line of the statement answers for. The type proposed is
    /// the one chosen the last time a line of the same description became a movement of the
    /// same kind, while that type exists. New lines with a value are ticked.
    QList<PreviewLine> preview(const Statement &statement);

    /// Stores the ticked lines: expenses and receipts with the next codes (moved on when
    /// another program takes one meanwhile), the descriptions cut to the columns, the imported
    /// lines noted, and the summary of every month touched recomputed once; all in one
    /// transaction. Returns the message to show when nothing is ticked or a ticked line has no
    /// type (nothing is stored); counts says what was stored. When the database refuses any of
    /// it nothing is stored, the caches are as before, and DbError is thrown.
    QString import(const QList<PreviewLine> &lines, ImportCounts *counts);

    /// The column mapping chosen earlier for files of this layout; unusable (a problem())
    /// when there is none.
    CsvMapping rememberedMapping(const CsvTable &table);
    /// Remembers mapping for files of this layout, replacing an earlier one.
    void rememberMapping(const CsvTable &table, const CsvMapping &mapping);

    /// "Novo", "Já importado", "Parecido".
    static QString statusText(LineStatus status);
    /// "12 gastos e 3 entradas importados."
    static QString doneText(const ImportCounts &counts);
    /// How many lines of each kind: "3 novos, 1 já importado, 1 parecido".
    static QString countsText(const QList<PreviewLine> &lines);

private:
    /// Inserts and applies the chosen lines' movements with the next codes; returns the code
    /// each line's movement was stored under (moved on when another program took one).
    QHash<int, int> storeMovements(const QList<PreviewLine> &lines, const QList<int> &chosen,
                                   ImportCounts *done);
    /// Notes the chosen lines in TEXTRATO with the codes of their movements.
    void noteLines(const QList<PreviewLine> &lines, const QList<int> &chosen,
                   const QHash<int, int> &codeOfLine);

    Connection &m_conn;
    TableCache &m_expenses;
    TableCache &m_receipts;
    TableCache &m_expenseTypes;
    TableCache &m_receiptTypes;
    TableCache &m_summaries;
    std::unique_ptr<TableCache> m_imported; ///< only the rows an import adds
    std::unique_ptr<TableCache> m_layouts;
    bool m_tablesReady = false;
};

} // namespace lx::finance
