#!/bin/sh
# same_output.sh FILE HINT COMMAND...: passes when COMMAND prints exactly
# what FILE holds; otherwise shows the difference and HINT.
file=$1
hint=$2
shift 2
"$@" | diff -u "$file" - && exit 0
echo "$file is stale: $hint" >&2
exit 1
