#!/usr/bin/env bash
# The report of a missing picture, from game.exe in a console under Wine:
# its addresses, minus one, resolve through addr2line to the picture loader
# and then its callers, as they do on Linux.
set -u
in_console=$1 game=$2
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cd "$folder" || exit 1
"$in_console" "$game" > report.txt
status=$?
[ "$status" -eq 217 ] || { echo "exit status $status, not 217"; cat report.txt; exit 1; }
mapfile -t addresses < <(grep -o '\$[0-9A-F]\{8\}' report.txt | tail -n +2 | tr -d '$')
expected=(LoadFromFile AddFrame MainProgram)
[ "${#addresses[@]}" -eq 3 ] || { echo "not three addresses:"; cat report.txt; exit 1; }
for i in 0 1 2; do
  name=$(x86_64-w64-mingw32-addr2line -f -e "$game" "$(printf '%X' $((0x${addresses[$i]} - 1)))" | head -n 1)
  echo "${addresses[$i]} -> $name"
  [[ $name == *"${expected[$i]}"* ]] || { echo "expected ${expected[$i]}"; exit 1; }
done
