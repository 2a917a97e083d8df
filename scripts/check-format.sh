#!/usr/bin/env bash
# Checks the formatting of the lines a branch changed, against the point where
# it left main (or the commit given), with git clang-format: whole files stay
# as they are, so the check never asks for a mass reformat. Run it before
# stopping; it prints the changes clang-format would make and fails if any.
set -euo pipefail
cd "$(dirname "$0")/.."
base=${1:-$(git merge-base HEAD main)}
out=$(git clang-format --diff --extensions cpp,h,hpp,cc "$base" -- src tests tools bench || true)
case "$out" in
  ""|"no modified files to format"|"clang-format did not modify any files")
    echo "format: the changed lines keep the house look"
    exit 0 ;;
esac
printf '%s\n' "$out"
echo "format: the lines above differ from the house look (apply with: git clang-format $base)" >&2
exit 1
