#!/bin/sh
# expect.sh CODE PATTERN [--and PATTERN]... COMMAND...: runs COMMAND, passes
# when it exits with CODE and its output (stdout and stderr) has a line
# matching each extended regex PATTERN. An argument "@TMP@" of COMMAND is
# replaced by a new empty folder, removed afterwards.
code=$1
patterns=$2
shift 2
while [ "$1" = "--and" ]; do
  patterns="$patterns
$2"
  shift 2
done
tmp=$(mktemp -d) || exit 1
trap 'rm -rf "$tmp"' EXIT
n=$#
while [ "$n" -gt 0 ]; do
  a=$1
  shift
  [ "$a" = "@TMP@" ] && a=$tmp
  set -- "$@" "$a"
  n=$((n - 1))
done
out=$("$@" 2>&1)
rc=$?
printf '%s\n' "$out"
if [ "$rc" -ne "$code" ]; then
  echo "expect.sh: exit code $rc, wanted $code" >&2
  exit 1
fi
failed=0
while IFS= read -r pattern; do
  if ! printf '%s\n' "$out" | grep -Eq -- "$pattern"; then
    echo "expect.sh: output does not match: $pattern" >&2
    failed=1
  fi
done <<PATTERNS
$patterns
PATTERNS
exit $failed
