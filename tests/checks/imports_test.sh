#!/usr/bin/env bash
# scripts/checks/imports over small programs built here: each case links one
# call from a DLL (for both kinds of build) and expects the check to pass or
# fail, and a failure to name the DLL.
set -uo pipefail
check=$(cd "$(dirname "$0")/../.." && pwd)/scripts/checks/imports
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# library  declaration and call                                          expected
cases=(
  'user32   int __stdcall MessageBeep(unsigned); int f(void){return MessageBeep(0);}          pass'
  'comctl32 void __stdcall InitCommonControls(void); int f(void){InitCommonControls();return 0;} pass'
  'version  unsigned long __stdcall GetFileVersionInfoSizeW(const void*, unsigned long*); int f(void){return GetFileVersionInfoSizeW(0,0);} fail'
  'uxtheme  int __stdcall IsAppThemed(void); int f(void){return IsAppThemed();}             fail'
  'msimg32  int __stdcall TransparentBlt(void*,int,int,int,int,void*,int,int,int,int,unsigned); int f(void){return TransparentBlt(0,0,0,0,0,0,0,0,0,0,0);} fail'
  'psapi    int __stdcall EmptyWorkingSet(void*); int f(void){return EmptyWorkingSet(0);}   fail'
)

failures=0
for line in "${cases[@]}"; do
  read -r library rest <<<"$line"
  expected=${rest##* }
  source=${rest% *}
  printf '%s\nint main(void){return f();}\n' "$source" >"$scratch/p.c"
  for compiler in x86_64-w64-mingw32-gcc i686-w64-mingw32-gcc; do
    exe=$scratch/$library-${compiler%%-*}.exe
    if ! "$compiler" -o "$exe" "$scratch/p.c" -l"$library" 2>"$scratch/cc"; then
      echo "FAIL: $library ($compiler) does not build:"; cat "$scratch/cc"
      failures=$((failures + 1))
      continue
    fi
    if "$check" "$exe" >"$scratch/out" 2>&1; then got=pass; else got=fail; fi
    if [ "$got" != "$expected" ]; then
      echo "FAIL: a program importing $library (${compiler%%-*}): expected $expected, got $got"
      cat "$scratch/out"
      failures=$((failures + 1))
    elif [ "$got" = fail ] && ! grep -qi "$library.dll is not" "$scratch/out"; then
      echo "FAIL: $library (${compiler%%-*}): the report does not name the DLL"
      cat "$scratch/out"
      failures=$((failures + 1))
    fi
  done
done

# A file that is no program has no imports to trust.
echo "not a program" >"$scratch/text.exe"
if "$check" "$scratch/text.exe" >/dev/null 2>&1; then
  echo "FAIL: a file without an import table passes"
  failures=$((failures + 1))
fi

[ "$failures" -eq 0 ] && echo "imports check: all cases as expected"
exit "$failures"
