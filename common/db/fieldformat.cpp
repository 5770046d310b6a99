/*
 * Converts between what the user types or sees and stored values, under one regional locale.
 * regionalLocale and applyRegionalSettings fix that locale as the default, so the QLocale() calls
 * in the other functions follow it. Dates go through parseDate and formatDate in dd/MM/yyyy, and
 * numbers through parseNumber after the currency sign is stripped. displayText gives the grid form
 * of a value, and editText gives the form an edit box shows, which parseNumber and parseDate read
 * back.
 */
#include "db/fieldformat.h"

#include "db/dberror.h"

#include <QLocale>
#include <QStringList>
#include <QTime>

#include <cmath>

namespace lx {

QLocale regionalLocale(const QLocale &system)
{
    // Only the C locale is replaced; any real regional setting is kept as it is.
    if (system.language() == QLocale::C)
        return QLocale(QLocale::Portuguese, QLocale::Brazil);
    return system;
}

void applyRegionalSettings()
{
    // Functions that use QLocale() follow this only after the call, so it belongs early in
    // start-up.
    QLocale::setDefault(regionalLocale());
}

namespace {

/// Drops the currency sign (before or after the digits, with or without a space) and the
/// spaces around it, keeping a minus sign written on either side of it.
QString withoutCurrency(QString t, const QLocale &locale)
{
    const auto isSpace = [](QChar c) { return c.isSpace() || c == QChar(0x00A0); };
    const auto trim = [&](QString s) {
        while (!s.isEmpty() && isSpace(s.front()))
            s.remove(0, 1);
        while (!s.isEmpty() && isSpace(s.back()))
            s.chop(1);
        return s;
    };
    t = trim(t);
    QString minus;
    // Only a leading minus counts. "-R$ 5,00" gives "-" plus "5,00", while in "R$ -5,00" the minus
    // stays in place once the sign is dropped.
    if (t.startsWith(locale.negativeSign()) || t.startsWith(QLatin1Char('-'))) {
        minus = QStringLiteral("-");
        t = trim(t.mid(1));
    }
    // The symbol and the ISO code are tried in turn, at either end and in any case, so "10 brl"
    // gives "10" in pt_BR.
    for (const QString &sign : {locale.currencySymbol(QLocale::CurrencySymbol),
                                locale.currencySymbol(QLocale::CurrencyIsoCode)}) {
        if (sign.isEmpty())
            continue;
        if (t.startsWith(sign, Qt::CaseInsensitive))
            t = trim(t.mid(sign.size()));
        else if (t.endsWith(sign, Qt::CaseInsensitive))
            t = trim(t.left(t.size() - sign.size()));
    }
    return minus + t;
}

/// The number of a date part: only digits, between minDigits and maxDigits of them, once the
/// blanks around them are dropped; -1 otherwise.
int datePart(const QString &part, int minDigits, int maxDigits)
{
    const QString t = part.trimmed();
    // The length is checked on the trimmed text, so " 5" passes as "5" for a day but "025" does
    // not.
    if (t.size() < minDigits || t.size() > maxDigits)
        return -1;
    for (const QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
    return t.toInt();
}

} // namespace

QDate parseDate(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char('/'));
    // Exactly three slash-separated parts are needed, so "5/3/2025/1" and "5-3-2025" are both
    // rejected.
    if (parts.size() != 3)
        return {};
    const int day = datePart(parts[0], 1, 2);
    const int month = datePart(parts[1], 1, 2);
    const int year = datePart(parts[2], 4, 4);
    if (day < 0 || month < 0 || year < 0)
        return {};
    // QDate rejects impossible values itself, so day 31 of month 2 or month 0 gives an invalid
    // date.
    return QDate(year, month, day);
}

QDate requireDate(const QString &text)
{
    const QDate date = parseDate(text);
    if (!date.isValid())
        throw DbError(QStringLiteral("'%1' não é uma data válida.").arg(text));
    return date;
}

QString formatDate(const QDate &date)
{
    return date.toString(dateFormat);
}

double roundToCents(double value)
{
    // To a millionth first, which drops the binary noise (1.005 is held as 1.00499999…), then
    // to the cent; std::round takes halves away from zero.
    const double millionths = std::round(value * 1e6);
    return std::round(millionths / 1e4) / 100.0;
}

bool parseNumber(const QString &text, double *value, const QLocale &locale)
{
    const QString t = withoutCurrency(text, locale);
    // A lone "-" is rejected, which also covers "-R$" after the sign is stripped.
    if (t.isEmpty() || t == QLatin1String("-"))
        return false;
    bool ok = false;
    double d = locale.toDouble(t, &ok);
    // When the locale rejects the text, the C locale is tried, which reads "1234.50" with a dot as
    // the decimal point.
    if (!ok)
        d = QLocale::c().toDouble(t, &ok);
    if (ok)
        *value = d;
    return ok;
}

QString displayText(FieldType type, const QVariant &value)
{
    if (value.isNull())
        return {};
    switch (type) {
    case FieldType::Money:
        return QLocale().toCurrencyString(value.toDouble());
    case FieldType::Float:
        // Up to 15 significant digits, with trailing zeros dropped by the 'g' format.
        return QLocale().toString(value.toDouble(), 'g', 15);
    case FieldType::Date:
        return formatDate(value.toDate());
    case FieldType::Time:
        return value.toTime().toString(QStringLiteral("HH:mm"));
    case FieldType::Integer:
        return QString::number(value.toInt());
    case FieldType::Text:
        return value.toString();
    }
    return value.toString();
}

QString editText(FieldType type, const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return {};
    // The default locale without group separators, so 1234.5 as Money becomes "1234,50" in pt_BR,
    // which parseNumber reads back unchanged.
    QLocale plain;
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    switch (type) {
    case FieldType::Money:
        return plain.toString(value.toDouble(), 'f', 2);
    case FieldType::Float:
        return plain.toString(value.toDouble(), 'g', 15);
    // Dates, times, integers and text are edited in the same form they are shown.
    default:
        return displayText(type, value);
    }
}

} // namespace lx
