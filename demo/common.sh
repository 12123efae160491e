# Shared by the demo's scripts: the layout of a demo folder and small helpers.
# Source it with DEMO set to the demo folder.

: "${DEMO:?DEMO must name the demo folder}"
SERVER=$DEMO/server               # the root that qv-fileserver serves
FILES=$SERVER/files               # the file server's /files/ tree
INSTALL=$DEMO/TRAVENDELSOFT       # the demo installation (InstallDir)
KEYS=$DEMO/keys                   # the demo's signing key pair
WORK=$DEMO/work                   # scratch space of the fixture makers
OUTPUT=$DEMO/screenshots          # pictures and the window's lists as text
DESKTOP=$DEMO/Desktop             # stands in for the user's desktop
CONFIG=$DEMO/quorvane.ini         # the settings file (owner only)
MAIN_LOG=$DEMO/main-program.log   # each start of the demo main program

OLD_VERSION=1.0                   # the installed demo main program
NEW_VERSION=2.0                   # the one carried by the update volumes
OLD_DB_VERSION=V0001              # VERSAO of the starter database
NEW_DB_VERSION=V0002              # VERSAO in the cloud table and the script

SERVERS_SETTINGS=${QV_SERVERS_DIR:-/tmp/quorvane-servers}/settings.ini

die() {
  echo "demo: $*" >&2
  exit 1
}

# The value of KEY in the test servers' settings file (never printed).
server_setting() {
  [ -r "$SERVERS_SETTINGS" ] || die "no test server settings in $SERVERS_SETTINGS (scripts/servers start)"
  sed -n "s/^$1=//p" "$SERVERS_SETTINGS" | tr -d '\r' | head -n1
}

# isql-fb through the test Firebird server as SYSDBA; the password travels in
# the environment, not on the command line.
isql_sysdba() {
  ISC_USER=SYSDBA ISC_PASSWORD=$(server_setting AdminPassword) isql-fb -b -q "$@"
}

# The demo main program of a version: a script that notes each start, with
# its argument, in $MAIN_LOG (found beside the installation folder).
write_main_program() {
  local version=$1 target=$2
  {
    echo '#!/bin/sh'
    echo "# Demo main program TRAVENDELSOFT $version: notes each start and its argument."
    [ "$version" = "$NEW_VERSION" ] && echo "# New in $version: the update brought this line."
    echo 'log="$(dirname -- "$0")/../main-program.log"'
    echo "echo \"\$(date '+%H:%M:%S') TRAVENDELSOFT $version started with argument [\$*]\" >>\"\$log\""
  } >"$target"
  chmod 755 "$target"
}

file_size() { stat -c %s "$1"; }

# Shares folders with the Firebird server's group as an installer leaves a
# store's folders: group firebird, setgid (new files keep the group),
# group-writable, nothing for others.
share_with_firebird() {
  chgrp firebird "$@" && chmod 2770 "$@" ||
    die "cannot share $* with the group firebird (is firebird3.0-server installed?)"
}
