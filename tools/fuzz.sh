#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into build-fuzz/ and runs one (or all, in parallel) for a time.
#   tools/fuzz.sh TARGET SECONDS [libFuzzer options...]     TARGET: assets, replay, store, lang, sprite, cli, values, version or all
#   (-fork=N runs N workers on the target; the figures printed are their sum)
# The growing corpus is build-fuzz/corpus/TARGET (seeded from fuzz/corpus/TARGET and the scenes, prefabs,
# levels, replays or language tables in assets/); a crash is saved in build-fuzz/artifacts/TARGET/ and
# fails the run.
# Replay one input: build-fuzz/fuzz_TARGET FILE. See docs/testing.md.
set -euo pipefail
cd "$(dirname "$0")/.."
TARGETS=(assets replay store lang sprite cli values version)
if [ $# -lt 2 ] || ! [[ "$2" =~ ^[0-9]+$ ]]; then
  echo "usage: tools/fuzz.sh TARGET SECONDS [libFuzzer options...]  (TARGET: ${TARGETS[*]} or all)" >&2
  exit 2
fi
target=$1
seconds=$2
shift 2
if [ "$target" = all ]; then
  run=("${TARGETS[@]}")
elif [[ " ${TARGETS[*]} " == *" $target "* ]]; then
  run=("$target")
else
  echo "tools/fuzz.sh: unknown target \"$target\" (${TARGETS[*]} or all)" >&2
  exit 2
fi

tools/setup.sh
if ! command -v clang++ >/dev/null || ! dpkg-query -W -f='${Status}' libclang-rt-14-dev 2>/dev/null | grep -q "install ok installed"; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq clang libclang-rt-14-dev
fi

BUILD=build-fuzz
CC=clang CXX=clang++ cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARVO_FUZZ=ON \
  -DTARVO_BUILD_TESTS=OFF -DTARVO_BUILD_BENCH=OFF >/dev/null
cmake --build "$BUILD" -j"$(nproc)" --target "${run[@]/#/fuzz_}"

export ASAN_OPTIONS=${ASAN_OPTIONS:-halt_on_error=1:detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}

pids=()
for t in "${run[@]}"; do
  corpus="$BUILD/corpus/$t"
  artifacts="$BUILD/artifacts/$t"
  mkdir -p "$corpus" "$artifacts"
  seeds=("fuzz/corpus/$t")
  # The game's own files of the kind, as they are now.
  pattern=
  dirs=(assets/Scenes assets/Prefabs assets/WLevel)
  [ "$t" = assets ] && pattern='*.json'
  [ "$t" = replay ] && pattern='*.replay'
  [ "$t" = lang ] && pattern='*.txt' && dirs=(assets/Language)
  if [ -n "$pattern" ]; then
    rm -rf "$BUILD/seeds/$t"
    mkdir -p "$BUILD/seeds/$t"
    find "${dirs[@]}" -name "$pattern" 2>/dev/null | while read -r f; do
      cp "$f" "$BUILD/seeds/$t/$(echo "${f#assets/}" | tr '/' '_')"
    done
    seeds+=("$BUILD/seeds/$t")
  fi
  dict=()
  [ -f "fuzz/$t.dict" ] && dict=(-dict="fuzz/$t.dict")
  echo "fuzz_$t: ${seconds}s, corpus $corpus, log $BUILD/fuzz_$t.log"
  "$BUILD/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 -print_final_stats=1 \
    -artifact_prefix="$artifacts/" "${dict[@]}" "$@" "$corpus" "${seeds[@]}" >"$BUILD/fuzz_$t.log" 2>&1 &
  pids+=($!)
done

status=0
for i in "${!run[@]}"; do
  t=${run[$i]}
  if wait "${pids[$i]}"; then result=ok; else result=CRASH; status=1; fi
  log="$BUILD/fuzz_$t.log"
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  # -fork=N prints no final stats: its status lines count the executions of all its workers.
  if [ -z "$execs" ]; then
    execs=$(sed -n 's/^#\([0-9]*\): cov:.*/\1/p' "$log" | tail -1)
    [ -n "$execs" ] && rate=$((execs / seconds))
  fi
  cov=$(grep -ao 'cov: [0-9]*' "$log" | tail -1 || true)
  echo "fuzz_$t: $result, ${execs:-?} executions in ${seconds}s (${rate:-?}/s), $cov, corpus $(ls "$BUILD/corpus/$t" | wc -l) inputs"
  if [ $result = CRASH ]; then
    grep -E "^(==[0-9]+==ERROR|SUMMARY|fuzz_$t:|artifact_prefix|Test unit written)" "$log" | head -5 | sed 's/^/  /'
  fi
done
exit $status
