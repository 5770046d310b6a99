#!/usr/bin/env bash
# scripts/servidor against the private server of scripts/test (its own root, its own security
# database; the machine's server is not touched): a database of its own with its own security
# database, the account and its grants, a second run that changes nothing, what the account may
# and may not do, and the firebird.conf rules on sample files.
set -uo pipefail
if [ -z "${LX_TEST_SERVER_ROOT:-}" ] || [ -z "${LX_TEST_SERVER:-}" ]; then
  echo "no private Firebird server (scripts/test starts one)"
  exit 77
fi
scripts=${LX_SCRIPTS:-$(cd "$(dirname "$0")/../../scripts" && pwd)}
work=$(mktemp -d "$LX_TEST_SERVER_DIR/servidor-XXXXXX")
folder=$work/casa
db=$folder/FINANCEIRO.GDB
creds=$work/conexao.conf
admin_password=$(sed -n 's/^ISC_PASSWORD="\(.*\)"$/\1/p' "$LX_TEST_SERVER_ROOT/SYSDBA.password")
failures=0

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
expect_contains() { # what text pattern
  grep -qF -- "$3" <<<"$2" || fail "$1: no \"$3\" in:"$'\n'"$2"
}

servidor() {
  LX_FBSERVER_ROOT=$LX_TEST_SERVER_ROOT LX_CREDENTIALS_FILE=$creds "$scripts/servidor" "$@" 2>&1
}
# isql-fb through the server: sql USER PASSWORD DATABASE < statements; output and status.
sql() {
  { echo "set heading off;"; cat; } | ISC_USER=$1 ISC_PASSWORD=$2 isql-fb -q -b "$LX_TEST_SERVER:$3" 2>&1
}
sql_utf8() { # the same in UTF-8, as the programs send accented text
  { echo "set heading off;"; cat; } |
    ISC_USER=$1 ISC_PASSWORD=$2 isql-fb -q -b -ch UTF8 "$LX_TEST_SERVER:$3" 2>&1
}
password() { sed -n 's/^senha=//p' "$creds"; }
privileges() { # what the account holds on the database, one sorted line each
  sql SYSDBA "$admin_password" "$db" <<'SQL' | sed 's/^ *//; s/ *$//; /^$/d' | sort
select trim(rdb$relation_name) || ' ' || trim(rdb$privilege) || ' ' || coalesce(rdb$grant_option, 0)
  from rdb$user_privileges where rdb$user in ('CASA', 'PUBLIC') and rdb$relation_name not starting 'RDB$'
  and rdb$relation_name not starting 'MON$' and rdb$relation_name not starting 'SEC$';
SQL
}
snapshot() {
  cat "$LX_TEST_SERVER_ROOT/databases.conf" "$creds"
  privileges
  ls -l --time-style=+ "$folder" | cut -d" " -f1,3,4,7-
}

# --- first run: everything made ----------------------------------------------------------------
out=$(servidor --usuario casa "$folder") || fail "first run failed: $out"
expect_contains "first run" "$out" "banco $db criado"
expect_contains "first run" "$out" "base de contas $folder/seguranca.fdb criada"
expect_contains "first run" "$out" "conta CASA criada"
expect_contains "first run" "$out" "Pronto:"
[ "$(stat -c %a "$creds")" = 600 ] || fail "the credentials file of a private server is $(stat -c %a "$creds")"
[ "$(sed -n 's/^usuario=//p' "$creds")" = CASA ] || fail "credentials file: $(grep -v senha "$creds")"
[ "$(password | wc -c)" -ge 20 ] || fail "generated password too short"

# Grants: derived from the database's tables; the accounts only read and overwritten, the
# months' summaries never deleted; nothing with grant option, nothing to PUBLIC.
tables=$(echo "select trim(rdb\$relation_name) from rdb\$relations where coalesce(rdb\$system_flag, 0) = 0;" |
           sql SYSDBA "$admin_password" "$db" | sed 's/ //g; /^$/d')
for t in TGASTO TRECEBIMENTO TTIPOGASTO TTIPORECEB TCAIXAMES TCONTA TCONTPAG TUSUARIO TCONTATO TCOMPROMISSO; do
  grep -qx "$t" <<<"$tables" || fail "the database lacks $t"
done
expected=$(
  for t in $tables; do
    case $t in
      TUSUARIO) printf '%s %s 0\n' "$t" S "$t" U ;;
      TCAIXAMES) printf '%s %s 0\n' "$t" I "$t" S "$t" U ;;
      *) printf '%s %s 0\n' "$t" D "$t" I "$t" S "$t" U ;;
    esac
  done | sort
)
[ "$(privileges)" = "$expected" ] || fail "grants after the first run:"$'\n'"$(privileges)"

# --- second run: nothing changes, and it says so -----------------------------------------------
before=$(snapshot)
sleep 1
out=$(servidor --usuario casa "$folder") || fail "second run failed: $out"
expect_contains "second run" "$out" "Nada foi alterado"
if grep -q '^  \* ' <<<"$out"; then fail "second run changed something:"$'\n'"$out"; fi
[ "$(snapshot)" = "$before" ] || fail "second run changed files or grants"

# --- what the account does, as the programs do -------------------------------------------------
pw=$(password)
out=$(sql CASA "$pw" "$db" <<'SQL'
insert into TTIPOGASTO (TGACODIGO, TGADESCRICAO) values (1, 'Luz');
update TTIPOGASTO set TGADESCRICAO = 'Água' where TGACODIGO = 1;
insert into TCAIXAMES (CAICODIGO, CAIMES, CAIANO) values (1, 3, 2024);
update TCAIXAMES set CAIVALORGASTO = 10 where CAICODIGO = 1;
update TUSUARIO set USULOGIN = 'ANA', USUSENHA = 'ANA' where USUCODIGO = 1;
delete from TTIPOGASTO where TGACODIGO = 1;
select count(*) from TUSUARIO;
commit;
SQL
) || fail "the account cannot do what the programs do: $out"

# --- what it may not do --------------------------------------------------------------------------
refused() { # what database statement...
  local what=$1 database=$2 out
  shift 2
  if out=$(printf '%s\n' "$@" | sql CASA "$pw" "$database"); then
    fail "$what was allowed: $out"
  fi
}
refused "creating a table" "$db" "create table TOUTRA (X integer);"
refused "creating a generator" "$db" "create generator GEN_OUTRO;"
refused "creating a procedure" "$db" "create procedure P as begin end;"
refused "dropping a table" "$db" "drop table TGASTO;"
refused "changing a table" "$db" "alter table TGASTO add X integer;"
refused "dropping an index" "$db" "drop index IX_GASTO_DATA;"
refused "granting to others" "$db" "grant select on TGASTO to PUBLIC;"
refused "adding an account" "$db" "insert into TUSUARIO (USUCODIGO) values (9);"
refused "deleting an account" "$db" "delete from TUSUARIO;"
refused "deleting a month's summary" "$db" "delete from TCAIXAMES;"
refused "creating a user" "$db" "create user OUTRO password 'x';"
refused "dropping the database" "$db" "drop database;"
# The server's user list: the account sees itself alone, and the services refuse it.
users=$(echo "select sec\$user_name from sec\$users;" | sql CASA "$pw" "$db" | tr -d ' ' | sed '/^$/d')
[ "$users" = CASA ] || fail "the account sees these users: $users"
if out=$(fbsvcmgr "$LX_TEST_SERVER:service_mgr" user CASA password "$pw" action_display_user 2>&1) &&
   grep -q SYSDBA <<<"$out"; then
  fail "the service manager shows the account the user list: $out"
fi
# Another database of the same server, its security database, a new database.
other=$work/outro.fdb
out=$(printf "create database '%s';\ncommit;\n" "$LX_TEST_SERVER:$other" |
        ISC_USER=SYSDBA ISC_PASSWORD=$admin_password isql-fb -q -b 2>&1) || fail "no other database: $out"
refused "opening another database" "$other" "select 1 from rdb\$database;"
refused "opening its security database" "$folder/seguranca.fdb" "select 1 from rdb\$database;"
out=$(printf "create database '%s';\n" "$LX_TEST_SERVER:$work/novo.fdb" |
        ISC_USER=CASA ISC_PASSWORD=$pw isql-fb -q -b 2>&1) && fail "creating a database was allowed"
[ ! -e "$work/novo.fdb" ] || fail "the account created a database file"

# --- a database of an earlier version: the tables it lacks are made, and granted ---------------
out=$(echo "drop table TCONTATO; commit;" | sql SYSDBA "$admin_password" "$db") || fail "drop: $out"
out=$(servidor --usuario casa "$folder") || fail "run on an older database failed: $out"
expect_contains "older database" "$out" "Tabela criada: TCONTATO"
expect_contains "older database" "$out" "permissões de CASA em TCONTATO: delete, insert, select, update"
out=$(echo "insert into TCONTATO (CODIGO, NOME) values (1, 'Ana'); commit;" | sql CASA "$pw" "$db") ||
  fail "the account cannot use the table made again: $out"
indexes=$(echo "select count(*) from rdb\$indices where rdb\$relation_name = 'TCONTATO';" |
            sql SYSDBA "$admin_password" "$db" | tr -d '[:space:]')
[ "$indexes" = 2 ] || fail "TCONTATO made again has $indexes indexes (its key and the name's)"

# --- a database of an earlier version: the contact names get the Portuguese order ---------------
out=$(sql SYSDBA "$admin_password" "$db" <<'SQL'
create domain DNOMEANTIGO as varchar(50);
commit;
alter table TCONTATO alter NOME type DNOMEANTIGO;
commit;
drop domain DTCONTATO_NOME;
drop collation WIN_PTBR_CS_AS;
commit;
SQL
) || fail "could not make the names' order an earlier one: $out"
out=$(servidor --usuario casa "$folder") || fail "run on older names failed: $out"
expect_contains "older names" "$out" "Ordem alfabética do português em TCONTATO.NOME"
out=$(sql_utf8 CASA "$pw" "$db" <<'SQL'
insert into TCONTATO (CODIGO, NOME) values (2, 'Élio');
commit;
select NOME from TCONTATO where upper(NOME) >= 'AAA' and upper(NOME) <= 'ZZZ' order by NOME;
SQL
) || fail "the account cannot use the names in their new order: $out"
[ "$(sed 's/ *$//; /^$/d' <<<"$out" | tr '\n' ' ')" = "Ana Élio " ] ||
  fail "names in the range AAA to ZZZ: $out"

# --- objects added by hand: new ones get their grants, extra grants go -------------------------
out=$(sql SYSDBA "$admin_password" "$db" <<'SQL'
create table TANOTACAO (ANOCODIGO integer not null primary key, ANOTEXTO varchar(80));
create generator GEN_ANOTACAO;
grant delete on TCAIXAMES to user CASA;
grant select on TGASTO to user CASA with grant option;
grant select on TCONTA to PUBLIC;
grant update (USUSENHA) on TUSUARIO to user CASA;
commit;
SQL
) || fail "could not change the database: $out"
out=$(servidor --usuario casa "$folder") || fail "run after the schema changed failed: $out"
expect_contains "new table" "$out" "permissões de CASA em TANOTACAO: delete, insert, select, update"
expect_contains "new generator" "$out" "permissões de CASA em GEN_ANOTACAO: usage"
expect_contains "extra grant" "$out" "retirada a permissão delete em TCAIXAMES de CASA"
expect_contains "grant to PUBLIC" "$out" "retirada a permissão select em TCONTA de PUBLIC"
expected=$(sort <<<"$expected"$'\n'"GEN_ANOTACAO G 0"$'\n'"$(printf 'TANOTACAO %s 0\n' D I S U)")
[ "$(privileges)" = "$expected" ] || fail "grants after the schema changed:"$'\n'"$(privileges)"
out=$(echo "select gen_id(GEN_ANOTACAO, 1) from rdb\$database; insert into TANOTACAO values (1, 'x'); commit;" |
        sql CASA "$pw" "$db") || fail "the account cannot use the new objects: $out"

# --- a lost credentials file: a new password, and the old one no longer opens the database ------
rm -f "$creds"
out=$(servidor --usuario casa "$folder") || fail "run without the credentials file failed: $out"
expect_contains "lost file" "$out" "senha nova para a conta CASA"
[ "$(password)" != "$pw" ] || fail "the password did not change"
refused "the old password" "$db" "select 1 from rdb\$database;"
out=$(echo "select 1 from rdb\$database;" | sql CASA "$(password)" "$db") || fail "new password refused: $out"

# --- firebird.conf: Srp only, encryption required, the network answered; twice is once ---------
source "$scripts/servidor"
set +e
sample=$work/firebird.conf
cat >"$sample" <<'CONF'
# Firebird
#AuthServer = Srp
AuthServer = Legacy_Auth, Srp
#WireCrypt = Enabled (for client) / Required (for server)
WireCrypt = Enabled
RemoteBindAddress = localhost
RemoteServicePort = 3050
AuthServer = Legacy_Auth
CONF
once=$(secure_firebird_conf "$sample")
twice=$(secure_firebird_conf <(echo "$once"))
[ "$once" = "$twice" ] || fail "firebird.conf changes again on a second run:"$'\n'"$twice"
[ "$(grep -E '^[[:space:]]*(AuthServer|WireCrypt|RemoteBindAddress)' <<<"$once")" = \
  "AuthServer = Srp"$'\n'"WireCrypt = Required" ] || fail "firebird.conf after the rules:"$'\n'"$once"
expect_contains "firebird.conf" "$once" "RemoteServicePort = 3050"
expect_contains "firebird.conf" "$once" "#WireCrypt = Enabled (for client)"
# Debian's own file, settings commented out: the safe values written out once.
printf '#AuthServer = Srp\n#WireCrypt = Enabled\nRemoteBindAddress = localhost\n' >"$sample"
once=$(secure_firebird_conf "$sample")
[ "$(secure_firebird_conf <(echo "$once"))" = "$once" ] || fail "Debian's file changes again"
[ "$(grep -cE '^(AuthServer = Srp|WireCrypt = Required)$' <<<"$once")" = 2 ] ||
  fail "Debian's file after the rules:"$'\n'"$once"
# An address of the network chosen by the administrator stays.
printf 'RemoteBindAddress = 192.168.0.10\nAuthServer = Srp\nWireCrypt = Required\n' >"$sample"
[ "$(secure_firebird_conf "$sample")" = "$(cat "$sample")" ] || fail "a chosen address was changed"

rm -rf "$work"
if [ "$failures" -gt 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "scripts/servidor: all checks passed"
