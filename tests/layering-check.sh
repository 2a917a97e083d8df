#!/bin/sh
# The layering check catches each kind of fault in a scratch source tree and
# passes the tree that keeps the rules. Usage: layering-check.sh <cmake> <repo>
set -u
cmake=$1
repo=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
passed=0

# case <name> <expect: pass|fail> <text the output must hold> <extra uses> <file=include...>
run_case() {
  name=$1 expect=$2 text=$3 extra=$4
  shift 4
  rm -rf "$work/src"
  for spec in "$@"; do
    file=${spec%%=*}
    line=${spec#*=}
    mkdir -p "$work/src/$(dirname "$file")"
    printf '// scratch\n#include %s\n' "$line" >>"$work/src/$file"
  done
  out=$("$cmake" -DSRC_DIR="$work/src" "-DEXTRA_USES=$extra" -P "$repo/cmake/CheckLayers.cmake" 2>&1)
  status=$?
  ok=1
  if [ "$expect" = pass ] && [ $status -ne 0 ]; then ok=0; fi
  if [ "$expect" = fail ] && [ $status -eq 0 ]; then ok=0; fi
  if [ -n "$text" ] && ! printf '%s' "$out" | grep -qF -- "$text"; then ok=0; fi
  if [ $ok -eq 1 ]; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "FAILED: $name (expected $expect, status $status)"
    echo "$out"
  fi
}

run_case "downward includes, through a used folder too" pass "no fault" "" \
  'display/A.cpp="core/LObject.h"' 'display/B.cpp="platform/Clock.h"' 'display/C.cpp="display/A.h"' \
  'lib/table/t.cpp="tbl_parse.tab.h"' 'app/main.cpp="screens/Config.h"' 'core/D.cpp=<cstdint>'
run_case "an upward include" fail "core does not use display" "" 'core/Scratch.cpp="display/GrafPort.h"'
run_case "the server reaching the client" fail "Adventure does not use panes" "" \
  'Adventure/Scratch.cpp="panes/Pane.h"'
run_case "the script engine reaching the server" fail "Adventure/script does not use Adventure" "" \
  'Adventure/script/Scratch.cpp="Adventure/ZA_Nature.h"'
run_case "the map view reaching the server" fail "world does not use Adventure" "" \
  'world/Scratch.cpp="Adventure/ZA_Nature.h"'
run_case "the story screens stand on panes" pass "no fault" "" 'Adventure/story/Scratch.cpp="panes/Pane.h"'
run_case "a lower folder reaching the application" fail "packet does not use app" "" \
  'packet/Scratch.cpp="app/QorvinApp.h"'
run_case "an undeclared folder" fail "Scratch.cpp: its folder is not declared" "" 'newthing/Scratch.cpp="core/List.h"'
run_case "an include of an undeclared folder" fail "which is in no declared folder" "" \
  'core/Scratch.cpp="support/TempDir.h"'
run_case "a system header outside the platform" fail "only src/platform" "" 'display/Scratch.cpp=<SDL.h>'
run_case "a system header inside the platform" pass "no fault" "" 'platform/Scratch.cpp=<SDL.h>'
run_case "the headless controls outside the platform" fail "only src/platform and the tests" "" \
  'display/Scratch.cpp="platform/Headless.h"'
run_case "a back end's parts inside the platform" pass "no fault" "" 'platform/Scratch.cpp="platform/BackendParts.h"'
run_case "a header nothing includes" fail "which no file includes" "" 'platform/Scratch.cpp=<chrono>'
run_case "a cycle in the declarations" fail "cycle through" "core>packet" 'core/Scratch.cpp="core/List.h"'
run_case "a declaration across the wall" fail "across the wall on Adventure" "Adventure>display" \
  'core/Scratch.cpp="core/List.h"'
run_case "a declaration across the map view's wall" fail "across the wall on world" "world>Adventure" \
  'core/Scratch.cpp="core/List.h"'
run_case "a declaration of an unknown folder" fail "which is not declared" "core>nowhere" \
  'core/Scratch.cpp="core/List.h"'

echo "$passed passed, $failed failed"
[ $failed -eq 0 ]
