# SQLite, for the ledger of brontelix.exe. The Windows build compiles the amalgamation that
# scripts/setup makes from Debian's sqlite3 source package of the pinned version (into the build
# folder's sqlite/amalgamation/) and links it statically: no DLL beside the tool. The native build
# uses Debian's libsqlite3-dev of the same version.
if(TARGET bx_sqlite)
  return()
endif()
if(BRONTELIX_WIN32)
  set(BRONTELIX_SQLITE_DIR "${CMAKE_BINARY_DIR}/../sqlite/amalgamation" CACHE PATH
      "Folder of sqlite3.c and sqlite3.h (made by scripts/setup)")
  if(NOT EXISTS "${BRONTELIX_SQLITE_DIR}/sqlite3.c")
    message(FATAL_ERROR "no ${BRONTELIX_SQLITE_DIR}/sqlite3.c: run scripts/setup")
  endif()
  add_library(bx_sqlite STATIC "${BRONTELIX_SQLITE_DIR}/sqlite3.c")
  target_include_directories(bx_sqlite SYSTEM PUBLIC "${BRONTELIX_SQLITE_DIR}")
  # No extension loading (nothing is loaded from a folder others fill), no double-quoted strings.
  target_compile_definitions(bx_sqlite PRIVATE SQLITE_OMIT_LOAD_EXTENSION SQLITE_DQS=0
                             SQLITE_THREADSAFE=1 SQLITE_DEFAULT_MEMSTATUS=0)
  target_compile_options(bx_sqlite PRIVATE -w)
else()
  find_package(SQLite3 REQUIRED)
  add_library(bx_sqlite INTERFACE)
  target_link_libraries(bx_sqlite INTERFACE SQLite::SQLite3)
endif()
