// Creates a fresh FINANCEIRO.GDB: every table, its keys and indexes, and the default account.
// With --completar, adds to an existing database the tables of the schema it lacks (one made
// by an earlier version), with their indexes, and gives its columns the schema's orders of
// text; scripts/servidor runs it through the server.
#include "db/connection.h"
#include "db/dberror.h"
#include "db/schema.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>

namespace {

/// The table a statement of the schema's DDL builds or fills.
QString tableOf(const QString &sql)
{
    static const QRegularExpression re(
        QStringLiteral("^(?:CREATE TABLE (\\w+)|CREATE (?:UNIQUE )?INDEX \\w+ ON (\\w+)|"
                       "INSERT INTO (\\w+))"));
    const QRegularExpressionMatch m = re.match(sql);
    for (int i = 1; i <= 3; ++i)
        if (!m.captured(i).isEmpty())
            return m.captured(i);
    return {};
}

/// The account to log in with: Firebird's ISC_USER and ISC_PASSWORD, or the programs' own.
lx::Credentials account()
{
    lx::Credentials c = lx::builtInCredentials();
    if (qEnvironmentVariableIsSet("ISC_USER") && qEnvironmentVariableIsSet("ISC_PASSWORD")) {
        c.user = qEnvironmentVariable("ISC_USER");
        c.password = qEnvironmentVariable("ISC_PASSWORD");
    }
    return c;
}

void complete(const QString &path, QTextStream &out)
{
    const lx::Credentials who = account();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), QStringLiteral("db"));
        db.setDatabaseName(path);
        db.setUserName(who.user);
        db.setPassword(who.password);
        if (!db.open())
            throw lx::sqlError(db.lastError(), path);
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (!q.exec(QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS "
                                   "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0")))
            throw lx::sqlError(q.lastError(), path);
        QSet<QString> present;
        while (q.next())
            present.insert(q.value(0).toString());
        q.finish();

        QSet<QString> created;
        for (const QString &sql : lx::schema::ddl()) {
            const QString table = tableOf(sql);
            if (table.isEmpty() || present.contains(table))
                continue;
            // Each statement committed: a new table takes rows only once its DDL is.
            if (!db.transaction())
                throw lx::sqlError(db.lastError(), path);
            QSqlQuery s(db);
            if (!s.exec(sql)) {
                const QSqlError e = s.lastError();
                db.rollback();
                throw lx::sqlError(e, path);
            }
            s.finish();
            if (!db.commit())
                throw lx::sqlError(db.lastError(), path);
            if (!created.contains(table)) {
                created.insert(table);
                out << "Tabela criada: " << table << "\n";
            }
        }
        for (const QString &column : lx::schema::upgrade(db))
            out << "Ordem alfabética do português em " << column << "\n";
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("db"));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    lx::useOwnFirebirdRoot(lx::programFolder());
    QTextStream err(stderr);
    QTextStream out(stdout);
    const QStringList args = app.arguments();
    const bool completing = args.size() == 3 && args[1] == QLatin1String("--completar");
    if (args.size() != 2 && !completing) {
        err << "uso: criabanco CAMINHO/FINANCEIRO.GDB\n"
               "     criabanco --completar BANCO\n";
        return 2;
    }
    try {
        if (completing) {
            complete(args[2], out);
            return 0;
        }
        lx::schema::createDatabase(args[1]);
    } catch (const lx::DbError &e) {
        err << "criabanco: " << e.message() << "\n";
        if (!e.details().isEmpty())
            err << e.details() << "\n";
        return 1;
    }
    out << "Banco criado: " << args[1] << "\n";
    return 0;
}
