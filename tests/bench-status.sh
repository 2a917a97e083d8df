#!/bin/sh
# `make bench` fails when a benchmark reported an error, and only after every
# program ran: the benchmarks' reporter gives the status, and the Makefile's
# own recipe runs over a folder of stand-in programs.
# Usage: bench-status.sh BENCH_REPORTER_CHECK SOURCE_DIR
set -u
check=$1
src=$2
fail() { echo "bench-status: $*" >&2; exit 1; }

"$check" --benchmark_filter=measures >/dev/null 2>&1 || fail "a program whose benchmarks all measured failed"
"$check" >/dev/null 2>&1 && fail "a program with a benchmark that reported an error ended well"

work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
dir=$work/bench
mkdir "$dir"
ln -s "$check" "$dir/bench_A_broken"
printf '#!/bin/sh\ntouch "%s/ran"\n' "$work" >"$dir/bench_B_after"
chmod +x "$dir/bench_B_after"
bench() { make -s --no-print-directory -C "$src" -o build-release bench RELEASE_DIR="$work" >"$work/out" 2>&1; }
bench && fail "make bench ended well after a benchmark's error"
[ -f "$work/ran" ] || fail "make bench stopped at the failing program: the one after it never ran"
grep -q "bench_A_broken" "$work/out" || fail "make bench did not name the failing program"
rm "$dir/bench_A_broken"
bench || fail "make bench failed with every program ending well"
echo "bench-status: ok"
