# GoogleTest for both builds and the helpers that declare test programs.
#
#   brontelix_native_test(name SOURCES ... [LIBS ...])   native build only
#   brontelix_win32_test(name SOURCES ... [LIBS ...])    Windows build only, run under Wine
#   brontelix_tsan_test(name SOURCES ... LAYERS ...)     native, ThreadSanitizer; lists every
#                                                        source it needs (no sanitized libs mixed in)
#                                                        and the folders those include
# One ctest entry per program; each program runs all of its cases.

if(WIN32)
  set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  set(BRONTELIX_GTEST gtest_main gmock)
else()
  find_package(GTest REQUIRED)
  find_package(Threads REQUIRED)
  set(BRONTELIX_GTEST GTest::gtest_main GTest::gmock Threads::Threads)
endif()

function(_brontelix_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  brontelix_layer(${name} tests)
  target_link_libraries(${name} PRIVATE ${T_LIBS} ${BRONTELIX_GTEST})
  add_test(NAME ${name} COMMAND ${name} --gtest_color=no)
  set_tests_properties(${name} PROPERTIES TIMEOUT 600)
endfunction()

function(brontelix_native_test name)
  if(NOT WIN32)
    _brontelix_test(${name} ${ARGN})
  endif()
endfunction()

function(brontelix_win32_test name)
  if(WIN32)
    _brontelix_test(${name} ${ARGN})
  endif()
endfunction()

function(brontelix_tsan_test name)
  if(NOT WIN32)
    cmake_parse_arguments(T "" "" "SOURCES;LIBS;LAYERS" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    foreach(layer tests ${T_LAYERS})
      brontelix_layer(${name} ${layer})
    endforeach()
    # Replaces the ASan flags of the tree: the two sanitizers cannot share a program.
    set_property(TARGET ${name} PROPERTY COMPILE_OPTIONS -fsanitize=thread -g -O1)
    set_property(TARGET ${name} PROPERTY LINK_OPTIONS -fsanitize=thread)
    target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest_main Threads::Threads)
    add_test(NAME ${name} COMMAND ${name} --gtest_color=no)
    set_tests_properties(${name} PROPERTIES TIMEOUT 600)
  endif()
endfunction()
