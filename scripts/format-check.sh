#!/usr/bin/env bash
# Checks that every C++ file git tracks is formatted as .clang-format says,
# by one pinned clang-format (14, Debian 12's). Prints the files that are
# not and fails; "scripts/format-check.sh --fix" formats them in place.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
tool=clang-format-14
command -v "$tool" >/dev/null || {
  echo "format: $tool not found (scripts/install-deps.sh --tests installs it)" >&2
  exit 1
}
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = "--fix" ]; then
  printf '%s\0' "${files[@]}" | xargs -0 -P"$(nproc)" -n 50 "$tool" -i
  exit 0
fi
bad=()
while IFS= read -r f; do bad+=("$f"); done < <(
  printf '%s\0' "${files[@]}" |
    xargs -0 -P"$(nproc)" -I{} sh -c '"$0" --dry-run -Werror "$1" >/dev/null 2>&1 || echo "$1"' "$tool" {}
)
if [ ${#bad[@]} -ne 0 ]; then
  printf 'not formatted: %s\n' "${bad[@]}" | sort
  echo "format: ${#bad[@]} of ${#files[@]} files differ (scripts/format-check.sh --fix formats them)" >&2
  exit 1
fi
echo "format: ${#files[@]} files formatted"
