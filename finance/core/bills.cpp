/*
 * Computes instalment plans and carries out the bills window's save, payment, deletions and search
 * over caches shared with other windows. A save reads the edited bill into an Entry and checks it.
 * It then finds the down payment an earlier save recorded, and inside saveRow deletes the old
 * plan, records the down payment, notes a moved down-payment code, inserts the new plan and
 * recomputes each touched month once. ScopedConnection and ShowingAll are guards that live for one
 * save. earlierDownPayment runs before saveRow because recordDownPayment acts on what it found.
 */
#include "finance/core/bills.h"

#include "db/cachesearch.h"
#include "db/columns.h"
#include "db/connection.h"
#include "db/dberror.h"
#include "db/fieldformat.h"
#include "db/filterexpr.h"
#include "db/query.h"
#include "db/rowactions.h"
#include "db/tablecache.h"
#include "db/transaction.h"
#include "finance/core/caixa.h"
#include "finance/core/movements.h"

#include <QList>
#include <QPair>
#include <QRegularExpression>

#include <functional>

namespace lx::finance {

using namespace columns;

namespace {
const QString kPaidBillRefusal =
    QStringLiteral("Não é possível alterar contas que possuam parcelas pagas !");

// A null field counts as zero, so an empty down payment or rate means none.
double numberOr0(const QVariant &v)
{
    return v.isNull() ? 0.0 : v.toDouble();
}

/// Follows a cache's reassigned codes while it lives.
class ScopedConnection
{
public:
    ScopedConnection(TableCache *cache, std::function<void(int, int)> follow)
        : m_connection(QObject::connect(cache, &TableCache::codeReassigned, std::move(follow)))
    {}
    // Disconnecting at scope end keeps the lambdas, which capture a save's locals by reference,
    // from running once those locals are gone.
    ~ScopedConnection() { QObject::disconnect(m_connection); }
    ScopedConnection(const ScopedConnection &) = delete;
    ScopedConnection &operator=(const ScopedConnection &) = delete;

private:
    QMetaObject::Connection m_connection;
};

/// Shows every row of a cache while it lives, whatever filter a search left on it; the filter
/// is back afterwards.
class ShowingAll
{
public:
    explicit ShowingAll(TableCache &cache) : m_cache(cache), m_filtered(cache.isFiltered())
    {
        if (m_filtered)
            m_cache.setFiltered(false);
    }
    ~ShowingAll()
    {
        if (!m_filtered)
            return;
        // DbError is swallowed because this destructor can run while a failed step's DbError
        // unwinds the stack, and a second exception leaving a destructor then ends the program.
        try {
            // Switching the filter on settles a row being edited; a failed step leaves none.
            if (m_cache.isEditing())
                m_cache.cancel();
            m_cache.setFiltered(true);
        } catch (const DbError &) {
            // The step's own failure is the one to show.
        }
    }
    ShowingAll(const ShowingAll &) = delete;
    ShowingAll &operator=(const ShowingAll &) = delete;

private:
    TableCache &m_cache;
    bool m_filtered;
};
} // namespace

double instalmentValue(const QString &interestKind, double total, double downPayment, int count,
                       double rate)
{
    // count must be above zero, which inputProblem ensures before a save. Example: total 1000,
    // down payment 100, 3 instalments, rate 2 with "Juros ao Mes": the base is 900 / 3 = 300, plus
    // 1000 / 3 × 0.02 ≈ 6.67, giving 306.67 each.
    const double base = (total - downPayment) / count;
    double value = base;
    if (interestKind == QLatin1String("Juros ao Mes"))
        value = base + (total / count) * (rate / 100);
    else if (interestKind == QLatin1String("Juros ao Ano"))
        value = base + (total / count) * (rate / 100 * 12);
    // The money rule: a share is kept to the cent, every instalment the same.
    return roundToCents(value);
}

QDate dueDate(const QDate &first, int index)
{
    // Counting from day 1 keeps addMonths from shortening the day on the way. Example: a first due
    // date on a 31st, with index 1 falling in a 30-day month, gives min(31, 30) = 30.
    const QDate month = QDate(first.year(), first.month(), 1).addMonths(index);
    return QDate(month.year(), month.month(), std::min(first.day(), month.daysInMonth()));
}

QString instalmentDescription(int number, const QString &billDescription)
{
    return QString::number(number) + QStringLiteral("ª Parcela - ") + billDescription;
}

Bills::Bills(Connection &connection, TableCache &bills, TableCache &instalments,
             TableCache &expenses, TableCache &summaries)
    : m_conn(connection), m_bills(bills), m_instalments(instalments), m_expenses(expenses),
      m_summaries(summaries)
{}

int Bills::insertNew()
{
    m_bills.open();
    return m_bills.insertWithNextCode(bill::code);
}

QString Bills::inputProblem() const
{
    // The checks run in this order; the first that fails gives the message, and an empty string
    // lets the save go on.
    const TableCache &b = m_bills;
    const QVariant count = b.value(bill::count);
    if (count.isNull() || count.toInt() <= 0)
        return QStringLiteral("Informe o número de vezes: um número inteiro maior que zero.");
    const QVariant total = b.value(bill::total);
    if (total.isNull())
        return QStringLiteral("Informe o valor total da conta.");
    if (total.toDouble() < 0)
        return QStringLiteral("O valor total da conta não pode ser negativo.");
    if (b.value(bill::date).isNull())
        return QStringLiteral("Informe a data da conta.");
    if (b.value(bill::firstDue).isNull())
        return QStringLiteral("Informe o vencimento da primeira parcela.");
    const double downPayment = numberOr0(b.value(bill::downPayment));
    if (downPayment < 0)
        return QStringLiteral("O valor da entrada não pode ser negativo.");
    // A larger down payment would give negative instalments.
    if (downPayment > total.toDouble())
        return QStringLiteral("O valor da entrada não pode ser maior que o valor total da conta.");
    if (numberOr0(b.value(bill::rate)) < 0)
        return QStringLiteral("Os juros não podem ser negativos.");
    return {};
}

bool Bills::hasPaidInstalment(int billCode) const
{
    // Asked of the server, so the answer does not depend on what the instalment cache holds.
    return query::scalar(m_conn,
                         QStringLiteral("SELECT COUNT(*) FROM TCONTPAG WHERE CPACONTA = ? AND "
                                        "CPASITUACAO = ?"),
                         {billCode, kPaidSituation})
               .toInt() > 0;
}

void Bills::deletePlan(int billCode)
{
    query::command(m_conn,
                   QStringLiteral("DELETE FROM TCONTPAG\nWHERE TCONTPAG.CPACONTA = :CODIGOCONTA"),
                   {billCode});
    m_instalments.applyUpdates();
}

/// What a save reads from the bill being edited.
struct Bills::Entry
{
    int code = 0;
    double total = 0.0;
    double downPayment = 0.0;
    int count = 0;
    double rate = 0.0;
    QString kind;
    QDate date;
    QDate firstDue;
    QString description;
    QVariant type;

    // Read once, before saveRow, so later steps use what was typed even after the bill cache
    // moves.
    explicit Entry(const TableCache &b)
        : code(b.value(bill::code).toInt()), total(b.value(bill::total).toDouble()),
          downPayment(numberOr0(b.value(bill::downPayment))), count(b.value(bill::count).toInt()),
          rate(numberOr0(b.value(bill::rate))), kind(b.value(bill::interestKind).toString()),
          date(b.value(bill::date).toDate()), firstDue(b.value(bill::firstDue).toDate()),
          description(b.value(bill::description).toString()), type(b.value(bill::type))
    {}
    double instalment() const { return instalmentValue(kind, total, downPayment, count, rate); }
};

QString Bills::save()
{
    TableCache &b = m_bills;
    // What was typed reaches the row first: a text that does not convert stops the save here.
    b.updateRecord();
    if (!b.isEditing())
        throw DbError(QStringLiteral("Não há conta em edição."));
    const QString problem = inputProblem();
    if (!problem.isEmpty())
        return problem;
    const Entry entry(b);
    // A bill with any paid instalment is refused before anything is written.
    if (hasPaidInstalment(entry.code))
        return kPaidBillRefusal;

    m_expenses.open();
    m_instalments.open();
    // The down payment recorded earlier is found by its code, also when the expense window's
    // search hides it.
    const ShowingAll allExpenses(m_expenses);
    // Holds the (month, year) of the earlier down payment and of the new one.
    Months months;
    DownPayment down = earlierDownPayment(entry, &months);
    // Set before the bill is stored. A null here, when there is no down payment, clears the note
    // of a down payment that was taken off.
    b.setValue(bill::downPaymentCode,
               down.code > 0 ? QVariant(QString::number(down.code)) : QVariant());

    int code = entry.code;
    const int plannedDownCode = down.code;
    // A new bill or down payment whose code another program took meanwhile is stored under
    // a fresh one: the plan and the bill's note of its down payment follow it.
    const ScopedConnection billMoved(&b, [&](int from, int to) {
        if (from == code)
            code = to;
    });
    const ScopedConnection downPaymentMoved(&m_expenses, [&](int from, int to) {
        if (from == down.code)
            down.code = to;
    });

    saveRow(b, OnRefusal::Reedit, [&] {
        deletePlan(code);
        recordDownPayment(entry, down, &months);
        // Only a down payment whose code moved needs the bill written a second time.
        if (down.code != plannedDownCode)
            noteDownPayment(code, down.code);
        insertPlan(entry, code);
        QList<QPair<int, int>> done;
        // Example: an earlier and a new down payment in the same month give two equal pairs, and
        // that month is recomputed once.
        for (const auto &m : months) {
            if (done.contains(m))
                continue;
            done << m;
            atualizarcaixa(m_conn, m_summaries, m.first, m.second);
        }
    });
    return {};
}

Bills::DownPayment Bills::earlierDownPayment(const Entry &entry, Months *months)
{
    // The down payment is one expense per bill: the one an earlier save recorded is replaced.
    DownPayment down;
    bool noted = false;
    // The note is text. One that does not convert leaves noted false, and no earlier expense is
    // looked for. locate also moves the expense cache onto that expense, which the month read
    // below relies on.
    down.earlier = m_bills.value(bill::downPaymentCode).toString().toInt(&noted);
    down.known = noted && m_expenses.locate(expense::code, {down.earlier});
    if (down.known)
        *months << qMakePair(m_expenses.value(expense::month).toInt(),
                             m_expenses.value(expense::year).toInt());
    if (entry.downPayment > 0)
        down.code = down.known ? down.earlier : m_expenses.nextCode(expense::code);
    return down;
}

void Bills::recordDownPayment(const Entry &entry, const DownPayment &down, Months *months)
{
    // Located again because the expense cache's current row may have moved since
    // earlierDownPayment. With a down payment: edited if found, otherwise inserted. Without one: a
    // found expense is removed.
    const bool found = down.known && m_expenses.locate(expense::code, {down.earlier});
    if (entry.downPayment > 0) {
        if (found)
            m_expenses.edit();
        else
            m_expenses.insertWithChosenCode(expense::code, down.code);
        writeExpense(m_expenses, {entry.date, entry.downPayment,
                                  QStringLiteral("Entrada - ") + entry.description, entry.type});
        *months << qMakePair(entry.date.month(), entry.date.year());
    } else if (found) {
        m_expenses.remove();
    }
    m_expenses.applyUpdates();
}

void Bills::noteDownPayment(int billCode, int expenseCode)
{
    // The bill was already posted by saveRow; it is found by its possibly reassigned code and
    // written again.
    if (!m_bills.locate(bill::code, {billCode}))
        throw DbError(QStringLiteral("A conta gravada não foi encontrada para anotar a entrada."));
    m_bills.edit();
    m_bills.setValue(bill::downPaymentCode, QString::number(expenseCode));
    m_bills.post();
    m_bills.applyUpdates();
}

void Bills::insertPlan(const Entry &entry, int billCode)
{
    const double value = entry.instalment();
    // k numbers the descriptions from 1, while the due index starts at 0, so instalment 1 falls
    // due on firstDue.
    for (int k = 1; k <= entry.count; ++k) {
        m_instalments.insertWithNextCode(instalment::code);
        m_instalments.setValue(instalment::description,
                               instalmentDescription(k, entry.description));
        m_instalments.setValue(instalment::amount, value);
        m_instalments.setValue(instalment::date, entry.date);
        m_instalments.setValue(instalment::due, dueDate(entry.firstDue, k - 1));
        m_instalments.setValue(instalment::situation, kOpenSituation);
        m_instalments.setValue(instalment::type, entry.type);
        m_instalments.setValue(instalment::bill, billCode);
        m_instalments.post();
    }
    m_instalments.applyUpdates();
}

QString Bills::payProblem(const TableCache &billInstalments)
{
    if (billInstalments.isEmpty())
        return QStringLiteral("Não há prestação para baixar.");
    if (billInstalments.value(instalment::situation).toString() == kPaidSituation)
        return QStringLiteral("Você já baixou esta conta no sistema !");
    return {};
}

QString Bills::pay(TableCache &billInstalments, int instalmentCode, const QString &dateText)
{
    // A text with no digit, such as an untouched date box of blanks and slashes, counts as not
    // filled in.
    if (!dateText.contains(QRegularExpression(QStringLiteral("\\d"))))
        return QStringLiteral("Preencha a data de pagamento antes de baixar a conta !");
    const QDate date = parseDate(dateText);
    if (!date.isValid())
        return QStringLiteral("'%1' não é uma data de pagamento válida.").arg(dateText);
    if (!billInstalments.locate(instalment::code, {instalmentCode}))
        throw DbError(QStringLiteral("A prestação %1 não foi encontrada.").arg(instalmentCode));
    const QString problem = payProblem(billInstalments);
    if (!problem.isEmpty())
        return problem;

    m_expenses.open();
    // The commit comes only after the expense, the instalment and the payment month's summary are
    // written; an exception on the way skips it.
    Transaction tx(m_conn);
    m_expenses.insertWithNextCode(expense::code);
    writeExpense(m_expenses, {date, billInstalments.value(instalment::amount),
                              billInstalments.value(instalment::description),
                              billInstalments.value(instalment::type)});
    m_expenses.applyUpdates();
    billInstalments.edit();
    billInstalments.setValue(instalment::situation, kPaidSituation);
    billInstalments.setValue(instalment::paid, date);
    billInstalments.post();
    billInstalments.applyUpdates();
    atualizarcaixa(m_conn, m_summaries, date.month(), date.year());
    tx.commit();
    return {};
}

QString Bills::removeInstalment(TableCache &billInstalments)
{
    // An empty cache skips the paid check and goes to deleteRow as it is.
    if (!billInstalments.isEmpty() &&
        billInstalments.value(instalment::situation).toString() == kPaidSituation)
        return QStringLiteral("Não é possível excluir uma prestação já paga !");
    deleteRow(billInstalments);
    return {};
}

void Bills::removeBill()
{
    m_instalments.open();
    // Read while the bill is still the current row; its plan is deleted inside deleteRow's step.
    const int code = m_bills.value(bill::code).toInt();
    deleteRow(m_bills, [&] { deletePlan(code); });
}

void Bills::search(const QString &text)
{
    searchContaining(m_bills, bill::description, text, SearchRows::Reread);
}

QString Bills::searchFilter(const QString &text)
{
    return containsFilter(bill::description, text);
}

} // namespace lx::finance
