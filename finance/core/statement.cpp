/*
 * Turns the raw pieces of a bank or card statement into values the importer can use. It decodes
 * text bytes as UTF-8 or Windows-1252, reads dates in compact, day/month/year and ISO forms, reads
 * amounts with either decimal mark and with sign marks, and builds account keys and captions.
 * Amount parsing runs in two steps: takeSigns strips the currency, blanks and sign marks and
 * reports the sign, then markOf picks the decimal mark, and the rest must be digits grouped by
 * three. finishLines runs last: it reduces descriptions and identifiers to characters Windows-1252
 * holds and gives each line that lacks an identifier a repeatable one.
 */
#include "finance/core/statement.h"

#include <QCryptographicHash>
#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>

#include <cmath>

namespace lx::finance {

namespace {

/// Windows-1252's characters at 0x80 to 0x9F; 0 where the code page has none.
const char16_t kCp1252High[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                  0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

bool inWindows1252(QChar c)
{
    // ASCII and 0xA0–0xFF are the same code points in Windows-1252; the 0x80–0x9F block holds
    // others, so those are looked up in the table, whose zero entries never match because of the u
    // test.
    if (c.unicode() < 0x80 || (c.unicode() >= 0xA0 && c.unicode() <= 0xFF))
        return true;
    for (char16_t u : kCp1252High)
        if (u && u == c.unicode())
            return true;
    return false;
}

/// The text with what Windows-1252 (the database's character set) cannot hold replaced: an
/// accented letter by its plain letter where that helps, anything else by '?'; control
/// characters become spaces, and runs of spaces one space.
QString storable(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate()) {
            // One character outside the basic plane, such as an emoji.
            out += QLatin1Char('?');
            // Skipping the low half gives one '?' per character, not two; a lone high surrogate
            // still becomes a single '?'.
            if (i + 1 < text.size() && text[i + 1].isLowSurrogate())
                ++i;
        } else if (c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() < 0xA0)) {
            // C0 controls, DEL and the C1 range become spaces, which simplified() then merges with
            // their neighbours.
            out += QLatin1Char(' ');
        } else if (inWindows1252(c)) {
            out += c;
        } else {
            // Compatibility decomposition splits a letter from its marks, so 'ă', which the code
            // page lacks, becomes 'a'; the first character must itself be storable and not a
            // control, else '?'.
            const QString plain = QString(c).normalized(QString::NormalizationForm_KD);
            out += !plain.isEmpty() && inWindows1252(plain[0]) && plain[0].unicode() >= 0x20
                       ? plain[0]
                       : QLatin1Char('?');
        }
    }
    // simplified() trims both ends and turns every run of whitespace into a single space.
    return out.simplified();
}

bool allDigits(const QStringView s)
{
    // Empty is not all digits, so callers that accept an empty part test for emptiness before
    // calling.
    if (s.isEmpty())
        return false;
    for (const QChar c : s)
        if (!c.isDigit())
            return false;
    return true;
}

} // namespace

QString Statement::accountKey() const
{
    // Csv leaves the switch and takes the fixed key, so every CSV file shares one account key.
    switch (kind) {
    case Kind::Bank:
        return QStringLiteral("%1/%2/%3").arg(bank, branch, account);
    case Kind::CreditCard:
        return QStringLiteral("CARTAO/%1").arg(account);
    case Kind::Csv:
        break;
    }
    return QStringLiteral("CSV");
}

QString Statement::accountText() const
{
    if (kind == Kind::Csv)
        return QStringLiteral("Arquivo CSV (sem dados da conta)");
    if (kind == Kind::CreditCard)
        return QStringLiteral("Cartão de crédito %1").arg(account);
    QStringList parts;
    if (!bank.isEmpty())
        parts << QStringLiteral("Banco %1").arg(bank);
    if (!branch.isEmpty())
        parts << QStringLiteral("agência %1").arg(branch);
    if (!account.isEmpty())
        parts << QStringLiteral("conta %1").arg(account);
    return parts.isEmpty() ? QStringLiteral("Conta não informada no arquivo")
                           : parts.join(QStringLiteral(", "));
}

void Statement::completePeriod()
{
    QDate first, last;
    for (const StatementLine &l : lines) {
        if (!first.isValid() || l.date < first)
            first = l.date;
        if (!last.isValid() || l.date > last)
            last = l.date;
    }
    if (!start.isValid() || (first.isValid() && first < start))
        start = first;
    if (!end.isValid() || (last.isValid() && last > end))
        end = last;
}

QDate parseStatementDate(const QString &text)
{
    const QString t = text.trimmed();
    // The compact form allows HHMMSS, fractional seconds and a bracketed zone after the date, but
    // only the first eight digits are used, so neither time nor zone moves the day.
    static const QRegularExpression compact(QStringLiteral("^(\\d{4})(\\d{2})(\\d{2})(\\d{6})?"
                                                           "(\\.\\d+)?(\\[[^\\]]*\\])?$"));
    static const QRegularExpression dmy(QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{4})$"));
    static const QRegularExpression iso(
        QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})([T ]\\d{2}:\\d{2}(:\\d{2})?)?$"));
    QRegularExpressionMatch m = compact.match(t);
    // QDate built from out-of-range parts, such as month 13, is invalid, so such text gives an
    // invalid date rather than a shifted one.
    if (m.hasMatch() || (m = iso.match(t)).hasMatch())
        return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    if ((m = dmy.match(t)).hasMatch())
        return QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    return {};
}

namespace {

/// Takes the currency sign, blanks and every sign and debit or credit mark off text; returns
/// whether they make the amount negative.
bool takeSigns(QString &t)
{
    t.remove(QStringLiteral("R$"));
    t.remove(QLatin1Char(' '));
    t.remove(QChar(0x00A0));
    t.remove(QLatin1Char('\t'));
    bool negative = false;
    // Marks come off in a fixed order: parentheses, then a trailing D or C, then a trailing minus,
    // then a leading minus or plus. Each negative mark flips the sign, so "-10,00 D" turns
    // negative at D and back to positive at the leading minus.
    if (t.startsWith(QLatin1Char('(')) && t.endsWith(QLatin1Char(')'))) {
        negative = true;
        t = t.mid(1, t.size() - 2);
    }
    // C marks a credit and only comes off; it never changes the sign.
    if (t.endsWith(QLatin1Char('D'), Qt::CaseInsensitive)) {
        negative = !negative;
        t.chop(1);
    } else if (t.endsWith(QLatin1Char('C'), Qt::CaseInsensitive)) {
        t.chop(1);
    }
    if (t.endsWith(QLatin1Char('-'))) {
        negative = !negative;
        t.chop(1);
    }
    if (t.startsWith(QLatin1Char('-'))) {
        negative = !negative;
        t.remove(0, 1);
    } else if (t.startsWith(QLatin1Char('+'))) {
        t.remove(0, 1);
    }
    t.remove(QStringLiteral("R$"));
    return negative;
}

/// The decimal mark of an amount of digits, '.' and ','; null for none.
QChar markOf(const QString &t, DecimalMark decimal)
{
    // When both marks appear, the later one separates the cents: "1.234,56" gives ','. One mark
    // appearing twice can only be grouping, as in "1.234.567". A single mark is settled by
    // decimal, and Either takes it as the mark, so "1,500" reads as one and a half.
    const int dot = int(t.lastIndexOf(QLatin1Char('.')));
    const int comma = int(t.lastIndexOf(QLatin1Char(',')));
    if (dot >= 0 && comma >= 0)
        return dot > comma ? QLatin1Char('.') : QLatin1Char(',');
    if (dot < 0 && comma < 0)
        return {};
    const QChar sep = dot >= 0 ? QLatin1Char('.') : QLatin1Char(',');
    if (t.count(sep) > 1)
        return {};
    if (decimal == DecimalMark::Comma)
        return sep == QLatin1Char(',') ? sep : QChar();
    if (decimal == DecimalMark::Dot)
        return sep == QLatin1Char('.') ? sep : QChar();
    return sep;
}

} // namespace

bool parseStatementAmount(const QString &text, double *value, DecimalMark decimal)
{
    QString t = text;
    const bool negative = takeSigns(t);
    if (t.isEmpty())
        return false;
    for (const QChar c : t)
        if (!c.isDigit() && c != QLatin1Char('.') && c != QLatin1Char(','))
            return false;

    const QChar mark = markOf(t, decimal);
    QString whole = t, cents;
    if (!mark.isNull()) {
        // The last occurrence splits whole from cents; cents may be empty, as in "10,".
        const int pos = int(t.lastIndexOf(mark));
        whole = t.left(pos);
        cents = t.mid(pos + 1);
        if (!cents.isEmpty() && !allDigits(cents))
            return false;
    }
    // What is left of the mark is digits in groups of three after the first.
    const QChar group = mark == QLatin1Char(',') ? QLatin1Char('.')
                        : mark == QLatin1Char('.') || !whole.contains(QLatin1Char('.'))
                            ? QLatin1Char(',')
                            : QLatin1Char('.');
    // The grouping character is the other mark. With no mark, a dot in the whole part means dots
    // group: "1.500" under Comma has no mark, splits into 1 and 500, and gives 1500.
    const QStringList groups = whole.split(group);
    // The first group may be empty only when it is the only one, as in ",50", which gives 0.50.
    // Every later group needs exactly three digits, so "1.23,00" is refused.
    for (int i = 0; i < groups.size(); ++i) {
        const QString &g = groups[i];
        if (i == 0 ? (!g.isEmpty() && !allDigits(g)) || (g.isEmpty() && groups.size() > 1)
                   : g.size() != 3 || !allDigits(g))
            return false;
    }
    const QString digits = groups.join(QString());
    if (digits.isEmpty() && cents.isEmpty())
        return false;
    bool ok = false;
    const double v = (QString(digits.isEmpty() ? QStringLiteral("0") : digits) + QLatin1Char('.') +
                      (cents.isEmpty() ? QStringLiteral("0") : cents))
                         .toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return false;
    *value = negative ? -v : v;
    return true;
}

QString openProblem(const QFile &file)
{
    if (!file.exists())
        return QStringLiteral("O arquivo não foi encontrado.");
    return QStringLiteral("Não foi possível abrir o arquivo para leitura.");
}

QString fromWindows1252(const QByteArray &bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        // Bytes below 0x80 and from 0xA0 keep their code point. In 0x80–0x9F the table's character
        // is used; an unassigned byte passes as its C1 code point, which storable later turns into
        // a space.
        if (b >= 0x80 && b < 0xA0 && kCp1252High[b - 0x80])
            out += QChar(kCp1252High[b - 0x80]);
        else
            out += QChar(b);
    }
    return out;
}

bool isUtf8BeyondAscii(const QByteArray &bytes)
{
    bool beyond = false;
    for (const char ch : bytes)
        if (static_cast<unsigned char>(ch) >= 0x80) {
            beyond = true;
            break;
        }
    // Pure ASCII returns false before any decoding, so true needs a high byte and a whole buffer
    // that decodes without error.
    if (!beyond)
        return false;
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString decoded = utf8(bytes);
    return !utf8.hasError();
}

QString decodeStatementText(const QByteArray &bytes)
{
    QByteArray b = bytes;
    // The byte-order mark comes off before either decoding, so it never shows as a character, nor
    // as three letters under Windows-1252.
    if (b.startsWith("\xEF\xBB\xBF"))
        b.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString decoded = utf8(b);
    // One invalid sequence anywhere sends the whole text to Windows-1252; there is no choice per
    // line.
    if (!utf8.hasError())
        return decoded;
    return fromWindows1252(b);
}

DecimalMark detectDecimalMark(const QStringList &amounts)
{
    // The pattern takes the mark followed by one or two digits at the end, allowing a trailing D,
    // C or minus and a closing parenthesis. "1.234,56 D" votes comma; "1,500" votes for neither. A
    // tie, including no votes, gives Comma.
    static const QRegularExpression lastMark(
        QStringLiteral("([.,])(\\d{1,2})\\s*[DdCc-]?\\)?\\s*$"));
    int commas = 0, dots = 0;
    for (const QString &a : amounts) {
        const QRegularExpressionMatch m = lastMark.match(a);
        if (!m.hasMatch())
            continue;
        if (m.captured(1) == QLatin1String(","))
            ++commas;
        else
            ++dots;
    }
    return dots > commas ? DecimalMark::Dot : DecimalMark::Comma;
}

void finishLines(QList<StatementLine> &lines)
{
    // seen counts lines per key as the loop goes, so two identical lines get "#hash.1" and
    // "#hash.2" in file order, and reading the file again repeats them.
    QHash<QString, int> seen;
    for (StatementLine &l : lines) {
        l.description = storable(l.description);
        // A line with its own identifier keeps it, reduced to storable characters, and never
        // enters seen.
        if (!l.fitid.trimmed().isEmpty()) {
            l.fitid = storable(l.fitid);
            continue;
        }
        // The key uses the cleaned description in capitals and the amount in whole cents (-12.5
        // gives -1250), so case and spacing alone do not tell lines apart.
        const QString key = QStringLiteral("%1|%2|%3")
                                .arg(l.date.toString(Qt::ISODate))
                                .arg(std::llround(l.amount * 100))
                                .arg(l.description.toUpper());
        const int n = seen.value(key);
        seen.insert(key, n + 1);
        const QByteArray hash =
            QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
        l.fitid = QStringLiteral("#%1.%2").arg(QString::fromLatin1(hash)).arg(n + 1);
    }
}

} // namespace lx::finance
