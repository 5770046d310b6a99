# Shared by scripts/backup and scripts/restore. Sourced, not run.
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

# The database the programs use: the alias file's first line plus FINANCEIRO.GDB, or the
# programs' folder; LX_DATABASE overrides both.
lx_database() {
  if [ -n "${LX_DATABASE:-}" ]; then
    echo "$LX_DATABASE"
  elif [ -f /etc/aliaslembrix.txt ]; then
    local line
    IFS= read -r line </etc/aliaslembrix.txt || true
    echo "$line/FINANCEIRO.GDB"
  else
    echo "$LX_BUILD/bin/FINANCEIRO.GDB"
  fi
}

# The programs' own backup tool (the build's, or the installed suite's): the same rules as
# their "Cópia de Segurança..." and "Restaurar Cópia de Segurança...", with their Firebird
# configuration, so it shares the file with running programs as they share it.
lx_copia() {
  local tool
  for tool in "$LX_BUILD/tools/copiaseguranca" /usr/lib/lembrix-qor/copiaseguranca; do
    if [ -x "$tool" ]; then
      "$tool" "$@"
      return
    fi
  done
  echo "copiaseguranca não encontrado: compile o programa antes (scripts/run)." >&2
  return 1
}
