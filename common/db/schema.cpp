/*
 * Describes the application's tables in code and turns that description into Firebird DDL.
 * buildTables assembles each TableDef from small column helpers and attaches the windows' labels;
 * tables() builds that list once, and every other function here reads it. tableDdl gives a table's
 * CREATE TABLE and its indexes. ddl orders every statement a new file needs, and createDatabase
 * runs them one transaction each through the client library. ensureTable creates a single missing
 * table, and upgrade moves each column whose collation differs from the description onto a domain
 * of its own.
 */
#include "db/schema.h"

#include "db/connection.h"
#include "db/dberror.h"
#include "db/fbstatus.h"

#include <QFileInfo>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include <ibase.h>

namespace lx::schema {
namespace {

// size is read only for Text columns, by sqlType, so other types leave it 0.
ColumnDef col(const char *name, FieldType type, int size = 0, bool required = false)
{
    return ColumnDef{QString::fromLatin1(name), type, size, required, {}, {}};
}
ColumnDef key(const char *name)
{
    // A key column is always a required INTEGER; tableDdl names the first such column in the
    // table's primary key constraint.
    ColumnDef c = col(name, FieldType::Integer, 0, true);
    c.key = true;
    return c;
}
ColumnDef text(const char *name, int size)
{
    return col(name, FieldType::Text, size);
}
ColumnDef text(const char *name, int size, const QString &collation)
{
    ColumnDef c = col(name, FieldType::Text, size);
    c.collation = collation;
    return c;
}
ColumnDef integer(const char *name)
{
    return col(name, FieldType::Integer);
}
ColumnDef money(const char *name)
{
    return col(name, FieldType::Money);
}
ColumnDef date(const char *name)
{
    return col(name, FieldType::Date);
}

// The names the windows give the columns, used where a message has to name one.
const char *const kColumnLabels[][2] = {
    {"GASCODIGO", "Código"},
    {"GASVALOR", "Valor"},
    {"GASDATA", "Data"},
    {"GASDESCRICAO", "Descrição"},
    {"GASTIPO", "Tipo"},
    {"GASUSUARIO", "Usuário"},
    {"GASMES", "Mês"},
    {"GASANO", "Ano"},
    {"RECCODIGO", "Código"},
    {"RECVALOR", "Valor"},
    {"RECDATA", "Data"},
    {"RECDESCRICAO", "Descrição"},
    {"RECTIPO", "Tipo"},
    {"RECUSUARIO", "Usuário"},
    {"RECMES", "Mês"},
    {"RECANO", "Ano"},
    {"TGACODIGO", "Código"},
    {"TGADESCRICAO", "Descrição"},
    {"TRECODIGO", "Código"},
    {"TREDESCRICAO", "Descrição"},
    {"CAICODIGO", "Código"},
    {"CAIMES", "Mês"},
    {"CAINOMEMES", "Nome do Mês"},
    {"CAIANO", "Ano"},
    {"CAIVALORDISPONIVEL", "Disponível"},
    {"CAIVALORGASTO", "Gasto"},
    {"CAIVALORRECEBIDO", "Recebido"},
    {"CAIUSUARIO", "Usuário"},
    {"CONCODIGO", "Código"},
    {"CONVALOR", "Valor Total"},
    {"CONJUROS", "Juros"},
    {"CONTIPOJUROS", "Tipo de Juros"},
    {"CONSITUACAO", "Situação"},
    {"CONVEZES", "Número de Vezes"},
    {"CONDATA", "Data"},
    {"CONVENCIMENTO", "Vencimento(1ª Parcela)"},
    {"CONPAGAMENTO", "Pagamento"},
    {"CONDESCRICAO", "Descrição"},
    {"CONTIPO", "Tipo"},
    {"CONENTRADA", "Valor da Entrada"},
    {"CONPOSSUIENTRADA", "Possui Entrada"},
    {"CPACODIGO", "Código"},
    {"CPAVALOR", "Valor"},
    {"CPADATAVENC", "Vencimento"},
    {"CPADATAPAG", "Data de Pagamento"},
    {"CPADATA", "Data"},
    {"CPAVEZES", "Parcela"},
    {"CPASITUACAO", "Situação"},
    {"CPATIPO", "Tipo"},
    {"CPADESCRICAO", "Descrição"},
    {"CPACONTA", "Conta"},
    {"USUCODIGO", "Código"},
    {"USULOGIN", "Usuário"},
    {"USUSENHA", "Senha"},
    {"CODIGO", "Código"},
    {"NOME", "Nome"},
    {"TELEFONE1", "Telefone"},
    {"CELULAR", "Celular"},
    {"TELEFONE2", "Telefone 2"},
    {"EMAIL", "Email"},
    {"ENDERECO", "Endereço"},
    {"BAIRRO", "Bairro"},
    {"CIDADE", "Cidade"},
    {"FAX", "Fax"},
    {"TITULO", "Título"},
    {"DESCRICAO", "Descrição"},
    {"DATA", "Data"},
    {"HORA", "Hora"},
    {"EXTCODIGO", "Código"},
    {"EXTCONTA", "Conta"},
    {"EXTFITID", "Identificador"},
    {"EXTDATA", "Data"},
    {"EXTVALOR", "Valor"},
    {"EXTDESCRICAO", "Descrição"},
    {"EXTTABELA", "Lançado em"},
    {"EXTMOVIMENTO", "Movimento"},
    {"EXTTIPO", "Tipo"},
    {"MODCODIGO", "Código"},
    {"MODASSINATURA", "Assinatura"},
    {"MODCABECALHO", "Cabeçalho"},
    {"MODCOLUNAS", "Colunas"},
};

// Built once, on first use, from the pairs. A name used in several tables (CODIGO is in TCONTATO
// and TCOMPROMISSO) maps to one label. Names are read as Latin-1 and labels as UTF-8, since labels
// carry accents.
const QHash<QString, QString> &columnLabels()
{
    static const QHash<QString, QString> labels = [] {
        QHash<QString, QString> h;
        for (const auto &p : kColumnLabels)
            h.insert(QString::fromLatin1(p[0]), QString::fromUtf8(p[1]));
        return h;
    }();
    return labels;
}

QList<TableDef> buildTables()
{
    // The order here is the order tables() keeps, and the order in which ddl creates the tables.
    QList<TableDef> all = {
        {"TGASTO",
         {key("GASCODIGO"), money("GASVALOR"), date("GASDATA"), text("GASDESCRICAO", 80),
          integer("GASTIPO"), integer("GASUSUARIO"), integer("GASMES"), integer("GASANO")}},
        {"TRECEBIMENTO",
         {key("RECCODIGO"), money("RECVALOR"), date("RECDATA"), text("RECDESCRICAO", 80),
          integer("RECTIPO"), integer("RECUSUARIO"), integer("RECMES"), integer("RECANO")}},
        {"TTIPOGASTO", {key("TGACODIGO"), text("TGADESCRICAO", 40)}},
        {"TTIPORECEB", {key("TRECODIGO"), text("TREDESCRICAO", 40)}},
        {"TCAIXAMES",
         {key("CAICODIGO"), integer("CAIMES"), text("CAINOMEMES", 20), integer("CAIANO"),
          money("CAIVALORDISPONIVEL"), money("CAIVALORGASTO"), money("CAIVALORRECEBIDO"),
          integer("CAIUSUARIO")}},
        {"TCONTA",
         {key("CONCODIGO"), money("CONVALOR"), col("CONJUROS", FieldType::Float),
          text("CONTIPOJUROS", 20), text("CONSITUACAO", 20), integer("CONVEZES"), date("CONDATA"),
          date("CONVENCIMENTO"), date("CONPAGAMENTO"), text("CONDESCRICAO", 80), integer("CONTIPO"),
          money("CONENTRADA"), text("CONPOSSUIENTRADA", 10)}},
        {"TCONTPAG",
         {key("CPACODIGO"), money("CPAVALOR"), date("CPADATAVENC"), date("CPADATAPAG"),
          date("CPADATA"), integer("CPAVEZES"), text("CPASITUACAO", 20), integer("CPATIPO"),
          text("CPADESCRICAO", 80), integer("CPACONTA")}},
        {"TUSUARIO", {key("USUCODIGO"), text("USULOGIN", 20), text("USUSENHA", 20)}},
        {"TCONTATO",
         {key("CODIGO"), text("NOME", 50, namesCollation), text("TELEFONE1", 16),
          text("CELULAR", 16), text("TELEFONE2", 16), text("EMAIL", 50), text("ENDERECO", 100),
          text("BAIRRO", 50), text("CIDADE", 30), text("FAX", 16)}},
        {"TCOMPROMISSO",
         {key("CODIGO"), text("TITULO", 80), text("DESCRICAO", 400), date("DATA"),
          col("HORA", FieldType::Time)}},
        // Statement import: each bank line imported and the movement it became (EXTTABELA
        // names the movement's table, EXTMOVIMENTO its code), and the column layout chosen
        // for each kind of CSV file.
        {"TEXTRATO",
         {key("EXTCODIGO"), text("EXTCONTA", 60), text("EXTFITID", 255), date("EXTDATA"),
          money("EXTVALOR"), text("EXTDESCRICAO", 255), text("EXTTABELA", 20),
          integer("EXTMOVIMENTO"), integer("EXTTIPO")}},
        {"TMODELOEXTRATO",
         {key("MODCODIGO"), text("MODASSINATURA", 40), text("MODCABECALHO", 250),
          text("MODCOLUNAS", 100)}},
    };
    // A column that kColumnLabels does not list gets an empty label, from value()'s default.
    for (TableDef &t : all)
        for (ColumnDef &c : t.columns)
            c.label = columnLabels().value(c.name);
    return all;
}

// The collations of the schema's own, made from the engine's: the statement that creates each.
QString collationDdl(const QString &name)
{
    // Only namesCollation has a statement; any other collation name in the table list throws
    // DbError from ddl and upgrade.
    if (name == namesCollation)
        return QStringLiteral("CREATE COLLATION %1 FOR WIN1252 FROM WIN_PTBR CASE SENSITIVE "
                              "ACCENT SENSITIVE")
            .arg(name);
    throw DbError(QStringLiteral("Ordem de texto desconhecida: %1").arg(name));
}

// A column with a collation has a domain of its own: Firebird 3 cannot give an existing column
// another collation, but it can give it another domain.
QString domainName(const TableDef &t, const ColumnDef &c)
{
    // For TCONTATO.NOME this gives DTCONTATO_NOME, unique because it joins table and column.
    return QStringLiteral("D%1_%2").arg(t.name, c.name);
}

// Declared ahead because domainDdl, just below, needs it.
QString sqlType(const ColumnDef &c);

QString domainDdl(const TableDef &t, const ColumnDef &c)
{
    // The domain carries the column's SQL type, so NOME's domain stays VARCHAR(50), with COLLATE
    // and the collation's name after it.
    return QStringLiteral("CREATE DOMAIN %1 AS %2 COLLATE %3")
        .arg(domainName(t, c), sqlType(c), c.collation);
}

QString sqlType(const ColumnDef &c)
{
    switch (c.type) {
    case FieldType::Integer:
        return QStringLiteral("INTEGER");
    case FieldType::Money:
    case FieldType::Float:
        // Money shares Float's DOUBLE PRECISION.
        return QStringLiteral("DOUBLE PRECISION");
    case FieldType::Date:
        return QStringLiteral("DATE");
    case FieldType::Time:
        return QStringLiteral("TIME");
    case FieldType::Text:
        return QStringLiteral("VARCHAR(%1)").arg(c.size);
    }
    return {};
}

// Indexes for the monthly summaries, the per-type charts, the listings by period,
// the instalments of a bill, the day's appointments and the imported lines of a period. A
// month has one summary row: two programs creating it at once cannot both succeed.
const struct
{
    // Only tableDdl for this table emits the statement, after its CREATE TABLE.
    const char *table;
    const char *sql;
} kIndexes[] = {
    {"TGASTO", "CREATE INDEX IX_GASTO_MESANO ON TGASTO (GASMES, GASANO)"},
    {"TGASTO", "CREATE INDEX IX_GASTO_DATA ON TGASTO (GASDATA)"},
    {"TRECEBIMENTO", "CREATE INDEX IX_RECEBIMENTO_MESANO ON TRECEBIMENTO (RECMES, RECANO)"},
    {"TRECEBIMENTO", "CREATE INDEX IX_RECEBIMENTO_DATA ON TRECEBIMENTO (RECDATA)"},
    {"TCAIXAMES", "CREATE UNIQUE INDEX IX_CAIXAMES_MESANO ON TCAIXAMES (CAIMES, CAIANO)"},
    {"TCONTPAG", "CREATE INDEX IX_CONTPAG_CONTA ON TCONTPAG (CPACONTA)"},
    {"TCOMPROMISSO", "CREATE INDEX IX_COMPROMISSO_DATA ON TCOMPROMISSO (DATA)"},
    {"TCONTATO", "CREATE INDEX IX_CONTATO_NOME ON TCONTATO (NOME)"},
    {"TEXTRATO", "CREATE INDEX IX_EXTRATO_DATA ON TEXTRATO (EXTDATA)"},
};

// Doubles each single quote so that the text becomes one SQL string literal: C:\it's.fdb becomes
// 'C:\it''s.fdb'.
QString quoted(const QString &s)
{
    QString q = s;
    q.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + q + QLatin1Char('\'');
}

// Runs one statement through the client library, turning a failure into DbError.
void execImmediate(isc_db_handle *db, isc_tr_handle *tr, const QByteArray &sql)
{
    ISC_STATUS_ARRAY status;
    // A length of 0 has the client library read the statement up to its terminating zero, which
    // constData supplies; 3 is the SQL dialect argument.
    if (isc_dsql_execute_immediate(status, db, tr, 0, sql.constData(), 3, nullptr))
        throw DbError(fbStatusText(status));
}

// Counts matching rows in the system table RDB$RELATIONS. A query that cannot run throws DbError
// rather than answering false, so a failing connection is never taken for a missing table.
bool tableExists(const QSqlDatabase &db, const QString &name)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(
            QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = ?")))
        throw sqlError(q.lastError());
    q.addBindValue(name);
    if (!q.exec() || !q.next())
        throw sqlError(q.lastError());
    const bool found = q.value(0).toInt() > 0;
    q.finish();
    return found;
}

} // namespace

const QList<TableDef> &tables()
{
    // Built on the first call and kept for the program's life, so the references that table()
    // hands out stay valid.
    static const QList<TableDef> all = buildTables();
    return all;
}

const TableDef &table(const QString &name)
{
    for (const TableDef &t : tables())
        if (t.name == name)
            return t;
    // An unknown name throws, so no caller is left without a TableDef to refer to.
    throw DbError(QStringLiteral("Tabela desconhecida: %1").arg(name));
}

// The first statement is always CREATE TABLE and the rest are its indexes; ddl relies on that
// order to split them. For TCAIXAMES this gives the table with CONSTRAINT PK_TCAIXAMES PRIMARY KEY
// (CAICODIGO), then its unique index on (CAIMES, CAIANO).
QStringList tableDdl(const QString &name)
{
    const TableDef &t = table(name);
    // A column with a collation takes its domain in place of a type, as in NOME DTCONTATO_NOME.
    QStringList cols;
    for (const ColumnDef &c : t.columns)
        cols << QStringLiteral("%1 %2%3").arg(c.name,
                                              c.collation.isEmpty() ? sqlType(c) : domainName(t, c),
                                              c.required ? QStringLiteral(" NOT NULL") : "");
    // keyColumn gives -1 when no column is a key; each table in the list starts with a key column.
    cols << QStringLiteral("CONSTRAINT PK_%1 PRIMARY KEY (%2)")
                .arg(t.name, t.columns[t.keyColumn()].name);
    QStringList out{
        QStringLiteral("CREATE TABLE %1 (%2)").arg(t.name, cols.join(QStringLiteral(", ")))};
    for (const auto &ix : kIndexes)
        if (t.name == QLatin1String(ix.table))
            out << QString::fromLatin1(ix.sql);
    return out;
}

// Collations come first because domains use them, and domains before the tables that name them.
// Then every CREATE TABLE, then every index, and last the starting user row, so each statement
// finds what it refers to.
QStringList ddl()
{
    QStringList out;
    // Each collation is listed once, however many columns use it.
    QStringList collations;
    for (const TableDef &t : tables())
        for (const ColumnDef &c : t.columns)
            if (!c.collation.isEmpty() && !collations.contains(c.collation))
                collations << c.collation;
    for (const QString &name : collations)
        out << collationDdl(name);
    for (const TableDef &t : tables())
        for (const ColumnDef &c : t.columns)
            if (!c.collation.isEmpty())
                out << domainDdl(t, c);
    QStringList indexes;
    for (const TableDef &t : tables()) {
        const QStringList statements = tableDdl(t.name);
        out << statements.first();
        indexes << statements.mid(1);
    }
    out << indexes;
    // The starting user row; createDatabase commits it like the DDL before it.
    out << QStringLiteral("INSERT INTO TUSUARIO (USUCODIGO, USULOGIN, USUSENHA) "
                          "VALUES (1, 'VELKAN', 'VELKAN')");
    return out;
}

// The statements are built before connecting, so an unknown table name throws before any database
// work.
void ensureTable(Connection &connection, const QString &name)
{
    const QStringList statements = tableDdl(name);
    connection.ensureOpen();
    QSqlDatabase db = connection.database();
    // An existing table is left as it is, even when its columns differ from the description.
    if (tableExists(db, name))
        return;
    // One transaction: a table left without its index would never get it.
    if (!db.transaction())
        throw sqlError(db.lastError(), connection.databasePath());
    // Holds the first failing statement's error. A failed commit is used instead only when every
    // statement ran.
    QSqlError failure;
    for (const QString &sql : statements) {
        QSqlQuery q(db);
        if (!q.exec(sql)) {
            failure = q.lastError();
            break;
        }
    }
    if (!failure.isValid() && db.commit())
        return;
    if (!failure.isValid())
        failure = db.lastError();
    // The half-made work is undone before looking again, so a table found now is one that was
    // committed elsewhere.
    db.rollback();
    // Another program may have created it meanwhile.
    if (tableExists(db, name))
        return;
    throw sqlError(failure, connection.databasePath());
}

namespace {
// Binds values in order without rewriting placeholders, so sql must already use ? markers. No row
// gives an invalid QVariant, and the statement is finished before the value is returned.
QVariant scalar(const QSqlDatabase &db, const QString &sql, const QVariantList &values)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw sqlError(q.lastError(), db.databaseName());
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec())
        throw sqlError(q.lastError(), db.databaseName());
    const QVariant out = q.next() ? q.value(0) : QVariant();
    q.finish();
    return out;
}

bool exists(const QSqlDatabase &db, const char *sql, const QString &name)
{
    // True when the query returns any row at all.
    return scalar(db, QString::fromLatin1(sql), {name}).isValid();
}
} // namespace

// The join takes the collation id from the column, then from its domain, then 0 for the character
// set's first. When the column is missing no row comes back, and the result is a null QString,
// which upgrade skips.
QString columnCollation(const QSqlDatabase &db, const QString &table, const QString &column)
{
    // A column's own collation, else its domain's, else its character set's first.
    return scalar(db,
                  QStringLiteral(
                      "select trim(c.RDB$COLLATION_NAME) from RDB$RELATION_FIELDS rf "
                      "join RDB$FIELDS f on f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
                      "join RDB$COLLATIONS c on c.RDB$CHARACTER_SET_ID = f.RDB$CHARACTER_SET_ID "
                      "and c.RDB$COLLATION_ID = coalesce(rf.RDB$COLLATION_ID, "
                      "f.RDB$COLLATION_ID, 0) "
                      "where rf.RDB$RELATION_NAME = ? and rf.RDB$FIELD_NAME = ?"),
                  {table, column})
        .toString();
}

// First collects every described column whose collation differs, changing nothing. A file already
// in order therefore starts no transaction and gets an empty list; otherwise each changed column
// is returned as TABLE.COLUMN.
QStringList upgrade(QSqlDatabase db)
{
    QList<QPair<const TableDef *, const ColumnDef *>> behind;
    for (const TableDef &t : tables())
        for (const ColumnDef &c : t.columns)
            if (!c.collation.isEmpty()) {
                // A file without the column is left to the caches to complain about.
                const QString current = columnCollation(db, t.name, c.name);
                if (!current.isNull() && current != c.collation)
                    behind.append({&t, &c});
            }
    if (behind.isEmpty())
        return {};

    if (!db.transaction())
        throw sqlError(db.lastError(), db.databaseName());
    QStringList changed;
    try {
        auto run = [&db](const QString &sql) {
            QSqlQuery q(db);
            if (!q.exec(sql))
                throw sqlError(q.lastError(), db.databaseName());
        };
        // The existence checks run inside this same transaction, so a collation created for one
        // column is found by the next column that shares it.
        for (const auto &[t, c] : behind) {
            if (!exists(db, "select 1 from RDB$COLLATIONS where RDB$COLLATION_NAME = ?",
                        c->collation))
                run(collationDdl(c->collation));
            const QString domain = domainName(*t, *c);
            if (!exists(db, "select 1 from RDB$FIELDS where RDB$FIELD_NAME = ?", domain))
                run(domainDdl(*t, *c));
            // The column's index is built again in the new order.
            run(QStringLiteral("ALTER TABLE %1 ALTER %2 TYPE %3").arg(t->name, c->name, domain));
            changed << t->name + QLatin1Char('.') + c->name;
        }
        if (!db.commit())
            throw sqlError(db.lastError(), db.databaseName());
    } catch (const DbError &) {
        db.rollback();
        throw;
    }
    return changed;
}

QStringList upgrade(Connection &connection)
{
    connection.ensureOpen();
    return upgrade(connection.database());
}

void createDatabase(const QString &path, const QString &user, const QString &password)
{
    // An existing file is refused before anything runs, so it is never altered.
    if (QFileInfo::exists(path))
        throw DbError(QStringLiteral("O arquivo %1 já existe; nada foi alterado.").arg(path));

    // Path, user and password go in as quoted literals, so a quote inside any of them does not end
    // the string.
    const QByteArray create =
        QStringLiteral("CREATE DATABASE %1 USER %2 PASSWORD %3 PAGE_SIZE 8192 "
                       "DEFAULT CHARACTER SET WIN1252")
            .arg(quoted(path), quoted(user), quoted(password))
            .toUtf8();
    // Both handles start at zero; the CREATE DATABASE statement attaches db to the new file, and
    // tr stays zero.
    isc_db_handle db = 0;
    isc_tr_handle tr = 0;
    try {
        execImmediate(&db, &tr, create);
    } catch (const DbError &e) {
        // Only this first step's error goes through creationError with the path.
        throw creationError(e.message(), path);
    }

    ISC_STATUS_ARRAY status;
    // The message is built before the cleanup calls reuse status, so the error shown is the one
    // that stopped the work. Any open transaction is rolled back and the file detached before
    // DbError is thrown.
    auto fail = [&](const QString &message) {
        if (tr)
            isc_rollback_transaction(status, &tr);
        isc_detach_database(status, &db);
        throw DbError(message);
    };
    // DDL must be committed before the tables can take rows.
    const QStringList statements = ddl();
    // A failure past CREATE DATABASE leaves the file on disk, holding the statements committed so
    // far.
    for (const QString &sql : statements) {
        // Each statement gets its own transaction and commit, so a table's DDL is committed before
        // the indexes and the user row use it.
        if (isc_start_transaction(status, &tr, 1, &db, 0, nullptr))
            fail(fbStatusText(status));
        try {
            execImmediate(&db, &tr, sql.toUtf8());
        } catch (const DbError &e) {
            fail(e.message());
        }
        if (isc_commit_transaction(status, &tr))
            fail(fbStatusText(status));
    }
    isc_detach_database(status, &db);
}

} // namespace lx::schema

namespace lx {

// Gives the index of the first column marked key, or -1 when none is.
int TableDef::keyColumn() const
{
    for (int c = 0; c < columns.size(); ++c)
        if (columns[c].key)
            return c;
    return -1;
}

} // namespace lx
