/*
 * Reads a bank statement from a CSV file in two steps: readCsvTable picks the separator and splits
 * the bytes into rows, then csvStatement turns those rows into a Statement once a CsvMapping says
 * which column holds what. guessCsvMapping proposes a first mapping, from the header's names and
 * then from the values. toText and fromText let a mapping be stored and restored, for instance
 * beside a layout's signature. openStatementFile chooses between this path and OFX. Each reader
 * returns the message to show, empty on success, and writes its output only then.
 */
#include "finance/core/csvstatement.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <cmath>

namespace lx::finance {

namespace {

/// Splits text into rows of fields; quoted fields may hold the separator, quotes ("") and line
/// breaks. Blank rows are left out. unterminated tells a quote left open at the end.
QList<QStringList> splitRows(const QString &text, QChar sep, QList<int> *lineNumbers,
                             bool *unterminated)
{
    // A small state machine: quoted is true inside a quoted field, wasQuoted keeps that field's
    // spaces when it ends, line counts file lines including breaks inside quotes, and rowLine is
    // the line the current row began on.
    QList<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false, wasQuoted = false;
    int line = 1, rowLine = 1;
    auto endField = [&] {
        row << (wasQuoted ? field : field.trimmed());
        field.clear();
        wasQuoted = false;
    };
    auto endRow = [&] {
        endField();
        const bool blank =
            std::all_of(row.begin(), row.end(), [](const QString &f) { return f.isEmpty(); });
        if (!blank) {
            rows << row;
            if (lineNumbers)
                *lineNumbers << rowLine;
        }
        row.clear();
    };
    const int n = int(text.size());
    for (int i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (quoted) {
            // Inside quotes a doubled quote is one literal quote and a single one closes the
            // field; text after it up to the separator is still appended, so "ab"c gives abc.
            if (c == QLatin1Char('"')) {
                if (i + 1 < n && text[i + 1] == QLatin1Char('"')) {
                    field += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                if (c == QLatin1Char('\n'))
                    ++line;
                field += c;
            }
        } else if (c == QLatin1Char('"') && field.trimmed().isEmpty()) {
            quoted = wasQuoted = true;
            field.clear();
        } else if (c == sep) {
            endField();
        } else if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            if (c == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n'))
                ++i;
            endRow();
            ++line;
            rowLine = line;
        } else {
            field += c;
        }
    }
    if (unterminated)
        *unterminated = quoted;
    // A last row without a line break still counts, even when an open quote left it unfinished.
    if (!field.isEmpty() || !row.isEmpty())
        endRow();
    return rows;
}

/// How evenly sep splits the first rows: the number of fields most rows have, when at least
/// two and shared by nearly all of them; 0 otherwise. The last row does not count where there
/// are others: a file cut short ends in a short row.
int evenSplit(const QString &sample, QChar sep)
{
    QList<QStringList> rows = splitRows(sample, sep, nullptr, nullptr);
    if (rows.size() > 1)
        rows.removeLast();
    if (rows.isEmpty())
        return 0;
    QHash<int, int> counts;
    for (const QStringList &r : rows)
        ++counts[int(r.size())];
    // Picks the field count most rows share, the larger count on a tie, and needs it on at least
    // 80% of the rows: of 10 rows, 8 with 5 fields pass, 7 do not.
    int best = 0, bestRows = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > bestRows || (it.value() == bestRows && it.key() > best)) {
            best = it.key();
            bestRows = it.value();
        }
    if (best < 2 || bestRows * 10 < int(rows.size()) * 8)
        return 0;
    return best;
}

bool isDate(const QString &s)
{
    return parseStatementDate(s).isValid();
}

bool isAmount(const QString &s)
{
    double v = 0;
    return !s.isEmpty() && parseStatementAmount(s, &v);
}

/// A header name without accents, in lower case.
QString plainName(const QString &name)
{
    QString out;
    // Decomposing splits an accented letter into its base letter and a mark; dropping the marks
    // turns "Descrição" into "descricao".
    for (const QChar c : name.normalized(QString::NormalizationForm_D))
        if (c.category() != QChar::Mark_NonSpacing)
            out += c.toLower();
    return out.simplified();
}

// A prefix match, so "data do lançamento" and "dt_mov" both count as date names.
bool nameIs(const QString &plain, std::initializer_list<const char *> words)
{
    for (const char *w : words)
        if (plain.startsWith(QString::fromLatin1(w)))
            return true;
    return false;
}

QString cell(const QStringList &row, int column)
{
    return column >= 0 && column < row.size() ? row[column] : QString();
}

} // namespace

int CsvTable::columnCount() const
{
    int n = 0;
    for (const QStringList &r : rows)
        n = std::max(n, int(r.size()));
    return n;
}

// Each name gets the first non-empty value below the header as its example; a value over 24
// characters is cut to 23 plus an ellipsis.
QStringList CsvTable::columnNames(bool header) const
{
    QStringList names;
    const int first = header ? 1 : 0;
    for (int c = 0; c < columnCount(); ++c) {
        QString name = header && !rows.isEmpty() ? cell(rows[0], c) : QString();
        if (name.isEmpty())
            name = QStringLiteral("Coluna %1").arg(c + 1);
        QString example;
        for (int r = first; r < rows.size() && example.isEmpty(); ++r)
            example = cell(rows[r], c);
        if (example.size() > 24)
            example = example.left(23) + QChar(0x2026);
        names << (example.isEmpty() ? name : QStringLiteral("%1 (%2)").arg(name, example));
    }
    return names;
}

// Joining with the control character 0x1F keeps one name "a;b" apart from two names "a" and "b".
// Without a header, any two files with the same separator and column count share a signature.
QString CsvTable::signature(bool header) const
{
    QString layout;
    if (header && !rows.isEmpty())
        layout = QStringLiteral("H|") + rows[0].join(QChar(0x1F));
    else
        layout = QStringLiteral("N|%1|%2").arg(separator).arg(columnCount());
    return QString::fromLatin1(
        QCryptographicHash::hash(layout.toUtf8(), QCryptographicHash::Sha1).toHex());
}

QString readCsvTable(const QByteArray &bytes, CsvTable *out)
{
    if (bytes.trimmed().isEmpty())
        return QStringLiteral("O arquivo está vazio.");
    // A NUL, or a control byte other than tab, CR or LF, in the first 8192 bytes refuses the file.
    int control = 0;
    for (const char ch : bytes.left(8192)) {
        const auto b = static_cast<unsigned char>(ch);
        if (b == 0 || (b < 0x20 && b != '\n' && b != '\r' && b != '\t'))
            ++control;
    }
    if (control > 0)
        return QStringLiteral("O arquivo não é um extrato OFX nem CSV.");
    const QString text = decodeStatementText(bytes);

    // The separator is judged on at most 16384 characters, cut back to the last whole line so that
    // a line split by the cut is not counted.
    QString sample = text.left(16384);
    if (sample.size() < text.size()) {
        const int lastBreak = int(sample.lastIndexOf(QLatin1Char('\n')));
        if (lastBreak > 0)
            sample.truncate(lastBreak);
    }
    QChar sep;
    // ';' is tried before tab and ','; the first that splits evenly wins, so a file of ';' columns
    // with ',' decimals is read with ';'.
    for (const QChar candidate : {QLatin1Char(';'), QLatin1Char('\t'), QLatin1Char(',')})
        if (evenSplit(sample, candidate) > 0) {
            sep = candidate;
            break;
        }
    if (sep.isNull())
        return QStringLiteral("O arquivo não é um extrato OFX nem CSV: as colunas não estão "
                              "separadas por ponto e vírgula, tabulação ou vírgula.");

    CsvTable t;
    t.separator = sep;
    bool unterminated = false;
    t.rows = splitRows(text, sep, &t.lineNumbers, &unterminated);
    if (unterminated)
        return QStringLiteral("O arquivo está incompleto: ele termina no meio de um texto entre "
                              "aspas (linha %1).")
            .arg(t.lineNumbers.isEmpty() ? 1 : t.lineNumbers.last());
    if (t.rows.isEmpty())
        return QStringLiteral("O arquivo está vazio.");
    const QStringList &first = t.rows[0];
    // The first row is a header only when none of its fields reads as a date or an amount.
    t.hasHeader = std::none_of(first.begin(), first.end(),
                               [](const QString &f) { return isDate(f) || isAmount(f); });
    *out = t;
    return {};
}

// The checks run in order and only the first failing one is reported; the last refuses a column
// chosen twice, such as date and id both 0.
QString CsvMapping::problem() const
{
    if (date < 0)
        return QStringLiteral("Escolha a coluna da data.");
    if (description < 0)
        return QStringLiteral("Escolha a coluna da descrição.");
    const bool split = debit >= 0 || credit >= 0;
    if (amount < 0 && !split)
        return QStringLiteral("Escolha a coluna do valor, ou as colunas de débito e crédito.");
    if (amount >= 0 && split)
        return QStringLiteral("Escolha a coluna do valor ou as colunas de débito e crédito, não "
                              "as três.");
    QList<int> used;
    for (int c : {date, description, amount, debit, credit, id}) {
        if (c < 0)
            continue;
        if (used.contains(c))
            return QStringLiteral("Uma coluna foi escolhida para mais de um campo.");
        used << c;
    }
    return {};
}

QString CsvMapping::toText() const
{
    return QStringLiteral("cabecalho=%1;data=%2;descricao=%3;valor=%4;debito=%5;credito=%6;id=%7")
        .arg(hasHeader ? 1 : 0)
        .arg(date)
        .arg(description)
        .arg(amount)
        .arg(debit)
        .arg(credit)
        .arg(id);
}

// A part with no name before '=' or no integer after it makes the whole text give the default
// mapping, all columns -1; unknown names are kept but never read, and a missing name gives -1.
CsvMapping CsvMapping::fromText(const QString &text)
{
    CsvMapping m;
    QHash<QString, int> values;
    for (const QString &part : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const int eq = int(part.indexOf(QLatin1Char('=')));
        bool ok = false;
        const int v = part.mid(eq + 1).toInt(&ok);
        if (eq <= 0 || !ok)
            return CsvMapping();
        values.insert(part.left(eq), v);
    }
    m.hasHeader = values.value(QStringLiteral("cabecalho")) == 1;
    m.date = values.value(QStringLiteral("data"), -1);
    m.description = values.value(QStringLiteral("descricao"), -1);
    m.amount = values.value(QStringLiteral("valor"), -1);
    m.debit = values.value(QStringLiteral("debito"), -1);
    m.credit = values.value(QStringLiteral("credito"), -1);
    m.id = values.value(QStringLiteral("id"), -1);
    return m;
}

bool CsvMapping::operator==(const CsvMapping &o) const
{
    return toText() == o.toText();
}

namespace {

/// The columns whose header names say what they hold.
void guessByNames(const CsvTable &table, CsvMapping &m)
{
    for (int c = 0; c < table.columnCount(); ++c) {
        const QString name = plainName(cell(table.rows[0], c));
        auto take = [&](int &slot, std::initializer_list<const char *> words) {
            if (slot < 0 && nameIs(name, words)) {
                slot = c;
                return true;
            }
            return false;
        };
        // The || chain stops at the first field a column fills, so a column takes at most one
        // field, tried as date, debit, credit, value, description, id; each field keeps the first
        // column that matches.
        take(m.date, {"data", "date", "dt"}) || take(m.debit, {"debito", "saida", "debit"}) ||
            take(m.credit, {"credito", "entrada", "credit"}) ||
            take(m.amount, {"valor", "value", "amount", "quantia", "montante"}) ||
            take(m.description, {"descricao", "historico", "lancamento", "memo", "estabelecimento",
                                 "description", "titulo"}) ||
            take(m.id, {"identificador", "id", "fitid", "documento", "doc", "nsu"});
    }
    // A value column wins over debit and credit found beside it, since problem() refuses all three
    // together.
    if (m.amount >= 0 && (m.debit >= 0 || m.credit >= 0))
        m.debit = m.credit = -1;
}

/// The columns still unknown, by their values in the first rows: the first column of dates,
/// the first of amounts, and the one of the longest texts for the description.
void guessByValues(const CsvTable &table, CsvMapping &m)
{
    const int first = m.hasHeader ? 1 : 0;
    const int last = std::min(int(table.rows.size()), first + 20);
    // A column passes when each non-empty cell among the first 20 data rows passes test and at
    // least one is non-empty, so an all-empty column is never taken for dates or values.
    auto all = [&](int c, bool (*test)(const QString &)) {
        bool any = false;
        for (int r = first; r < last; ++r) {
            const QString v = cell(table.rows[r], c);
            if (v.isEmpty())
                continue;
            if (!test(v))
                return false;
            any = true;
        }
        return any;
    };
    auto used = [&](int c) {
        return c == m.date || c == m.description || c == m.amount || c == m.debit ||
               c == m.credit || c == m.id;
    };
    const int columns = table.columnCount();
    for (int c = 0; c < columns && m.date < 0; ++c)
        if (!used(c) && all(c, isDate))
            m.date = c;
    // A value column is searched for only when neither it nor debit or credit was named.
    if (m.amount < 0 && m.debit < 0 && m.credit < 0)
        for (int c = 0; c < columns && m.amount < 0; ++c)
            if (!used(c) && all(c, isAmount))
                m.amount = c;
    if (m.description >= 0)
        return;
    // The description is the free column with the most characters over those rows, the earlier one
    // on a tie; it stays -1 when every free column is empty.
    qsizetype longest = 0;
    for (int c = 0; c < columns; ++c) {
        if (used(c))
            continue;
        qsizetype length = 0;
        for (int r = first; r < last; ++r)
            length += cell(table.rows[r], c).size();
        if (length > longest) {
            longest = length;
            m.description = c;
        }
    }
}

/// The line that row gives under mapping; the message to show when it cannot be read.
QString lineOf(const QStringList &row, int line, const CsvMapping &mapping, DecimalMark decimal,
               StatementLine *out)
{
    // One more than the highest chosen column: with date 0, description 1 and value 4 a row needs
    // 5 fields, and one with 3 is reported incomplete.
    const int needed = std::max({mapping.date, mapping.description, mapping.amount, mapping.debit,
                                 mapping.credit, mapping.id}) +
                       1;
    if (row.size() < needed)
        return QStringLiteral("A linha %1 do arquivo está incompleta: ela tem %2 colunas, e são "
                              "esperadas %3.")
            .arg(line)
            .arg(row.size())
            .arg(needed);
    const QString dateText = cell(row, mapping.date);
    StatementLine l;
    l.date = parseStatementDate(dateText);
    if (!l.date.isValid())
        return QStringLiteral("Na linha %1 do arquivo, \"%2\" não é uma data válida (use "
                              "dd/mm/aaaa ou aaaa-mm-dd).")
            .arg(line)
            .arg(dateText);
    // A value column, or a debit (taken as spent whatever its sign) and a credit.
    const struct
    {
        int column;
        int sign;
    } columns[] = {{mapping.amount, 0}, {mapping.debit, -1}, {mapping.credit, 1}};
    // The value column is always read; debit and credit are skipped when empty or when an earlier
    // column already gave a non-zero amount, so debit "50" with credit "20" gives -50, and an
    // empty debit with credit "200" gives 200.
    for (const auto &c : columns) {
        const QString text = cell(row, c.column);
        if (c.column < 0 || (c.sign != 0 && (text.isEmpty() || l.amount != 0)))
            continue;
        double v = 0;
        if (!parseStatementAmount(text, &v, decimal))
            return QStringLiteral("Na linha %1 do arquivo, \"%2\" não é um valor válido.")
                .arg(line)
                .arg(text);
        // A debit of 150 or -150 gives -150; a credit is always positive.
        l.amount = c.sign == 0 ? v : c.sign * std::abs(v);
    }
    l.description = cell(row, mapping.description);
    l.fitid = cell(row, mapping.id);
    *out = l;
    return {};
}

} // namespace

CsvMapping guessCsvMapping(const CsvTable &table)
{
    CsvMapping m;
    m.hasHeader = table.hasHeader;
    if (m.hasHeader && !table.rows.isEmpty())
        guessByNames(table, m);
    guessByValues(table, m);
    return m;
}

QString csvStatement(const CsvTable &table, const CsvMapping &mapping, Statement *out)
{
    const QString problem = mapping.problem();
    if (!problem.isEmpty())
        return problem;
    const int first = mapping.hasHeader ? 1 : 0;
    // Value texts of all data rows, dated or not, go to one detection, so the whole file is read
    // with one decimal mark.
    QStringList amounts;
    for (int r = first; r < table.rows.size(); ++r)
        for (int c : {mapping.amount, mapping.debit, mapping.credit})
            if (c >= 0 && !cell(table.rows[r], c).isEmpty())
                amounts << cell(table.rows[r], c);
    const DecimalMark decimal = detectDecimalMark(amounts);

    Statement s;
    s.kind = Statement::Kind::Csv;
    for (int r = first; r < table.rows.size(); ++r) {
        // A row without a date is no line (a total, a note).
        if (cell(table.rows[r], mapping.date).isEmpty())
            continue;
        StatementLine l;
        // The line reported is the file line the row starts on, or the row's index plus one when
        // no number is kept for it.
        const QString error =
            lineOf(table.rows[r], table.lineNumbers.value(r, r + 1), mapping, decimal, &l);
        if (!error.isEmpty())
            return error;
        l.account = s.accountKey();
        s.lines << l;
    }
    if (s.lines.isEmpty())
        return QStringLiteral("O extrato não tem lançamentos.");
    finishLines(s.lines);
    s.completePeriod();
    *out = s;
    return {};
}

QString openStatementFile(const QString &path, StatementFile *out)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return openProblem(file);
    const QByteArray bytes = file.readAll();
    file.close();
    const QString suffix = QFileInfo(path).suffix().toLower();
    StatementFile f;
    // OFX is chosen by content or by an .ofx name in any case; readOfxStatement then gets the path
    // rather than the bytes already read.
    if (looksLikeOfx(bytes) || suffix == QLatin1String("ofx")) {
        f.kind = StatementFile::Kind::Ofx;
        const QString error = readOfxStatement(path, &f.statement);
        if (!error.isEmpty())
            return error;
    } else {
        f.kind = StatementFile::Kind::Csv;
        const QString error = readCsvTable(bytes, &f.table);
        if (!error.isEmpty())
            return error;
    }
    *out = f;
    return {};
}

} // namespace lx::finance
