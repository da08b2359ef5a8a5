# Sourced by the scripts: configures and builds both builds.
BRONTELIX_ROOT=${BRONTELIX_ROOT:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)}
JOBS=${JOBS:-$(nproc)}
# BRONTELIX_BUILD names the build folder (default build/), so that several work trees of one
# checkout can build side by side.
BRONTELIX_BUILD=${BRONTELIX_BUILD:-$BRONTELIX_ROOT/build}

build_native() {
  cmake -S "$BRONTELIX_ROOT" -B "$BRONTELIX_BUILD/native" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$BRONTELIX_BUILD/native" -j "$JOBS"
}

build_win32() {
  cmake -S "$BRONTELIX_ROOT" -B "$BRONTELIX_BUILD/win32" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$BRONTELIX_ROOT/cmake/mingw-i686.cmake" >/dev/null
  cmake --build "$BRONTELIX_BUILD/win32" -j "$JOBS"
}
