/*
 * Turns a read statement into expenses and receipts. preview classifies each line against earlier
 * imports and existing movements and proposes a type; import stores the checked lines in one
 * transaction. Import writes the movements through the expense and receipt caches, then one
 * TEXTRATO row per line naming the movement it became, then recalculates the cash summary of every
 * month touched. TEXTRATO rows hold earlier imports and the types chosen for them; TMODELOEXTRATO
 * holds CSV column mappings keyed by a table signature. ensureTables creates both tables once per
 * object before either is used.
 */
#include "finance/core/statementimport.h"

#include "db/connection.h"
#include "db/dberror.h"
#include "db/latestread.h"
#include "db/queryresult.h"
#include "db/rowactions.h"
#include "db/schema.h"
#include "db/tablecache.h"
#include "db/transaction.h"
#include "finance/core/caixa.h"
#include "finance/core/movements.h"

#include <QHash>
#include <QMap>
#include <QPair>

#include <cmath>
#include <functional>

namespace lx::finance {

namespace {

const QString kImported = QStringLiteral("TEXTRATO");
const QString kLayouts = QStringLiteral("TMODELOEXTRATO");
const QString kExpenseTable = QStringLiteral("TGASTO");
const QString kReceiptTable = QStringLiteral("TRECEBIMENTO");

qint64 cents(double amount)
{
    // Rounding to whole cents makes keys compare as money: 9.9999999 and 10.00 both give 1000.
    return std::llround(amount * 100);
}

/// What makes two lines the same line: account, identifier, date and value, as stored.
QString lineKey(const QString &account, const QString &fitid, const QDate &date, double amount)
{
    // Account and identifier are cut to 60 and 255 characters before comparing, and the 0x1F
    // separator keeps one part's text from running into the next.
    return QStringLiteral("%1\x1f%2\x1f%3\x1f%4")
        .arg(account.left(60), fitid.left(255), date.toString(Qt::ISODate))
        .arg(cents(amount));
}

/// A movement of one kind on one day with one value.
QString movementKey(bool expense, const QDate &date, double amount)
{
    // The amount is taken without its sign because storeMovements writes movements with std::abs
    // while lines carry the sign; 'G' or 'R' keeps an expense and a receipt of the same value
    // apart.
    return QStringLiteral("%1\x1f%2\x1f%3")
        .arg(expense ? 'G' : 'R')
        .arg(date.toString(Qt::ISODate))
        .arg(cents(std::abs(amount)));
}

/// The description as type proposals compare it.
QString proposalKey(bool expense, const QString &description)
{
    // Trimming, collapsing spaces and capitals make "  Padaria  x" and "PADARIA X" share one
    // proposal.
    return (expense ? kExpenseTable : kReceiptTable) + QLatin1Char('\x1f') +
           description.left(255).simplified().toUpper();
}

/// Follows a cache's reassigned codes while it lives.
class FollowCodes
{
public:
    // While this object lives, each codeReassigned(from, to) of the cache calls follow. The
    // destructor disconnects, so a lambda that refers to storeMovements' locals is not called
    // after they are gone.
    FollowCodes(TableCache *cache, std::function<void(int, int)> follow)
        : m_connection(QObject::connect(cache, &TableCache::codeReassigned, std::move(follow)))
    {}
    ~FollowCodes() { QObject::disconnect(m_connection); }
    FollowCodes(const FollowCodes &) = delete;
    FollowCodes &operator=(const FollowCodes &) = delete;

private:
    QMetaObject::Connection m_connection;
};

QString plural(int n, const char *one, const char *many)
{
    return QStringLiteral("%1 %2").arg(n).arg(QString::fromUtf8(n == 1 ? one : many));
}

} // namespace

StatementImport::StatementImport(Connection &connection, TableCache &expenses, TableCache &receipts,
                                 TableCache &expenseTypes, TableCache &receiptTypes,
                                 TableCache &summaries)
    : m_conn(connection), m_expenses(expenses), m_receipts(receipts), m_expenseTypes(expenseTypes),
      m_receiptTypes(receiptTypes), m_summaries(summaries),
      m_imported(std::make_unique<TableCache>(&connection, kImported)),
      m_layouts(std::make_unique<TableCache>(&connection, kLayouts))
{
    // Earlier imports are read by queries; the cache only carries the rows an import adds.
    m_imported->setCondition(QStringLiteral("1 = 0"));
}

StatementImport::~StatementImport() = default;

void StatementImport::ensureTables()
{
    // The flag makes later calls skip the schema work for the life of this object.
    if (m_tablesReady)
        return;
    schema::ensureTable(m_conn, kImported);
    schema::ensureTable(m_conn, kLayouts);
    m_tablesReady = true;
}

namespace {

/// How many earlier imports of each line (lineKey) of the period still have their movement: a
/// deleted expense leaves its line importable again, and a code used again by a new movement
/// has another date.
QHash<QString, int> earlierImports(Connection &conn, const QDate &from, const QDate &to)
{
    QueryResult imports(
        &conn,
        QStringLiteral("SELECT X.EXTCONTA, X.EXTFITID, X.EXTDATA, X.EXTVALOR FROM TEXTRATO X "
                       "WHERE X.EXTDATA BETWEEN ? AND ? AND ("
                       "(X.EXTTABELA = 'TGASTO' AND EXISTS (SELECT 1 FROM TGASTO G "
                       "WHERE G.GASCODIGO = X.EXTMOVIMENTO AND G.GASDATA = X.EXTDATA)) OR "
                       "(X.EXTTABELA = 'TRECEBIMENTO' AND EXISTS (SELECT 1 FROM TRECEBIMENTO R "
                       "WHERE R.RECCODIGO = X.EXTMOVIMENTO AND R.RECDATA = X.EXTDATA)))"));
    imports.open({from, to});
    QHash<QString, int> earlier;
    // Equal lines are counted, not just marked, so with one identical pair imported once, one line
    // of the pair shows as imported and the other stays new.
    for (int r = 0; r < imports.rowCount(); ++r)
        ++earlier[lineKey(imports.value(r, 0).toString(), imports.value(r, 1).toString(),
                          imports.value(r, 2).toDate(), imports.value(r, 3).toDouble())];
    return earlier;
}

/// How many expenses and receipts of the period have each kind, day and value (movementKey).
QHash<QString, int> movementsOf(Connection &conn, const QDate &from, const QDate &to)
{
    QHash<QString, int> movements;
    const struct
    {
        bool expense;
        const char *sql;
    } kinds[] = {
        {true, "SELECT GASDATA, GASVALOR FROM TGASTO WHERE GASDATA BETWEEN ? AND ?"},
        {false, "SELECT RECDATA, RECVALOR FROM TRECEBIMENTO WHERE RECDATA BETWEEN ? AND ?"},
    };
    for (const auto &k : kinds) {
        QueryResult rows(&conn, QString::fromLatin1(k.sql));
        rows.open({from, to});
        for (int r = 0; r < rows.rowCount(); ++r)
            ++movements[movementKey(k.expense, rows.value(r, 0).toDate(),
                                    rows.value(r, 1).toDouble())];
    }
    return movements;
}

/// The type chosen the last time for each kind and description (proposalKey).
QHash<QString, int> lastTypes(Connection &conn)
{
    QueryResult chosen(&conn, QStringLiteral("SELECT EXTDESCRICAO, EXTTABELA, EXTTIPO FROM "
                                             "TEXTRATO WHERE EXTTIPO IS NOT NULL ORDER BY "
                                             "EXTCODIGO"));
    chosen.open();
    QHash<QString, int> last;
    // Rows come in EXTCODIGO order and insert overwrites, so the latest import of a description
    // decides its proposal.
    for (int r = 0; r < chosen.rowCount(); ++r)
        last.insert(proposalKey(chosen.value(r, 1).toString() == kExpenseTable,
                                chosen.value(r, 0).toString()),
                    chosen.value(r, 2).toInt());
    return last;
}

/// Takes one from the count of key; false when none is left.
bool takeOne(QHash<QString, int> &counts, const QString &key)
{
    const auto it = counts.find(key);
    if (it == counts.end() || it.value() <= 0)
        return false;
    --it.value();
    return true;
}

} // namespace

QList<PreviewLine> StatementImport::preview(const Statement &statement)
{
    ensureTables();
    m_expenseTypes.open();
    m_receiptTypes.open();
    QList<PreviewLine> out;
    if (statement.lines.isEmpty())
        return out;
    // The queries cover the lines' own first and last days, not the statement's start and end.
    QDate from = statement.lines.first().date, to = from;
    for (const StatementLine &l : statement.lines) {
        from = std::min(from, l.date);
        to = std::max(to, l.date);
    }
    QHash<QString, int> earlier = earlierImports(m_conn, from, to);
    QHash<QString, int> movements = movementsOf(m_conn, from, to);
    const QHash<QString, int> proposals = lastTypes(m_conn);

    // A movement that an imported line became answers for that line, not for another one.
    for (const StatementLine &l : statement.lines) {
        PreviewLine p;
        p.line = l;
        // A first pass takes imported lines and their movements out of the counts before any line
        // is judged similar. In a single pass, a new line earlier in the file could claim the
        // movement of an imported line further down.
        if (takeOne(earlier, lineKey(l.account, l.fitid, l.date, l.amount))) {
            p.status = LineStatus::Imported;
            takeOne(movements, movementKey(l.isExpense(), l.date, l.amount));
        }
        out << p;
    }
    for (PreviewLine &p : out) {
        const StatementLine &l = p.line;
        // Each movement left uncounted makes at most one line Similar, in file order.
        if (p.status != LineStatus::Imported &&
            takeOne(movements, movementKey(l.isExpense(), l.date, l.amount)))
            p.status = LineStatus::Similar;
        const auto type = proposals.constFind(proposalKey(l.isExpense(), l.description));
        if (type != proposals.constEnd()) {
            TableCache &types = l.isExpense() ? m_expenseTypes : m_receiptTypes;
            const MovementTable &t =
                l.isExpense() ? MovementTable::expenses() : MovementTable::receipts();
            // A proposed type is offered only while the type cache still finds it; a deleted type
            // leaves the line with none.
            if (!types.lookup(t.typeKey, type.value(), t.typeDescription).isNull())
                p.type = type.value();
        }
        // Only new lines with a non-zero cent value start checked; similar and imported lines wait
        // for the user.
        p.checked = p.status == LineStatus::New && cents(l.amount) != 0;
    }
    return out;
}

QString StatementImport::import(const QList<PreviewLine> &lines, ImportCounts *counts)
{
    QList<int> chosen;
    for (int i = 0; i < lines.size(); ++i)
        if (lines[i].checked)
            chosen << i;
    if (chosen.isEmpty())
        return QStringLiteral("Nenhuma linha está marcada para importar.");
    // Every checked line must have a type before anything is written; the first one lacking it is
    // named by date and description.
    for (int i : chosen)
        if (lines[i].type.isNull())
            return QStringLiteral("A linha de %1 \"%2\" está marcada para importar e não tem "
                                  "tipo. Escolha o tipo de cada linha marcada.")
                .arg(lines[i].line.date.toString(QStringLiteral("dd/MM/yyyy")),
                     lines[i].line.description);

    ensureTables();
    for (TableCache *c : {&m_expenses, &m_receipts}) {
        c->open();
        // A row some window left being edited would be posted with the import.
        if (c->isEditing())
            cancelRow(*c);
    }
    // Closing and reopening empties m_imported, whose condition matches no row, so only this
    // import's rows are posted.
    m_imported->close();
    m_imported->open();

    ImportCounts done;
    {
        // The movements, the TEXTRATO rows and the month summaries commit together; an exception
        // before commit skips it, and counts is left untouched.
        Transaction tx(m_conn);
        const QHash<int, int> codes = storeMovements(lines, chosen, &done);
        noteLines(lines, chosen, codes);
        // The map keys sort by year, then month, so each touched month is recalculated once,
        // oldest first, however many lines fall in it.
        QMap<QPair<int, int>, bool> months; // (year, month), in order
        for (int i : chosen)
            months.insert(qMakePair(lines[i].line.date.year(), lines[i].line.date.month()), true);
        for (auto it = months.cbegin(); it != months.cend(); ++it)
            atualizarcaixa(m_conn, m_summaries, it.key().second, it.key().first);
        tx.commit();
    }
    m_imported->close();
    *counts = done;
    return {};
}

QHash<int, int> StatementImport::storeMovements(const QList<PreviewLine> &lines,
                                                const QList<int> &chosen, ImportCounts *done)
{
    // Codes are handed out here and posted with insertWithChosenCode. If applying makes a cache
    // change a code, codeReassigned moves the line from the old code to the new one, so TEXTRATO
    // still names the stored movement.
    QHash<int, int> lineOfCode[2]; // expenses, receipts: movement code -> line
    int next[2] = {m_expenses.nextCode(MovementTable::expenses().code),
                   m_receipts.nextCode(MovementTable::receipts().code)};
    // follow(kind) builds the slot for one kind; it captures lineOfCode by reference, which the
    // FollowCodes objects below outlive only within this call.
    auto follow = [&lineOfCode](int kind) {
        return [&lineOfCode, kind](int from, int to) {
            if (lineOfCode[kind].contains(from))
                lineOfCode[kind].insert(to, lineOfCode[kind].take(from));
        };
    };
    const FollowCodes expensesMoved(&m_expenses, follow(0));
    const FollowCodes receiptsMoved(&m_receipts, follow(1));

    for (int i : chosen) {
        const PreviewLine &p = lines[i];
        const int kind = p.isExpense() ? 0 : 1;
        TableCache &cache = kind == 0 ? m_expenses : m_receipts;
        const MovementTable &t = kind == 0 ? MovementTable::expenses() : MovementTable::receipts();
        // Each kind counts up from its own nextCode: three expenses starting at 40 get 40, 41 and
        // 42.
        const int code = next[kind]++;
        cache.insertWithChosenCode(t.code, code);
        cache.setValue(t.description, p.line.description);
        // The amount is stored without sign; the line's sign has already chosen the table.
        cache.setValue(t.amount, std::abs(p.line.amount));
        cache.setValue(t.date, p.line.date);
        cache.setValue(t.type, p.type);
        cache.setValue(t.month, p.line.date.month());
        cache.setValue(t.year, p.line.date.year());
        cache.post();
        lineOfCode[kind].insert(code, i);
        ++(kind == 0 ? done->expenses : done->receipts);
    }
    // Updates are applied while expensesMoved and receiptsMoved still listen, so reassignments
    // raised then reach lineOfCode.
    m_expenses.applyUpdates();
    m_receipts.applyUpdates();

    // The maps are turned into line index to code; an index belongs to only one kind, so merging
    // loses nothing.
    QHash<int, int> codeOfLine;
    for (const QHash<int, int> &codes : lineOfCode)
        for (auto it = codes.cbegin(); it != codes.cend(); ++it)
            codeOfLine.insert(it.value(), it.key());
    return codeOfLine;
}

void StatementImport::noteLines(const QList<PreviewLine> &lines, const QList<int> &chosen,
                                const QHash<int, int> &codeOfLine)
{
    const QVariant highest =
        readLatestInteger(m_conn, QStringLiteral("SELECT MAX(EXTCODIGO) FROM TEXTRATO"));
    // Codes continue from the highest EXTCODIGO committed now, or start at 1 on an empty table.
    int code = highest.isNull() ? 1 : highest.toInt() + 1;
    for (int i : chosen) {
        const PreviewLine &p = lines[i];
        m_imported->insertWithChosenCode(QStringLiteral("EXTCODIGO"), code++);
        m_imported->setValue(QStringLiteral("EXTCONTA"), p.line.account);
        m_imported->setValue(QStringLiteral("EXTFITID"), p.line.fitid);
        m_imported->setValue(QStringLiteral("EXTDATA"), p.line.date);
        m_imported->setValue(QStringLiteral("EXTVALOR"), p.line.amount);
        m_imported->setValue(QStringLiteral("EXTDESCRICAO"), p.line.description);
        m_imported->setValue(QStringLiteral("EXTTABELA"),
                             p.isExpense() ? kExpenseTable : kReceiptTable);
        // Every chosen index has a code, because storeMovements inserted one for each.
        m_imported->setValue(QStringLiteral("EXTMOVIMENTO"), codeOfLine.value(i));
        m_imported->setValue(QStringLiteral("EXTTIPO"), p.type);
        m_imported->post();
    }
    m_imported->applyUpdates();
}

CsvMapping StatementImport::rememberedMapping(const CsvTable &table)
{
    ensureTables();
    // Reopening reads the layouts afresh before searching.
    m_layouts->close();
    m_layouts->open();
    // The table's own header guess is tried first, then the other reading. A stored mapping counts
    // only when it was saved with that header choice and reports no problem; otherwise an empty
    // CsvMapping comes back.
    for (const bool header : {table.hasHeader, !table.hasHeader})
        if (m_layouts->locate(QStringLiteral("MODASSINATURA"), {table.signature(header)})) {
            CsvMapping m =
                CsvMapping::fromText(m_layouts->value(QStringLiteral("MODCOLUNAS")).toString());
            if (m.hasHeader == header && m.problem().isEmpty())
                return m;
        }
    return CsvMapping();
}

void StatementImport::rememberMapping(const CsvTable &table, const CsvMapping &mapping)
{
    ensureTables();
    m_layouts->close();
    m_layouts->open();
    // The signature depends on the header choice, so one file saved both with and without a header
    // makes two rows.
    const QString signature = table.signature(mapping.hasHeader);
    if (m_layouts->locate(QStringLiteral("MODASSINATURA"), {signature})) {
        m_layouts->edit();
    } else {
        m_layouts->insertWithNextCode(QStringLiteral("MODCODIGO"));
        m_layouts->setValue(QStringLiteral("MODASSINATURA"), signature);
    }
    // The first row is kept as readable header text only when the mapping says there is a header.
    m_layouts->setValue(QStringLiteral("MODCABECALHO"), mapping.hasHeader && !table.rows.isEmpty()
                                                            ? table.rows[0].join(table.separator)
                                                            : QStringLiteral("(sem cabeçalho)"));
    m_layouts->setValue(QStringLiteral("MODCOLUNAS"), mapping.toText());
    saveRow(*m_layouts, OnRefusal::Drop);
}

QString StatementImport::statusText(LineStatus status)
{
    switch (status) {
    case LineStatus::New:
        return QStringLiteral("Novo");
    case LineStatus::Imported:
        return QStringLiteral("Já importado");
    case LineStatus::Similar:
        return QStringLiteral("Parecido");
    }
    return {};
}

QString StatementImport::doneText(const ImportCounts &counts)
{
    return QStringLiteral("%1 e %2 importados.")
        .arg(plural(counts.expenses, "gasto", "gastos"),
             plural(counts.receipts, "entrada", "entradas"));
}

QString StatementImport::countsText(const QList<PreviewLine> &lines)
{
    int n[3] = {0, 0, 0};
    // n is indexed by each status's integer value and read back as new, imported, similar.
    for (const PreviewLine &p : lines)
        ++n[int(p.status)];
    return QStringLiteral("%1, %2, %3")
        .arg(plural(n[0], "novo", "novos"), plural(n[1], "já importado", "já importados"),
             plural(n[2], "parecido", "parecidos"));
}

} // namespace lx::finance
