# Sourced by the scripts: configures and builds both builds.
BRONTELIX_ROOT=${BRONTELIX_ROOT:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)}
JOBS=${JOBS:-$(nproc)}

build_native() {
  cmake -S "$BRONTELIX_ROOT" -B "$BRONTELIX_ROOT/build/native" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$BRONTELIX_ROOT/build/native" -j "$JOBS"
}

build_win32() {
  cmake -S "$BRONTELIX_ROOT" -B "$BRONTELIX_ROOT/build/win32" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$BRONTELIX_ROOT/cmake/mingw-i686.cmake" >/dev/null
  cmake --build "$BRONTELIX_ROOT/build/win32" -j "$JOBS"
}
