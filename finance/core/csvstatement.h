#pragma once

#include "finance/core/statement.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace lx::finance {

/// A CSV file split into rows and fields, before its columns are known.
struct CsvTable
{
    QChar separator;
    QList<QStringList> rows; ///< every line that is not blank, the header too
    QList<int> lineNumbers;  ///< the file line each row starts on, from 1
    bool hasHeader = false;  ///< whether the first row looks like column names

    /// The most fields a row has.
    int columnCount() const;
    /// How the mapping window names the columns: the header's names when header is true,
    /// "Coluna 1", "Coluna 2", ... otherwise, each followed by an example of its values.
    QStringList columnNames(bool header) const;
    /// What files of the same layout share: their header, or without one the separator and
    /// the number of columns. A SHA-1 in hexadecimal.
    QString signature(bool header) const;
};

/// Splits a CSV file: text in UTF-8 or Windows-1252, fields separated by ';', tab or ',' (the
/// one that splits the lines evenly), quoted with '"' where they hold the separator. Returns
/// the message to show when the file is not such a file, empty when it was split.
QString readCsvTable(const QByteArray &bytes, CsvTable *out);

/// Which column holds what; -1 for none. Either one value column (negative for debits) or
/// separate debit and credit columns.
struct CsvMapping
{
    bool hasHeader = false;
    int date = -1;
    int description = -1;
    int amount = -1;
    int debit = -1;
    int credit = -1;
    int id = -1; ///< the bank's identifier of a line; optional

    /// What is missing or wrong, as the message to show; empty when the mapping can be used.
    QString problem() const;
    /// The mapping as stored with its layout, and back; fromText gives an unusable mapping for
    /// a text it does not know.
    QString toText() const;
    static CsvMapping fromText(const QString &text);
    bool operator==(const CsvMapping &o) const;
};

/// A first proposal: by the header's names where there is a header, by the values otherwise.
CsvMapping guessCsvMapping(const CsvTable &table);

/// The statement the rows give under mapping: a row whose date column is empty is left out;
/// a date or value that does not read stops it. Returns the message to show (with the line
/// of the file), empty when it was read.
QString csvStatement(const CsvTable &table, const CsvMapping &mapping, Statement *out);

/// What a statement file holds once opened: an OFX statement read whole, or a CSV file split
/// into rows that still needs its mapping.
struct StatementFile
{
    enum class Kind { Ofx, Csv };
    Kind kind = Kind::Ofx;
    Statement statement; ///< OFX
    CsvTable table;      ///< CSV
};

/// Opens a statement file: OFX when its content or its name says so, CSV otherwise. Returns
/// the message to show when it cannot be read, empty when it was.
QString openStatementFile(const QString &path, StatementFile *out);

} // namespace lx::finance
