#!/usr/bin/env bash
# dist/write-manifests and scripts/checks/manifests over a small planted
# release (an installer and two zips of a few bytes): the manifests written
# for it pass the check; each case then spoils one thing, in a manifest or in
# a released file after the manifests were written, and the check must fail.
set -uo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
version=$(cat "$repo/dist/VERSION")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

plant_release() { # folder
  local out=$1 dir
  rm -rf "$out"
  mkdir -p "$out/quellon-$version" "$out/quellon-$version-win64"
  printf 'MZ installer %s' "$RANDOM" >"$out/quellon-$version-setup.exe"
  for dir in "quellon-$version" "quellon-$version-win64"; do
    printf 'MZ %s' "$dir" >"$out/$dir/QL.exe"
  done
  (cd "$out" && zip -q -r "quellon-$version-win32.zip" "quellon-$version" &&
    zip -q -r "quellon-$version-win64.zip" "quellon-$version-win64")
}

winget=winget/Corvanti.Quellon
# what is spoiled | file under the release folder | sed script (or "append TEXT")
cases=(
  "installer hash of another file|$winget.installer.yaml|s/InstallerSha256: [0-9A-F]\{4\}/InstallerSha256: 0000/"
  "the installer changed after the manifests|quellon-$version-setup.exe|append changed"
  "the win64 zip changed after the manifests|quellon-$version-win64.zip|append changed"
  "the win32 zip changed after the manifests|quellon-$version-win32.zip|append changed"
  "scoop 32bit hash of another file|quellon.json|/32bit/,/}/s/\"hash\": \"[0-9a-f]\{4\}/\"hash\": \"0000/"
  "scoop extract_dir that the zip lacks|quellon.json|s/\"extract_dir\": \"quellon-$version-win64\"/\"extract_dir\": \"quellon\"/"
  "version written as a number|$winget.yaml|s/PackageVersion: \"$version\"/PackageVersion: $version/"
  "an older schema|$winget.locale.en-US.yaml|s/ManifestVersion: .*/ManifestVersion: 1.5.0/"
  "not YAML|$winget.installer.yaml|append Installers: [unclosed"
  "another installer type|$winget.installer.yaml|s/InstallerType: nullsoft/InstallerType: exe/"
  "user scope|$winget.installer.yaml|s/Scope: machine/Scope: user/"
  "no silent switch|$winget.installer.yaml|/^  Silent: /d"
  "an address outside the release location|$winget.installer.yaml|0,/InstallerUrl: https:/s//InstallerUrl: http:/"
  "another package in one file|$winget.locale.en-US.yaml|s/PackageIdentifier: .*/PackageIdentifier: Corvanti.Other/"
  "not JSON|quellon.json|s/\"version\":/version:/"
)

failures=0
report() { # ok, what
  if [ "$1" = yes ]; then echo "  ok    $2"; else echo "  FAIL  $2"; failures=$((failures + 1)); fi
}
run_check() { "$repo/scripts/checks/manifests" "$1" >"$scratch/check.log" 2>&1; }

out=$scratch/release
plant_release "$out"
if "$repo/dist/write-manifests" "$out" "$version" && run_check "$out"; then
  report yes "manifests written for a planted release pass the check"
else
  cat "$scratch/check.log"
  report no "manifests written for a planted release pass the check"
fi

# A zip whose listing goes on long after QL.exe: the check reads the listing
# whole, so the lines after the match do not end unzip by a broken pipe.
plant_release "$out"
(cd "$out" && rm "quellon-$version-win32.zip" && zip -q "quellon-$version-win32.zip" "quellon-$version/QL.exe" &&
  for i in $(seq 1 3000); do : >"quellon-$version/file$i.txt"; done &&
  zip -q -r "quellon-$version-win32.zip" "quellon-$version")
if "$repo/dist/write-manifests" "$out" "$version" && run_check "$out"; then
  report yes "a zip listing thousands of files after QL.exe passes the check"
else
  cat "$scratch/check.log"
  report no "a zip listing thousands of files after QL.exe passes the check"
fi

for entry in "${cases[@]}"; do
  IFS='|' read -r what file edit <<<"$entry"
  plant_release "$out"
  "$repo/dist/write-manifests" "$out" "$version" || { report no "$what: manifests written"; continue; }
  if [[ $edit == append\ * ]]; then
    printf '%s\n' "${edit#append }" >>"$out/$file"
  else
    before=$(sha256sum "$out/$file")
    sed -i "$edit" "$out/$file"
    [ "$(sha256sum "$out/$file")" != "$before" ] || { report no "$what: the edit changed nothing"; continue; }
  fi
  if run_check "$out"; then
    report no "$what: the check fails"
  else
    report yes "$what: the check fails ($(grep -m1 FAIL "$scratch/check.log" | sed 's/^ *FAIL *//'))"
  fi
done

[ "$failures" -eq 0 ] && echo "manifests check: all cases hold" || echo "manifests check: $failures cases failed"
[ "$failures" -eq 0 ]
