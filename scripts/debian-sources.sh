# Reading and changing apt's sources of a Debian 12 machine (sourced by
# install-deps and by its test, tests/scripts/DebianSourcesTest.sh). Each
# reading function takes apt's configuration folder (/etc/apt, or a folder
# of fixtures) and reads what apt itself reads there: sources.list and
# sources.list.d/*.list in the one-line format, sources.list.d/*.sources in
# the deb822 format.

# Prints every enabled entry, one line per type, mirror and suite, its
# fields separated by tabs: the file, the type (deb, deb-src), the mirror,
# the suite and the keyring (Signed-By; empty when the entry names none).
# A key block written into a deb822 Signed-By field keeps its lines, joined
# by \001 (its first line, after the field name, first). Commented lines and
# deb822 stanzas with "Enabled: no" are not entries.
debian_source_entries() {
  local etc=$1 file
  local -a one_line=() deb822=()
  [ -f "$etc/sources.list" ] && one_line+=("$etc/sources.list")
  for file in "$etc"/sources.list.d/*.list; do [ -f "$file" ] && one_line+=("$file"); done
  for file in "$etc"/sources.list.d/*.sources; do [ -f "$file" ] && deb822+=("$file"); done
  if [ ${#one_line[@]} -gt 0 ]; then
    # deb [ option=value ... ] mirror suite [component ...]; a # starts a comment.
    awk -v OFS='\t' '{
      sub(/#.*/, "")
      if ($1 != "deb" && $1 != "deb-src") next
      type = $1; keyring = ""; i = 2
      if ($2 ~ /^\[/) {
        options = ""
        for (; i <= NF; i++) { options = options " " $i; if ($i ~ /\]$/) { i++; break } }
        gsub(/[][]/, " ", options)
        n = split(options, option, " ")
        for (j = 1; j <= n; j++)
          if (tolower(option[j]) ~ /^signed-by=/) { keyring = substr(option[j], 11); gsub(/,/, " ", keyring) }
      }
      if (i + 1 <= NF) print FILENAME, type, $i, $(i + 1), keyring
    }' "${one_line[@]}"
  fi
  if [ ${#deb822[@]} -gt 0 ]; then
    awk -v OFS='\t' '
      function flush(   nt, nu, ns, t, u, s, types, uris, suites, on) {
        on = tolower(field["enabled"])
        if (length(field) && on !~ /^(no|false|without|off|disable|0)$/) {
          nt = split(field["types"], types, " "); nu = split(field["uris"], uris, " ")
          ns = split(field["suites"], suites, " ")
          for (t = 1; t <= nt; t++) for (u = 1; u <= nu; u++) for (s = 1; s <= ns; s++)
            print file, types[t], uris[u], suites[s], field["signed-by"]
        }
        delete field; name = ""
      }
      FNR == 1 { if (NR > 1) flush(); file = FILENAME }
      /^#/ { next }
      /^[ \t]*$/ { flush(); next }
      /^[ \t]/ {  # a continuation of the field above
        if (name == "signed-by") field[name] = field[name] "\001" $0
        else if (name != "") field[name] = field[name] " " $0
        next
      }
      {
        colon = index($0, ":"); if (colon == 0) next
        name = tolower(substr($0, 1, colon - 1))
        value = substr($0, colon + 1); sub(/^[ \t]+/, "", value); sub(/[ \t]+$/, "", value)
        field[name] = value
      }
      END { if (NR > 0) flush() }' "${deb822[@]}"
  fi
  return 0
}

# Succeeds when an enabled entry already takes packages from
# bookworm-backports; the file given as second argument (the one the
# installation writes itself) does not count.
debian_backports_listed() {
  local etc=$1 own=${2:-}
  debian_source_entries "$etc" | awk -F'\t' -v own="$own" '
    $1 != own && $2 == "deb" && $4 == "bookworm-backports" { found = 1 }
    END { exit !found }'
}

# Prints the deb822 stanza of bookworm-backports on the mirror of the first
# enabled Debian 12 entry (suite bookworm) and with its keyring; on a
# machine with none, Debian's public mirror and its archive keyring, with a
# note on standard error.
debian_backports_stanza() {
  local etc=$1 entry mirror keyring
  entry=$(debian_source_entries "$etc" | awk -F'\t' '$2 == "deb" && $4 == "bookworm" && $3 !~ /^cdrom:/ {
    print $3 "\t" $5; exit }')
  if [ -z "$entry" ]; then
    echo "No Debian 12 (bookworm) entry found in $etc: bookworm-backports is taken from deb.debian.org." >&2
    entry=$'http://deb.debian.org/debian\t/usr/share/keyrings/debian-archive-keyring.gpg'
  fi
  mirror=${entry%%$'\t'*}
  keyring=${entry#*$'\t'}
  printf '%s\n' 'Types: deb' "URIs: $mirror" 'Suites: bookworm-backports' 'Components: main'
  # A key block begins on the line after the field's name.
  keyring=${keyring//$'\001'/$'\n'}
  if [ -n "$keyring" ]; then
    case $keyring in $'\n'*) printf 'Signed-By:%s\n' "$keyring" ;; *) printf 'Signed-By: %s\n' "$keyring" ;; esac
  fi
  return 0
}

# Changes to apt's files that are put back as they were (a file written
# removed, or its earlier content restored) when the script ends in
# failure or is interrupted, so that a failed installation leaves no entry
# behind for every later apt-get update. apt_changes_begin sets the script's
# EXIT trap; the commands run through the script's as_root (sudo), if set.
apt_changes_begin() {
  apt_changes_saved=$(mktemp -d "${TMPDIR:-/tmp}/tallyra-apt-changes.XXXXXX")
  apt_changes=()
  trap 'apt_changes_status=$?; [ $apt_changes_status -eq 0 ] || apt_changes_put_back
        rm -rf "$apt_changes_saved"; exit $apt_changes_status' EXIT
  trap 'exit 130' INT
  trap 'exit 143' TERM HUP
}
apt_changes_keep() {
  if [ -e "$1" ]; then ${as_root[@]+"${as_root[@]}"} cp -p "$1" "$apt_changes_saved/${#apt_changes[@]}"; fi
  apt_changes+=("$1")
}
apt_change_write() {  # apt_change_write FILE CONTENT
  apt_changes_keep "$1"
  ${as_root[@]+"${as_root[@]}"} mkdir -p "$(dirname "$1")"
  printf '%s\n' "$2" | ${as_root[@]+"${as_root[@]}"} tee "$1" >/dev/null
}
apt_change_remove() {
  apt_changes_keep "$1"
  ${as_root[@]+"${as_root[@]}"} rm -f "$1"
}
apt_changes_put_back() {
  local i
  for ((i = ${#apt_changes[@]} - 1; i >= 0; i--)); do
    if [ -e "$apt_changes_saved/$i" ]; then
      ${as_root[@]+"${as_root[@]}"} cp -p "$apt_changes_saved/$i" "${apt_changes[$i]}"
    else
      ${as_root[@]+"${as_root[@]}"} rm -f "${apt_changes[$i]}"
    fi
  done
  [ ${#apt_changes[@]} -eq 0 ] || echo "The installation failed: apt's sources and pins are as they were." >&2
}
