#!/usr/bin/env bash
# scripts/checks/layers over small source trees: each case plants one line (an
# include, or a resource naming a file) in one file of one room and expects the
# check to pass or fail; then the real tree passes.
set -uo pipefail
check=$(cd "$(dirname "$0")/../.." && pwd)/scripts/checks/layers
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# room  file  planted line  expected (pass|fail)
cases=(
  'ui     controls/x.cpp  #include "system/components.h"  fail'
  'ui     x.h             #include "store/mok_db.h"       fail'
  'ui     x.cpp           #include "resume/startup.h"     fail'
  'ui     x.cpp           #include "core/component.h"     pass'
  'store  x.cpp           #include "ui/screen.h"           fail'
  'store  mok_db.h        #include "ui/controls/form.h"    fail'
  'store  mok_db_view.cpp #include "ui/screen.h"           pass'
  'store  mok_db_view.h   #include "ui/controls/list_view.h" pass'
  'store  progress.h      #include "ui/controls/form.h"    pass'
  'store  old/progress.h  #include "ui/controls/form.h"    fail'
  'store  progress.cpp    #include "system/registry.h"     fail'
  'store  x.cpp           #include "resume/row_text.h"     fail'
  'system x.cpp           #include "resume/startup.h"     fail'
  'system x.cpp           #include "ui/screen.h"           fail'
  'system x.cpp           #include "base/unique_handle.h"  pass'
  'ql     x.cpp           #include "system/folders.h"     fail'
  'ql     x.cpp           #include "ui/screen.h"           fail'
  'ql     x.cpp           #include "core/component.h"     fail'
  'ql     x.cpp           #include "base/ascii_text.h"    pass'
  'base   x.h             #include "core/component.h"     fail'
  'core   x.h             #include "ui/application.h"     fail'
  'core   x.h             #  include  "system/folders.h"  fail'
  'resume x.cpp           #include "ql/handles.h"         fail'
  'ui     x.cpp           #include <windows.h>           pass'
  'resume res/x.rc        IDB_LOGO BITMAP "ql/res/logo.bmp"  fail'
  'resume res/x.rc        IDB_LOGO BITMAP "res/logo.bmp"  pass'
  'ql     res/x.rc        IDB_LOGO BITMAP "res/logo.bmp"  pass'
  'ql     res/x.rc        #include "resume/resource.h"    fail'
  'ql     res/x.rc        1 ICON "resume/res/a.ico"       fail'
  'ui     x.rc            1 ICON "res/a.ico"              fail'
  'resume res/x.rc        VALUE "Comments", "read and/or end"  pass'
)

failures=0
for line in "${cases[@]}"; do
  read -r room file rest <<<"$line"
  expected=${rest##* }
  include=${rest% *}
  include=${include%"${include##*[![:space:]]}"}
  tree=$scratch/tree
  rm -rf "$tree"
  mkdir -p "$tree/$room/$(dirname "$file")" "$tree/base"
  printf '%s\n' "#pragma once" "$include" >"$tree/$room/$file"
  if "$check" "$tree" >"$scratch/out" 2>&1; then got=pass; else got=fail; fi
  if [ "$got" != "$expected" ]; then
    echo "FAIL: $room/$file with '$include': expected $expected, got $got"
    cat "$scratch/out"
    failures=$((failures + 1))
  elif [ "$got" = fail ] && ! grep -q "$room/$file" "$scratch/out"; then
    echo "FAIL: $room/$file: the report does not name the file"
    failures=$((failures + 1))
  fi
done

if ! "$check" >"$scratch/out" 2>&1; then
  echo "FAIL: the repository itself includes upward:"
  cat "$scratch/out"
  failures=$((failures + 1))
fi

[ "$failures" -eq 0 ] && echo "layers check: all cases as expected"
exit "$failures"
