#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite; then builds it again with AddressSanitizer and
# UndefinedBehaviorSanitizer (build-asan/) and runs it there too; then builds the browser version
# (build-web/) and plays it in headless Chromium (docs/testing.md).
#   TARVO_SANITIZER_STAGE=0 tools/test.sh   skips the second stage
#   TARVO_SANITIZER_TESTS=REGEX             runs only the matching tests in the second stage
#   TARVO_WEB_STAGE=0 tools/test.sh         skips the third stage
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
tools/build.sh
ctest --test-dir build --output-on-failure -j"$(nproc)"

if [ "${TARVO_SANITIZER_STAGE:-1}" != 0 ]; then
  # Any report ends the process with an error; leaks are reports too.
  export ASAN_OPTIONS=halt_on_error=1:abort_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_string_checks=1
  export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
  BUILD_DIR=build-asan tools/build.sh -DTARVO_SANITIZE=ON -DTARVO_BUILD_BENCH=OFF
  filter=()
  [ -n "${TARVO_SANITIZER_TESTS:-}" ] && filter=(-R "$TARVO_SANITIZER_TESTS")
  # The timing tolerance of the levels checks level design, not memory safety: left to stage 1.
  ctest --test-dir build-asan --output-on-failure -j"$(nproc)" -E "LevelTolerance\\." "${filter[@]}"
fi

if [ "${TARVO_WEB_STAGE:-1}" != 0 ]; then
  tools/web/build.sh
  tools/web/test.sh
fi
