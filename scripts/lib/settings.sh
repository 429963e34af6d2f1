# shellcheck shell=bash
# Sourced by scripts/run: points a settings file of the client at a server
# and keeps everything else in it as it stands.

# Sets Host, Port, BoardPort and MailPort under [Software\Brennix\Quorvel\Server]
# and leaves every other line of the file as it is. Section and value names
# compare without regard to case, as the client reads them; a name given
# twice is set both times (the client takes the last); a name the section
# lacks is added after its last value, and a missing section at the end. The
# file and its folder are made when missing. The new file replaces the old
# in one rename, so that a client starting meanwhile reads one or the other.
update_server_settings() { # file host port board-port mail-port
  local file=$1 old=$1 tmp
  [ -e "$file" ] || old=/dev/null
  mkdir -p "$(dirname "$file")" || return
  tmp=$(mktemp "$file.XXXXXX") || return
  if [ -f "$file" ]; then chmod --reference="$file" "$tmp" 2>/dev/null || true; fi
  if ! QV_HOST=$2 QV_PORT=$3 QV_BOARD=$4 QV_MAIL=$5 awk '
      BEGIN {
        section = "Software\\Brennix\\Quorvel\\Server"
        count = split("Host Port BoardPort MailPort", names, " ")
        value["host"] = "sz:" ENVIRON["QV_HOST"]
        value["port"] = "dword:" ENVIRON["QV_PORT"]
        value["boardport"] = "dword:" ENVIRON["QV_BOARD"]
        value["mailport"] = "dword:" ENVIRON["QV_MAIL"]
      }
      # The names not set yet, then the blank and comment lines held back.
      function close_section(   i) {
        for (i = 1; i <= count; i++)
          if (!(tolower(names[i]) in set)) {
            print names[i] "=" value[tolower(names[i])]
            set[tolower(names[i])] = 1
          }
        printf "%s", held
        held = ""
        inside = 0
      }
      {
        line = $0
        cr = sub(/\r$/, "", line) ? "\r" : ""
        last = line
        if (line ~ /^\[.*\]$/) {
          if (inside) close_section()
          inside = tolower(substr(line, 2, length(line) - 2)) == tolower(section)
          if (inside) found = 1
          print $0
          next
        }
        if (inside && (line == "" || line ~ /^[;#]/)) {
          held = held $0 "\n"
          next
        }
        if (inside) {
          printf "%s", held
          held = ""
          eq = index(line, "=")
          if (eq > 1 && (tolower(substr(line, 1, eq - 1)) in value)) {
            print substr(line, 1, eq) value[tolower(substr(line, 1, eq - 1))] cr
            set[tolower(substr(line, 1, eq - 1))] = 1
            next
          }
        }
        print $0
      }
      END {
        if (inside) close_section()
        if (!found) {
          if (NR > 0 && last != "") print ""
          print "[" section "]"
          close_section()
        }
      }' <"$old" >"$tmp"; then
    rm -f "$tmp"
    return 1
  fi
  mv -f "$tmp" "$file"
}
