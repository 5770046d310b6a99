#pragma once

#include <QByteArray>
#include <QDate>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace lx::finance {

/// One line of a bank or credit-card statement, as the file gives it.
struct StatementLine
{
    QString account; ///< the key of the account it belongs to (Statement::accountKey)
    QString fitid;   ///< the bank's identifier of the line; made up where the file has none
    QDate date;
    double amount = 0; ///< negative for a debit (an expense), positive for a credit (a receipt)
    QString description;

    bool isExpense() const { return amount < 0; }
};

/// What a statement file holds: the account, the period, the closing balance and the lines in
/// the file's order.
struct Statement
{
    enum class Kind { Bank, CreditCard, Csv };
    Kind kind = Kind::Bank;
    QString bank;    ///< bank number; empty where the file has none
    QString branch;  ///< agency
    QString account; ///< account or card number
    QDate start;     ///< the period the file covers; the lines' first and last dates where it
    QDate end;       ///< says none
    std::optional<double> closingBalance;
    QList<StatementLine> lines;

    /// What tells this account apart from others in the imported lines ("0341/1234/56789-0",
    /// "CARTAO/5555...", "CSV").
    QString accountKey() const;
    /// The account as the import window's header shows it.
    QString accountText() const;
    /// Fills in start and end from the lines where the file gave none.
    void completePeriod();
};

/// The date at the start of a statement's date text: "20241115", "20241115120000" and
/// "20241115120000[-3:BRT]" give 15/11/2024 (the bank's own calendar day, whatever the time
/// zone), as do "15/11/2024" and "2024-11-15". Invalid for anything else.
QDate parseStatementDate(const QString &text);

/// Which of '.' and ',' separates the cents in a text that has one of them only, once.
enum class DecimalMark {
    Either, ///< whichever it is (OFX: amounts carry no thousands separators)
    Comma,  ///< "1.500" is fifteen hundred, "50,5" fifty and a half
    Dot,    ///< "1,500" is fifteen hundred, "50.5" fifty and a half
};

/// An amount as banks write it: "-50.00", "-50,00", "1.234,56", "1,234.56", "R$ -10,00",
/// "(10,00)" and "10,00 D" (negative), "10,00 C". Where a text has both marks the last one
/// separates the cents; where it has one, decimal says. Returns false for anything else.
bool parseStatementAmount(const QString &text, double *value,
                          DecimalMark decimal = DecimalMark::Either);
/// The decimal mark of a column of amounts: the one that most of them end with, followed by
/// one or two digits; a comma where none tells.
DecimalMark detectDecimalMark(const QStringList &amounts);

/// Text bytes as UTF-8 when they are valid UTF-8, Windows-1252 otherwise; a UTF-8 byte-order
/// mark is dropped.
QString decodeStatementText(const QByteArray &bytes);
/// Windows-1252 bytes as text (Latin-1 with the printable characters of 0x80 to 0x9F).
QString fromWindows1252(const QByteArray &bytes);
/// Whether bytes are valid UTF-8 holding something beyond ASCII.
bool isUtf8BeyondAscii(const QByteArray &bytes);

/// Makes the lines ready to show and store: descriptions and identifiers in characters the
/// database holds (Windows-1252; others become their plain letter or '?'), and every line
/// without an identifier one made of its date, value and description and of how many such
/// lines came before it in the file, so that the same file read again gives the same
/// identifiers and two equal lines stay two lines.
void finishLines(QList<StatementLine> &lines);

/// The statement read from a file: an OFX file (by libofx) or a CSV file needs to be told which
/// one. Returns the message to show when the file cannot be read (nothing read), empty when it
/// was read.
QString readOfxStatement(const QString &path, Statement *out);

/// Why a file could not be opened for reading, as the message to show.
QString openProblem(const QFile &file);

/// Whether the file's first bytes look like OFX (an OFX header or an <OFX> element).
bool looksLikeOfx(const QByteArray &head);

} // namespace lx::finance
