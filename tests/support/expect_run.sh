#!/bin/sh
# Runs a program once and checks what it did: its exit status, what it printed (stdout and stderr
# together) and the files it left. Used by CTest cases that give a program bad input.
#
#   expect_run.sh [checks] -- PROGRAM [ARGS...]
#     -s STATUS      the exit status wanted (default 0)
#     -o PATTERN     the output holds a line matching the extended regular expression
#     -n PATTERN     no line of the output matches it
#     -f FILE        the file exists and is not empty after the run
#     -g FILE        the file does not exist after the run
#     -z FILE:WxH    the file is a PNG of that width and height
#     -C DIR         run in DIR (made when missing)
#     -e NAME=VALUE  set in the program's environment;  -u NAME  removed from it
#     -p FILE:TEXT   write TEXT (printf format) to FILE before the run
#     -r PATH        remove PATH (and what is below it) before the run
set -u
status=0 dir=. fail=0
checks_o="" checks_n="" files_f="" files_g="" pngs=""
nl='
'
while getopts "s:o:n:f:g:z:C:e:u:p:r:" opt; do
  case $opt in
    s) status=$OPTARG ;;
    o) checks_o="$checks_o$OPTARG$nl" ;;
    n) checks_n="$checks_n$OPTARG$nl" ;;
    f) files_f="$files_f$OPTARG$nl" ;;
    g) files_g="$files_g$OPTARG$nl" ;;
    z) pngs="$pngs$OPTARG$nl" ;;
    C) dir=$OPTARG; mkdir -p "$dir" ;;
    e) export "${OPTARG%%=*}=${OPTARG#*=}" ;;
    u) unset "$OPTARG" ;;
    p) mkdir -p "$(dirname "${OPTARG%%:*}")"; printf "${OPTARG#*:}" >"${OPTARG%%:*}" ;;
    r) rm -rf "$OPTARG" ;;
    *) echo "expect_run: unknown check" >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
[ "${1:-}" = "--" ] && shift

out=$(cd "$dir" && "$@" 2>&1)
got=$?
printf '%s\n' "$out"
echo "-- exit status $got"
bad() { echo "FAILED: $*"; fail=1; }
[ "$got" = "$status" ] || bad "exit status $got, wanted $status"

IFS=$nl
for p in $checks_o; do
  printf '%s\n' "$out" | grep -Eq -- "$p" || bad "no line matches: $p"
done
for p in $checks_n; do
  printf '%s\n' "$out" | grep -Eq -- "$p" && bad "a line matches what must not be said: $p"
done
for f in $files_f; do [ -s "$f" ] || bad "missing or empty: $f"; done
for f in $files_g; do [ -e "$f" ] && bad "left behind: $f"; done
for z in $pngs; do
  f=${z%:*} want=${z##*:}
  # Width and height are the big-endian words at bytes 16 and 20 of a PNG.
  size=$(od -An -tu1 -j16 -N8 "$f" 2>/dev/null |
         awk '{ printf "%dx%d", (($1*256+$2)*256+$3)*256+$4, (($5*256+$6)*256+$7)*256+$8 }')
  [ "$size" = "$want" ] || bad "$f is ${size:-no PNG}, wanted $want"
done
exit $fail
