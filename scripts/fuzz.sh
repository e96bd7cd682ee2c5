#!/usr/bin/env bash
# Builds the libFuzzer targets in build-fuzz/ with clang (AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each for the given seconds, one after
# the other on one core.
#
#   bash scripts/fuzz.sh [seconds-per-target] [target...]
#
# Targets: settings type_library host_object page_json page_notifications
# (all when none is named). Each keeps its corpus in build-fuzz/corpus/<name>,
# seeded from tests/fuzz/seeds/<name>; findings land in
# build-fuzz/findings/<name>/ and the run's log in build-fuzz/logs/<name>/.
# Exits non-zero when a target found something.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
seconds=${1:-60}
shift || true
all=(settings type_library host_object page_json page_notifications)
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=("${all[@]}")
for t in "${targets[@]}"; do
  [[ " ${all[*]} " == *" $t "* ]] || { echo "unknown target: $t (known: ${all[*]})" >&2; exit 2; }
done

bash scripts/install-deps.sh
dir=build-fuzz
mkdir -p "$dir"
CC=clang CXX=clang++ cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DZELVO_FUZZ=ON -DZELVO_BUILD_TESTS=ON > "$dir/configure.log" 2>&1 \
  || { cat "$dir/configure.log"; exit 1; }
cmake --build "$dir" -j2 --target "${targets[@]/%/_fuzz}"

# Leaks are findings; a report stops the run at once and names its input.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:symbolize=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$root/tests/sanitizer/lsan.supp:print_suppressions=0

failed=()
for t in "${targets[@]}"; do
  corpus=$root/$dir/corpus/$t
  findings=$root/$dir/findings/$t
  logs=$root/$dir/logs/$t
  mkdir -p "$corpus" "$findings" "$logs"
  cp -n tests/fuzz/seeds/"$t"/* "$corpus"/ 2>/dev/null || true
  # The real type library is larger than libFuzzer's default input bound.
  extra=()
  [ "$t" = type_library ] && extra+=(-max_len=20000)
  echo "== $t: ${seconds}s"
  # One job in one worker: libFuzzer writes the job's output to fuzz-0.log
  # in the current folder. The host object finds "zelvo.tlb" beside the
  # target whatever the folder.
  rm -f "$logs/fuzz-0.log"
  touch "$logs/started"
  status=0
  (cd "$logs" && "$root/$dir/out/${t}_fuzz" -max_total_time="$seconds" -workers=1 -jobs=1 \
      -print_final_stats=1 -artifact_prefix="$findings/" "${extra[@]}" "$corpus") > "$logs/driver.log" 2>&1 \
    || status=$?
  found=$(find "$findings" -type f -newer "$logs/started" -printf '%f ')
  if [ $status -eq 0 ] && [ -z "$found" ]; then
    grep -E '^(#[0-9]+[[:space:]]+DONE|Done|stat::(number_of_executed_units|average_exec_per_sec|new_units_added|peak_rss_mb))' \
      "$logs/fuzz-0.log" || tail -n 5 "$logs/fuzz-0.log"
  else
    failed+=("$t")
    tail -n 40 "$logs/fuzz-0.log" 2>/dev/null || cat "$logs/driver.log"
    echo "== $t found something: ${found:-see $logs}"
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "Findings in: ${failed[*]}"
  exit 1
fi
echo "No findings."
