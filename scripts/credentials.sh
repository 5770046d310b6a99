# The account the scripts log in to a database with. Sourced, not run.
# Without a credentials file it is the programs' own account (the same pair as
# common/db/credentials.cpp). A Firebird server prepared by scripts/servidor gives each desktop
# the file /etc/lembrix-qor/conexao.conf (lines "usuario=" and "senha="), and then it is that
# file's account, as for the programs. LX_CREDENTIALS_FILE names another file; ISC_USER and
# ISC_PASSWORD, both set, name the account outright (an administrator's, on the server).

LX_BUILTIN_USER=SYSDBA
LX_BUILTIN_PASSWORD=vorpaldex
LX_CREDENTIALS_FILE=${LX_CREDENTIALS_FILE-/etc/lembrix-qor/conexao.conf}

# Sets LX_USER and LX_PASSWORD. An unreadable or malformed file ends the script with a message
# that names it (never one that shows a line of it: it holds a password).
lx_credentials() {
  local file=$LX_CREDENTIALS_FILE line key value n=0 user='' password=''
  if [ -n "${ISC_USER:-}" ] && [ -n "${ISC_PASSWORD:-}" ]; then
    LX_USER=$ISC_USER LX_PASSWORD=$ISC_PASSWORD
    return 0
  fi
  LX_USER=$LX_BUILTIN_USER LX_PASSWORD=$LX_BUILTIN_PASSWORD
  if [ -z "$file" ] || { [ ! -e "$file" ] && [ ! -L "$file" ]; }; then
    return 0
  fi
  if [ -d "$file" ] || [ ! -r "$file" ]; then
    echo "Não foi possível ler o arquivo de credenciais $file: sem permissão de leitura ou não" \
         "é um arquivo. Ele deve ter dono root, grupo lembrix e modo 640, e quem o usa deve" \
         "pertencer ao grupo lembrix." >&2
    exit 1
  fi
  while IFS= read -r line || [ -n "$line" ]; do
    n=$((n + 1))
    line=${line%$'\r'}
    line=$(lx_trim "$line")
    [ -z "$line" ] || [ "${line:0:1}" = "#" ] && continue
    key=$(lx_trim "${line%%=*}")
    value=$(lx_trim "${line#*=}")
    if [ "$key" = "$line" ] || { [ "$key" != usuario ] && [ "$key" != senha ]; }; then
      lx_malformed "$file" "a linha $n não é usuario= nem senha="
    fi
    if { [ "$key" = usuario ] && [ -n "$user" ]; } ||
       { [ "$key" = senha ] && [ -n "$password" ]; }; then
      lx_malformed "$file" "a linha $n repete $key="
    fi
    [ -n "$value" ] || lx_malformed "$file" "a linha $n ($key=) está vazia"
    if [ "$key" = usuario ]; then user=$value; else password=$value; fi
  done <"$file"
  [ -n "$user" ] || lx_malformed "$file" "falta a linha usuario="
  [ -n "$password" ] || lx_malformed "$file" "falta a linha senha="
  LX_USER=$user LX_PASSWORD=$password
}

lx_trim() {
  local s=$1
  s=${s#"${s%%[![:space:]]*}"}
  printf '%s' "${s%"${s##*[![:space:]]}"}"
}

lx_malformed() {
  echo "O arquivo de credenciais $1 está malformado: $2. Ele deve ter uma linha usuario= e" \
       "uma linha senha=, como scripts/servidor o escreve." >&2
  exit 1
}
