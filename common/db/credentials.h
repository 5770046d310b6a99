#pragma once

#include <QString>

namespace lx {

/// The account a connection logs in with.
struct Credentials
{
    QString user;
    QString password;
    QString file; ///< the credentials file they came from; empty for the programs' own account
};

/// The programs' own account, the one they use without a credentials file. The scripts carry
/// the same pair in scripts/credentials.sh.
Credentials builtInCredentials();

/// The credentials file of this platform (/etc/lembrix-qor/conexao.conf), which a Firebird
/// server set up by scripts/servidor gives every desktop.
QString defaultCredentialsFile();

/// The file the connections' set-up reads: the platform's, unless replaced (tests replace it;
/// an empty name means none, so the programs' own account).
QString credentialsFile();
void setCredentialsFile(const QString &file);

/// The account in file: its lines "usuario=" and "senha=" (blank lines and lines starting
/// with "#" aside). The programs' own account when the file does not exist. Throws DbError,
/// with a message that names the file, when it exists but cannot be read or is malformed.
Credentials readCredentials(const QString &file);

/// What a user reads when the server refuses that account.
QString loginRefusedMessage(const Credentials &account);

} // namespace lx
