#!/usr/bin/env bash
# Gives the test template the account and grants of scripts/servidor through the private
# server that scripts/test runs, and writes the credentials file its server runs log in with.
# Without that server there is nothing to do.
set -euo pipefail
if [ -z "${LX_TEST_SERVER_ROOT:-}" ] || [ -z "${LX_TEST_CREDENTIALS:-}" ]; then
  echo "no private Firebird server (scripts/test starts one): nothing to do"
  exit 0
fi
LX_FBSERVER_ROOT=$LX_TEST_SERVER_ROOT LX_CREDENTIALS_FILE=$LX_TEST_CREDENTIALS \
  "$(dirname "$0")/../../scripts/servidor" --somente-conta "$(realpath "$1")"
