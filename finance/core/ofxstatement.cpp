// OFX statements through libofx, with the file's own text read alongside: libofx gives the
// structure, the accounts and the lines; the file's text gives what libofx reads wrongly
// (dates shifted by the machine's time zone, "1.234,56" read as 1.234, UTF-8 text declared as
// Windows-1252, text next to an element it does not know) and tells a file cut short.
#include "finance/core/statement.h"

#include <QFile>
#include <QList>
#include <QRegularExpression>

#include <libofx/libofx.h>

// libofx's message switches (its messages go to the standard error output).
extern "C" {
extern int ofx_PARSER_msg;
extern int ofx_DEBUG_msg;
extern int ofx_WARNING_msg;
extern int ofx_ERROR_msg;
extern int ofx_INFO_msg;
extern int ofx_STATUS_msg;
}

namespace lx::finance {

namespace {

/// One <STMTTRN> as the file writes it.
struct RawLine
{
    QString fitid, posted, amount, name, memo;
    QString bank, branch, account;
    bool card = false;
    bool closed = false;
};

/// What the file's text says, element by element.
struct RawOfx
{
    bool ofx = false;       ///< an <OFX> element
    bool ofxClosed = false; ///< and its end
    bool bank = false;      ///< a bank statement (<STMTRS>)
    bool card = false;      ///< a credit-card statement (<CCSTMTRS>)
    QString start, end, balance;
    QString bankId, branchId, accountId;
    QList<RawLine> lines;
};

QString decodeEntities(QString v)
{
    if (!v.contains(QLatin1Char('&')))
        return v;
    static const QRegularExpression numeric(QStringLiteral("&#(x?)([0-9A-Fa-f]+);"));
    QRegularExpressionMatch m;
    while ((m = numeric.match(v)).hasMatch()) {
        bool ok = false;
        const uint code = m.captured(2).toUInt(&ok, m.captured(1).isEmpty() ? 10 : 16);
        v.replace(m.capturedStart(), m.capturedLength(),
                  ok && code > 0 && code < 0x10000 ? QString(QChar(char16_t(code))) : QString());
    }
    v.replace(QLatin1String("&lt;"), QLatin1String("<"));
    v.replace(QLatin1String("&gt;"), QLatin1String(">"));
    v.replace(QLatin1String("&quot;"), QLatin1String("\""));
    v.replace(QLatin1String("&apos;"), QLatin1String("'"));
    v.replace(QLatin1String("&nbsp;"), QLatin1String(" "));
    v.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return v;
}

/// Takes in the elements of an OFX body one by one.
class Scanner
{
public:
    RawOfx raw;

    void element(const QString &tag, const QString &value)
    {
        if (tag == QLatin1String("/OFX")) {
            raw.ofxClosed = true;
        } else if (tag == QLatin1String("STMTRS") || tag == QLatin1String("CCSTMTRS")) {
            m_card = tag.startsWith(QLatin1String("CC"));
            (m_card ? raw.card : raw.bank) = true;
        } else if (tag == QLatin1String("STMTTRN")) {
            m_inLine = true;
            RawLine line;
            line.bank = m_bank;
            line.branch = m_branch;
            line.account = m_account;
            line.card = m_card;
            raw.lines << line;
        } else if (tag == QLatin1String("/STMTTRN")) {
            if (m_inLine)
                raw.lines.last().closed = true;
            m_inLine = false;
        } else if (tag == QLatin1String("LEDGERBAL") || tag == QLatin1String("/LEDGERBAL")) {
            m_inLedger = !tag.startsWith(QLatin1Char('/'));
        } else if (m_inLine) {
            lineElement(raw.lines.last(), tag, value);
        } else if (m_inLedger && tag == QLatin1String("BALAMT")) {
            firstOnly(raw.balance, value);
        } else if (tag == QLatin1String("DTSTART")) {
            firstOnly(raw.start, value);
        } else if (tag == QLatin1String("DTEND")) {
            firstOnly(raw.end, value);
        } else {
            accountElement(tag, value);
        }
    }

private:
    static void firstOnly(QString &slot, const QString &value)
    {
        if (slot.isEmpty())
            slot = value;
    }
    static void lineElement(RawLine &line, const QString &tag, const QString &value)
    {
        if (tag == QLatin1String("FITID"))
            line.fitid = value;
        else if (tag == QLatin1String("DTPOSTED"))
            line.posted = value;
        else if (tag == QLatin1String("TRNAMT"))
            line.amount = value;
        else if (tag == QLatin1String("NAME"))
            line.name = value;
        else if (tag == QLatin1String("MEMO"))
            line.memo = value;
    }
    void accountElement(const QString &tag, const QString &value)
    {
        if (tag == QLatin1String("BANKID"))
            m_bank = value;
        else if (tag == QLatin1String("BRANCHID"))
            m_branch = value;
        else if (tag == QLatin1String("ACCTID"))
            m_account = value;
        else if (tag == QLatin1String("BANKACCTFROM") || tag == QLatin1String("CCACCTFROM"))
            m_bank = m_branch = m_account = QString();
        if (raw.accountId.isEmpty() && !m_account.isEmpty()) {
            raw.bankId = m_bank;
            raw.branchId = m_branch;
            raw.accountId = m_account;
        }
    }

    bool m_inLine = false;
    bool m_inLedger = false;
    bool m_card = false;
    QString m_bank, m_branch, m_account;
};

/// Walks the elements of the OFX body (SGML with or without end tags, or XML).
RawOfx scan(const QString &text)
{
    Scanner scanner;
    const int bodyStart = int(text.indexOf(QLatin1String("<OFX>"), 0, Qt::CaseInsensitive));
    if (bodyStart < 0)
        return scanner.raw;
    scanner.raw.ofx = true;
    int pos = bodyStart;
    while (true) {
        const int open = int(text.indexOf(QLatin1Char('<'), pos));
        const int close = open < 0 ? -1 : int(text.indexOf(QLatin1Char('>'), open));
        if (close < 0)
            break;
        const QString tag = text.mid(open + 1, close - open - 1).trimmed().toUpper();
        int next = int(text.indexOf(QLatin1Char('<'), close));
        if (next < 0)
            next = int(text.size());
        pos = close + 1;
        if (!tag.startsWith(QLatin1Char('?')) && !tag.startsWith(QLatin1Char('!')))
            scanner.element(tag, decodeEntities(text.mid(close + 1, next - close - 1).trimmed()));
    }
    return scanner.raw;
}

/// What libofx gave for one line.
struct LibLine
{
    QString fitid, name, memo;
    double amount = 0;
    bool amountValid = false;
    QString bank, branch, account;
    bool card = false;
    bool accountValid = false;
};

/// What libofx gave for the whole file.
struct LibOfx
{
    QList<LibLine> lines;
    bool card = false;
    QString bank, branch, account;
    bool accountValid = false;
    double balance = 0;
    bool balanceValid = false;
};

QString text(const char *s, int valid)
{
    return valid ? QString::fromUtf8(s).trimmed() : QString();
}

int onTransaction(const OfxTransactionData data, void *user)
{
    auto *lib = static_cast<LibOfx *>(user);
    LibLine line;
    line.fitid = text(data.fi_id, data.fi_id_valid);
    line.name = text(data.name, data.name_valid);
    line.memo = text(data.memo, data.memo_valid);
    line.amount = data.amount;
    line.amountValid = data.amount_valid;
    if (const OfxAccountData *a = data.account_ptr) {
        line.accountValid = true;
        line.bank = text(a->bank_id, a->bank_id_valid);
        line.branch = text(a->branch_id, a->branch_id_valid);
        line.account = text(a->account_number, a->account_number_valid);
        line.card = a->account_type_valid && a->account_type == OfxAccountData::OFX_CREDITCARD;
    }
    lib->lines << line;
    return 0;
}

int onAccount(const OfxAccountData data, void *user)
{
    auto *lib = static_cast<LibOfx *>(user);
    if (lib->accountValid)
        return 0;
    lib->accountValid = true;
    lib->bank = text(data.bank_id, data.bank_id_valid);
    lib->branch = text(data.branch_id, data.branch_id_valid);
    lib->account = text(data.account_number, data.account_number_valid);
    lib->card = data.account_type_valid && data.account_type == OfxAccountData::OFX_CREDITCARD;
    return 0;
}

int onStatement(const OfxStatementData data, void *user)
{
    auto *lib = static_cast<LibOfx *>(user);
    if (!lib->balanceValid && data.ledger_balance_valid) {
        lib->balanceValid = true;
        lib->balance = data.ledger_balance;
    }
    return 0;
}

/// Runs libofx over the file; its result code (negative: not an OFX file it knows).
int runLibofx(const QString &path, LibOfx *lib)
{
    ofx_PARSER_msg = ofx_DEBUG_msg = ofx_WARNING_msg = ofx_ERROR_msg = ofx_INFO_msg =
        ofx_STATUS_msg = 0;
    LibofxContextPtr context = libofx_get_new_context();
    ofx_set_transaction_cb(context, onTransaction, lib);
    ofx_set_account_cb(context, onAccount, lib);
    ofx_set_statement_cb(context, onStatement, lib);
    const int result = libofx_proc_file(context, QFile::encodeName(path).constData(), OFX);
    libofx_free_context(context);
    return result;
}

QString joined(const QString &name, const QString &memo)
{
    if (name.isEmpty() || memo.startsWith(name, Qt::CaseInsensitive))
        return memo.isEmpty() ? name : memo;
    if (memo.isEmpty() || name.startsWith(memo, Qt::CaseInsensitive))
        return name;
    return name + QStringLiteral(" - ") + memo;
}

QString lineName(int index, const RawLine &raw)
{
    return raw.fitid.isEmpty() ? QStringLiteral("%1").arg(index + 1)
                               : QStringLiteral("%1 (%2)").arg(index + 1).arg(raw.fitid);
}

} // namespace

bool looksLikeOfx(const QByteArray &head)
{
    const QByteArray h = head.left(4096).toUpper();
    return h.contains("OFXHEADER") || h.contains("<OFX>");
}

namespace {

/// The statement line of line index as the file and libofx give it; the message to show when
/// it cannot be read.
QString lineOf(int index, const RawLine &r, const LibLine &l, StatementLine *out)
{
    if (!r.fitid.isEmpty() && !l.fitid.isEmpty() && r.fitid != l.fitid)
        return QStringLiteral("O lançamento %1 do extrato não pôde ser lido.")
            .arg(lineName(index, r));
    StatementLine line;
    line.fitid = l.fitid.isEmpty() ? r.fitid : l.fitid;
    // The day the bank wrote: libofx turns the date into a moment of the machine's time zone,
    // which moves late or early lines to the next or previous day.
    line.date = parseStatementDate(r.posted);
    if (!line.date.isValid())
        return QStringLiteral("O lançamento %1 do extrato não tem data válida: \"%2\".")
            .arg(lineName(index, r), r.posted);
    // "1.234,56" as written: libofx reads it as 1.234.
    if (!parseStatementAmount(r.amount, &line.amount)) {
        if (!l.amountValid || !r.amount.isEmpty())
            return QStringLiteral("O lançamento %1 do extrato não tem valor válido: \"%2\".")
                .arg(lineName(index, r), r.amount);
        line.amount = l.amount;
    }
    // The text as the file's bytes say, where it has one: libofx cuts long names, loses text
    // next to an element it does not know and misreads UTF-8 declared as Windows-1252.
    const QString fromFile = joined(r.name, r.memo);
    line.description = fromFile.isEmpty() ? joined(l.name, l.memo) : fromFile;
    Statement account;
    account.kind =
        (l.accountValid ? l.card : r.card) ? Statement::Kind::CreditCard : Statement::Kind::Bank;
    account.bank = l.accountValid ? l.bank : r.bank;
    account.branch = l.accountValid ? l.branch : r.branch;
    account.account = l.accountValid && !l.account.isEmpty() ? l.account : r.account;
    line.account = account.accountKey();
    *out = line;
    return {};
}

/// Why the file's text is not a complete bank or card statement; empty when it is one.
QString rawProblem(const RawOfx &raw)
{
    if (!raw.ofx)
        return QStringLiteral("O arquivo não é um extrato OFX.");
    if (!raw.bank && !raw.card)
        return QStringLiteral("O arquivo OFX não traz extrato de conta nem de cartão de crédito.");
    bool complete = raw.ofxClosed;
    for (const RawLine &l : raw.lines)
        complete = complete && l.closed;
    if (!complete)
        return QStringLiteral("O arquivo está incompleto: ele termina antes do fim do extrato.");
    return {};
}

} // namespace

QString readOfxStatement(const QString &path, Statement *out)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return openProblem(file);
    const QByteArray bytes = file.readAll();
    file.close();
    if (bytes.trimmed().isEmpty())
        return QStringLiteral("O arquivo está vazio.");
    if (!looksLikeOfx(bytes))
        return QStringLiteral("O arquivo não é um extrato OFX.");
    const RawOfx raw = scan(decodeStatementText(bytes));
    const QString problem = rawProblem(raw);
    if (!problem.isEmpty())
        return problem;

    LibOfx lib;
    if (runLibofx(path, &lib) < 0)
        return QStringLiteral("O arquivo não é um extrato OFX que se possa ler.");
    if (lib.lines.size() != raw.lines.size())
        return QStringLiteral("O extrato tem %1 lançamentos, mas só %2 puderam ser lidos.")
            .arg(raw.lines.size())
            .arg(lib.lines.size());

    Statement s;
    s.kind = (lib.accountValid ? lib.card : raw.card && !raw.bank) ? Statement::Kind::CreditCard
                                                                   : Statement::Kind::Bank;
    s.bank = lib.accountValid ? lib.bank : raw.bankId;
    s.branch = lib.accountValid ? lib.branch : raw.branchId;
    s.account = lib.accountValid && !lib.account.isEmpty() ? lib.account : raw.accountId;
    s.start = parseStatementDate(raw.start);
    s.end = parseStatementDate(raw.end);
    double balance = 0;
    if (parseStatementAmount(raw.balance, &balance))
        s.closingBalance = balance;
    else if (lib.balanceValid)
        s.closingBalance = lib.balance;

    for (int i = 0; i < raw.lines.size(); ++i) {
        StatementLine line;
        const QString error = lineOf(i, raw.lines[i], lib.lines[i], &line);
        if (!error.isEmpty())
            return error;
        s.lines << line;
    }
    if (s.lines.isEmpty())
        return QStringLiteral("O extrato não tem lançamentos.");
    finishLines(s.lines);
    s.completePeriod();
    *out = s;
    return {};
}

} // namespace lx::finance
