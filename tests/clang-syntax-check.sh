#!/bin/sh
# The sources that use compiler builtins, attributes or vector extensions
# compile under clang too, so that the clang fuzz tree keeps building when
# g++ alone is used day to day. A source file is compiled unoptimised to an
# object that is thrown away (some refusals, such as a wide vector passed by
# value, come only with code generation); a header is checked for syntax.
# Skipped (77) without clang.
# Usage: clang-syntax-check.sh <repo> <generated include folder>
set -u
repo=$1
generated=$2
clang=$(command -v clang++) || exit 77
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
flags="-std=c++20 -O0 -Wall -Wextra -Woverloaded-virtual -Wsuggest-override -Werror -Wno-pragma-once-outside-header"

# The check means something only if clang refuses a builtin g++ alone has.
printf 'typedef short V __attribute__((vector_size(16)));\nV f(V a, V m) { return __builtin_shuffle(a, m); }\n' \
  >"$work/gxx-only.cpp"
if "$clang" $flags -fsyntax-only "$work/gxx-only.cpp" 2>/dev/null; then
  echo "clang-syntax-check: clang took a g++-only builtin; the check proves nothing" >&2
  exit 1
fi

files=$(cd "$repo" && grep -rlE '__builtin_|__attribute__|\[\[gnu::|vector_size|immintrin' src --include='*.cpp' --include='*.h' |
  sort)
if [ -z "$files" ]; then
  echo "clang-syntax-check: no source uses a compiler extension; the pattern is out of date" >&2
  exit 1
fi
# Two at a time: the largest file alone takes most of the run.
n=0
for f in $files; do
  n=$((n + 1))
  case $f in
    *.cpp) mode="-c -o $work/$n.o" ;;
    *) mode=-fsyntax-only ;;
  esac
  ( "$clang" -x c++ $flags $mode -I"$repo/src" -I"$generated" "$repo/$f" >"$work/$n.out" 2>&1 ||
    echo "$f" >"$work/$n.refused" ) &
  [ $((n % 2)) -eq 0 ] && wait
done
wait
failed=0
n=0
for f in $files; do
  n=$((n + 1))
  if [ -e "$work/$n.refused" ]; then
    echo "clang++ refuses $f:" >&2
    cat "$work/$n.out" >&2
    failed=1
  fi
done
[ $failed -eq 0 ] && echo "clang++ takes $n sources"
exit $failed
