# Helpers shared by every folder's CMakeLists.txt.

function(lumora_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()

# Pixel and numeric code: plain SSE arithmetic, no fused multiply-add, so
# single- and double-precision results are the same on every build.
function(lumora_exact_float target)
  target_compile_options(${target} PRIVATE -ffp-contract=off -mfpmath=sse -msse2)
endfunction()

# Drops from `var` the sources of subfolders that have a CMakeLists.txt of
# their own (they build their own target).
function(lumora_drop_subfolders var)
  file(GLOB_RECURSE lists CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  set(kept)
  foreach(src IN LISTS ${var})
    set(keep TRUE)
    foreach(l IN LISTS lists)
      get_filename_component(d ${l} DIRECTORY)
      string(FIND "${src}" "${d}/" pos)
      if(pos EQUAL 0)
        set(keep FALSE)
      endif()
    endforeach()
    if(keep)
      list(APPEND kept ${src})
    endif()
  endforeach()
  set(${var} ${kept} PARENT_SCOPE)
endfunction()

# lumora_library(<name> [DEPS libs...] [PRIVATE_DEPS libs...])
# A static library of every .cpp below the calling folder (subfolders that
# have their own CMakeLists.txt are left to it).
function(lumora_library name)
  cmake_parse_arguments(L "" "" "DEPS;PRIVATE_DEPS;SOURCES" ${ARGN})
  if(L_SOURCES)
    set(srcs ${L_SOURCES})
  else()
    file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    lumora_drop_subfolders(srcs)
  endif()
  if(NOT srcs)
    # Headers only so far.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)
    target_link_libraries(${name} INTERFACE ${L_DEPS})
    return()
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)
  target_link_libraries(${name} PUBLIC ${L_DEPS} PRIVATE ${L_PRIVATE_DEPS})
  lumora_warnings(${name})
  lumora_exact_float(${name})
endfunction()

# The tests' own code (not the libraries they test) is built without
# optimisation: test bodies are long runs of assertions that the optimiser
# and the sanitizers' instrumentation make slow to compile, and they do
# little work when run.
set(LUMORA_TEST_CODE_FLAGS "-O0" CACHE STRING "Extra compile flags of the test executables and test support")
# Each test executable compiles its sources in batches of eight, one
# translation unit a batch: at -O0 with the sanitizers most of a test file's
# cost is the gtest and library templates every file instantiates again.
# Names at file scope (helpers in anonymous namespaces, constants) must then
# differ between the test files of one folder, which the test folders do not
# keep yet: off by default.
option(LUMORA_UNITY_TESTS "Compile each test executable's sources in batches" OFF)

function(lumora_test_code target)
  lumora_warnings(${target})
  lumora_exact_float(${target})
  target_compile_options(${target} PRIVATE ${LUMORA_TEST_CODE_FLAGS})
endfunction()

# lumora_test(<name> <label> [DEPS libs...])
# One test executable of every .cpp below the calling folder, labelled with
# the source folder it tests (ctest -L platform/gdi).
function(lumora_test name label)
  cmake_parse_arguments(T "" "" "DEPS;SOURCES" ${ARGN})
  if(T_SOURCES)
    set(srcs ${T_SOURCES})
  else()
    file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    lumora_drop_subfolders(srcs)
  endif()
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${T_DEPS} lumora_testsupport GTest::gtest GTest::gmock)
  lumora_test_code(${name})
  # Where the test writes its files: the build folder, whatever the
  # working directory.
  target_compile_definitions(${name} PRIVATE LUMORA_TEST_OUT="${CMAKE_CURRENT_BINARY_DIR}")
  if(LUMORA_UNITY_TESTS)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  endif()
  gtest_discover_tests(${name}
    PROPERTIES LABELS ${label}
               ENVIRONMENT QT_QPA_PLATFORM=offscreen
    DISCOVERY_TIMEOUT 120)
endfunction()

# lumora_bench(<name> [DEPS libs...])
function(lumora_bench name)
  cmake_parse_arguments(B "" "" "DEPS;SOURCES" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_DEPS} benchmark::benchmark)
  lumora_warnings(${name})
  lumora_exact_float(${name})
endfunction()
