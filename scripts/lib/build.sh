# shellcheck shell=bash
# Sourced from the top of the tree by scripts/run and scripts/test. Both
# configure and build only through preset_build, so the release tree has one
# configuration and either command's build is the other's.
#
# build/.build.lock is held around every configure and build and around the
# sample world's generation; build/.test.lock around the test suites, until
# scripts/test exits. A lock stays on its descriptor (9 or 8) until closed; a
# child shell that inherited the descriptor holds it already.

lock_on_fd() { # fd file what
  mkdir -p build
  if [ ! "/dev/fd/$1" -ef "$2" ]; then
    eval "exec $1>>\"\$2\""
  fi
  if ! flock -n "$1"; then
    echo "Waiting for another $3 in build/ to finish..." >&2
    flock "$1"
  fi
}
build_lock() { lock_on_fd 9 build/.build.lock build; }
build_unlock() { exec 9>&-; }
test_lock() { lock_on_fd 8 build/.test.lock "test run"; }

# Configures and builds a preset (the given targets, else all of it). The
# caller holds the build lock.
preset_build() { # preset [target...]
  local preset=$1
  shift
  if [ $# -gt 0 ]; then set -- --target "$@"; fi
  cmake --preset "$preset" >/dev/null &&
    cmake --build --preset "$preset" -j "$(nproc)" "$@"
}

# What scripts/run builds: the client alone, or (without the game's data)
# the client, the sample world's generator and demo server, and the world.
run_build() { # [client]
  build_lock
  if [ "${1-}" = client ]; then
    preset_build release quorvel
  else
    preset_build release quorvel quorvel-sample-world quorvel-demo-server
    local world=build/release/sample-world gen=build/release/tools/quorvel-sample-world
    if [ ! -f "$world/Resource.dat" ] || [ "$gen" -nt "$world/Resource.dat" ]; then
      "$gen" "$world" >/dev/null
    fi
  fi
  build_unlock
}
