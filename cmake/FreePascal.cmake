# Free Pascal for i386-win32, built once from Debian's sources into the build folder (a stamp
# marks it done), and the Pascal programs compiled with it.
#
#   brontelix_pascal_program(NAME SOURCE file.dpr [DEFINES SYMBOL ...])   builds bin/NAME.exe

set(BRONTELIX_FPC_DIR ${CMAKE_BINARY_DIR}/fpc-i386-win32 CACHE INTERNAL "")
set(BRONTELIX_FPC ${BRONTELIX_FPC_DIR}/compiler/ppc386 CACHE INTERNAL "")
add_custom_command(
  OUTPUT ${BRONTELIX_FPC_DIR}/stamp
  COMMAND ${CMAKE_SOURCE_DIR}/cmake/build-fpc-cross.sh ${BRONTELIX_FPC_DIR}
  DEPENDS ${CMAKE_SOURCE_DIR}/cmake/build-fpc-cross.sh
  COMMENT "Free Pascal compiler for i386-win32 (built once)")
add_custom_target(fpc_i386_win32 DEPENDS ${BRONTELIX_FPC_DIR}/stamp)

file(GLOB units CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/bindings/pascal/*.pas)
set(BRONTELIX_PASCAL_UNITS ${units} CACHE INTERNAL "")

function(brontelix_pascal_program name)
  cmake_parse_arguments(P "" "SOURCE" "DEFINES" ${ARGN})
  set(units ${CMAKE_CURRENT_BINARY_DIR}/${name}.units)
  set(exe ${CMAKE_BINARY_DIR}/bin/${name}.exe)
  list(TRANSFORM P_DEFINES PREPEND -d)
  # -n: none of the native compiler's configuration; -Sew: warnings fail the build.
  add_custom_command(
    OUTPUT ${exe}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${units}
    COMMAND ${BRONTELIX_FPC} -n -l- -Twin32 -vew -Sew ${P_DEFINES}
            -Fu${BRONTELIX_FPC_DIR}/rtl/units/i386-win32 -Fu${CMAKE_SOURCE_DIR}/bindings/pascal
            -FU${units} -FE${CMAKE_BINARY_DIR}/bin -o${name}.exe ${P_SOURCE}
    DEPENDS ${BRONTELIX_FPC_DIR}/stamp ${P_SOURCE} ${BRONTELIX_PASCAL_UNITS}
    COMMENT "Pascal program ${name}.exe"
    VERBATIM)
  add_custom_target(${name} ALL DEPENDS ${exe})
  # Target-level, so that the compiler's build runs once, not once for each program at a time.
  add_dependencies(${name} fpc_i386_win32)
endfunction()
