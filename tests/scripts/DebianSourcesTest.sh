#!/usr/bin/env bash
# The installation step's look at apt's sources (scripts/debian-sources.sh),
# on folders of fixtures laid out as /etc/apt is: which mirror and keyring
# bookworm-backports is taken from, when an entry already lists it, and
# that a failed step puts apt's files back as they were.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../../scripts/debian-sources.sh
source "$here/../../scripts/debian-sources.sh"
fixtures=$here/apt-fixtures
failures=0
fail() { echo "FAILED: $*" >&2; failures=$((failures + 1)); }

# Listed already (by an enabled deb entry other than the step's own file)?
own=sources.list.d/bookworm-backports.sources
while read -r case listed; do
  if debian_backports_listed "$fixtures/$case" "$fixtures/$case/$own"; then got=yes; else got=no; fi
  [ "$got" = "$listed" ] || fail "$case: backports listed $got, expected $listed"
done <<'CASES'
one-line no
commented no
deb822 no
disabled no
key-block no
own-only no
no-bookworm no
listed-deb822 yes
listed-one-line yes
CASES

# The entry written: the mirror and keyring of the machine's Debian 12 entry.
for case in one-line commented deb822 disabled key-block own-only no-bookworm; do
  got=$(debian_backports_stanza "$fixtures/$case" 2>/dev/null)
  [ "$got" = "$(cat "$fixtures/$case/expected.sources")" ] ||
    fail "$case: the entry written differs:"$'\n'"$(diff <(echo "$got") "$fixtures/$case/expected.sources")"
done

# A step that fails (a command failing under set -e, or the step stopped)
# leaves apt's files as they were; one that succeeds keeps its changes.
scratch=$(mktemp -d "${TMPDIR:-/tmp}/tallyra-apt-test.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
step() {  # step HOW: runs a step changing the scratch copy, ended as HOW says
  bash -c '
    set -euo pipefail
    source "$1"
    etc=$2
    apt_changes_begin
    apt_change_write "$etc/sources.list.d/bookworm-backports.sources" "$(debian_backports_stanza "$etc")"
    apt_change_write "$etc/preferences.d/tallyra-sqlcipher" "Package: sqlcipher"
    apt_change_remove "$etc/sources.list.d/office.list"
    case $3 in
      fails) false ;;
      stopped) kill -TERM $$; sleep 5 ;;
    esac' step "$here/../../scripts/debian-sources.sh" "$scratch/etc" "$1"
}
leftovers() {  # the step's saved copies, gone once it ends
  find "$scratch/tmp" -mindepth 1 -maxdepth 1
}
for how in fails stopped succeeds; do
  rm -rf "$scratch/etc" "$scratch/before" "$scratch/tmp"
  mkdir "$scratch/tmp"
  cp -a "$fixtures/commented" "$scratch/etc"
  mkdir -p "$scratch/etc/preferences.d"
  echo "Package: the earlier pin" >"$scratch/etc/preferences.d/tallyra-sqlcipher"
  cp -a "$scratch/etc" "$scratch/before"
  status=0
  TMPDIR=$scratch/tmp step "$how" 2>/dev/null || status=$?
  if [ "$how" = succeeds ]; then
    [ $status -eq 0 ] || fail "succeeds: the step ended with $status"
    grep -q '^URIs: https://mirror.office.example/debian$' "$scratch/etc/$own" || fail "succeeds: no entry written"
    [ ! -e "$scratch/etc/sources.list.d/office.list" ] || fail "succeeds: the file removed is back"
  else
    [ $status -ne 0 ] || fail "$how: the step ended in success"
    diff -r "$scratch/before" "$scratch/etc" >/dev/null || fail "$how: apt's files changed:"$'\n'"$(diff -r "$scratch/before" "$scratch/etc")"
  fi
  [ -z "$(leftovers)" ] || fail "$how: its saved copies were left: $(leftovers)"
done

[ $failures -eq 0 ] || exit 1
echo "apt's sources: every case passed"
