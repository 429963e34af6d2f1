# shellcheck shell=bash
# Sourced by scripts/test after scripts/lib/build.sh: checks that scripts/run
# and scripts/test share one release tree. run_env holds the environment
# scripts/test started with, the one scripts/run would have.

# scripts/run's build, in scripts/run's environment.
run_build_as_run() {
  env -i "${run_env[@]}" bash -euo pipefail -c '. scripts/lib/build.sh; run_build'
}

shared_build_failure() { # message output
  echo "SHARED BUILD FAILURE: $1"
  [ -z "${2-}" ] || tail -n 40 <<<"$2"
  return 1
}

# On the release tree just built, under the build lock: configured as
# scripts/run configures it and then as scripts/test does, the cache stays
# byte for byte the same and neither build finds work.
check_release_shared() {
  echo "== shared release build"
  local cache=build/release/CMakeCache.txt saved out
  saved=$(mktemp)
  cp "$cache" "$saved"
  out=$(run_build_as_run 2>&1) || { shared_build_failure "scripts/run's build failed" "$out"; return; }
  cmp -s "$saved" "$cache" || { shared_build_failure "scripts/run configures the release tree otherwise" \
    "$(diff "$saved" "$cache")"; return; }
  grep -qx 'ninja: no work to do.' <<<"$out" ||
    { shared_build_failure "scripts/run's build rebuilds scripts/test's" "$out"; return; }
  out=$(preset_build release 2>&1) || { shared_build_failure "the release build failed" "$out"; return; }
  cmp -s "$saved" "$cache" || { shared_build_failure "scripts/test configures the release tree otherwise" \
    "$(diff "$saved" "$cache")"; return; }
  grep -qx 'ninja: no work to do.' <<<"$out" ||
    { shared_build_failure "scripts/test's build rebuilds scripts/run's" "$out"; return; }
  rm -f "$saved"
}

# Two builds, scripts/run's and scripts/test's, started while the lock is
# held: each says it waits, then they run one after the other and both pass.
# The demo server's main object is removed so that there is work, which one
# of them does (or a third build that took the lock first: another test run's
# or scripts/run's); never both. No test runs the demo server. Runs under the
# test lock, so that another test run's check does not remove the object too.
check_build_lock() {
  echo "== build lock"
  local dir run test run_status=0 test_status=0 out waits
  dir=$(mktemp -d)
  exec 7>>build/.build.lock
  flock 7
  rm build/release/tools/demoserver/CMakeFiles/quorvel-demo-server.dir/DemoServerMain.cpp.o
  run_build_as_run >"$dir/run" 2>&1 7>&- &
  run=$!
  (build_lock && preset_build release) >"$dir/test" 2>&1 7>&- &
  test=$!
  # Both waiting, or one of them ended without waiting.
  until [ "$(grep -lsx 'Waiting for another build in build/ to finish...' "$dir/run" "$dir/test" | wc -l)" = 2 ]; do
    kill -0 "$run" 2>/dev/null && kill -0 "$test" 2>/dev/null || break
    sleep 0.1
  done
  exec 7>&-
  wait "$run" || run_status=$?
  wait "$test" || test_status=$?
  out=$(cat "$dir/run" "$dir/test")
  waits=$(grep -cx 'Waiting for another build in build/ to finish...' <<<"$out" || true)
  rm -rf "$dir"
  [ "$run_status" = 0 ] && [ "$test_status" = 0 ] ||
    { shared_build_failure "a build waiting for the lock failed" "$out"; return; }
  [ "$waits" = 2 ] || { shared_build_failure "a build did not wait for the lock" "$out"; return; }
  [ "$(grep -c 'Linking .*quorvel-demo-server' <<<"$out")" -le 1 ] ||
    { shared_build_failure "the builds did not run one after the other" "$out"; return; }
}
