#!/usr/bin/env bash
# The layer check passes on the tree as it is, and fails, naming the file and
# the layers, once a lower layer includes a higher one or a header is named
# by its bare name.
set -euo pipefail
src="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

copy() {
  rm -rf "$work/tree"
  mkdir -p "$work/tree"
  (cd "$src" && cp -r store sync app ui dialogs tools bench tests "$work/tree/")
}
expect_failure() {
  local what="$1" pattern="$2"
  if "$src/tools/check-layers" "$work/tree" >"$work/out" 2>&1; then
    echo "FAIL: $what passed the check"; cat "$work/out"; exit 1
  fi
  grep -q -- "$pattern" "$work/out" || { echo "FAIL: $what: no \"$pattern\" in:"; cat "$work/out"; exit 1; }
  echo "ok: $what"
}

copy
"$src/tools/check-layers" "$work/tree" >/dev/null || { echo "FAIL: the tree itself does not pass"; exit 1; }

sed -i '1i #include "ui/QuorvelFrame.h"' "$work/tree/store/Entry.cpp"
expect_failure "the store including the main window" "store/Entry.cpp:1: store may not include ui/QuorvelFrame.h (ui)"

copy
sed -i '1i #include "app/QuorvelConfig.h"' "$work/tree/sync/Synchronizer.cpp"
expect_failure "the synchronisation reading the settings" "sync may not include app/QuorvelConfig.h (settings)"

copy
sed -i '1i #include "ui/QuorvelPanel.h"' "$work/tree/dialogs/QuorvelAboutDialog.cpp"
expect_failure "a dialog including the main window's pane" "dialogs may not include ui/QuorvelPanel.h (ui)"

copy
sed -i '1i #include "NotepadDb.h"' "$work/tree/store/Entry.cpp"
expect_failure "a bare header name" "\"NotepadDb.h\" must be named by its path from the source root"

copy
sed -i '1i #include "sync/ServiceClient.h"' "$work/tree/tools/syncd/SyncService.cpp"
expect_failure "the local server including the client" "syncd may not include sync/ServiceClient.h (service)"

copy
sed -i '1i #include "store/NotepadDb.h"' "$work/tree/store/SqliteStatement.cpp"
expect_failure "the SQLite wrapper including the store" \
  "store/SqliteStatement.cpp:1: sqlite may not include store/NotepadDb.h (store)"

copy
sed -i '1i #include "store/NotepadDb.h"' "$work/tree/tools/syncd/SqliteServerStore.cpp"
expect_failure "the local server including the notepad store" "syncd may not include store/NotepadDb.h (store)"
