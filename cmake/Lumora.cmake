# Helpers shared by every folder's CMakeLists.txt.

function(lumora_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  # GCC 12 at -O3 reports overlapping copies inside std::string's own
  # concatenation (GCC bug 105651): false alarms only.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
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

# The libraries named in LUMORA_UNITY_LIBS compile their sources in batches
# of eight, one translation unit a batch: the shared headers are parsed once
# a batch. A library joins the list once no two of its files share a name at
# file scope (anonymous namespaces, statics); the others still clash. The
# dialogs take their shared design texts from dialogs/effects/frame/FrameDesign.h.
option(LUMORA_UNITY_BUILD "Compile the libraries of LUMORA_UNITY_LIBS in batches" ON)
set(LUMORA_UNITY_LIBS platform_base platform_kernel platform_gdi platform_gdiplus platform_clipboard platform_backend
  runtime_core runtime codecs controls_shared controls_buttons dialogs_frame dialogs_effects_params dialogs_effects_pixel
  dialogs_emboss dialogs_effects dialogs_geometry dialogs_quantiser dialogs_effects_colour dialogs_radius dialogs_effects_filter
  dialogs_adjust_tonal dialogs_curves lumora_dialogs_adjust dialogs_adjust_colourmaps)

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
  if(LUMORA_UNITY_BUILD AND name IN_LIST LUMORA_UNITY_LIBS)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  endif()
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
# cost is the library headers and the gtest and library templates every file
# instantiates again (the menu tests compile in a third of the time). Names at
# file scope (helpers in anonymous namespaces, constants) must differ between
# the test files of one folder; helpers several files use live in the
# folder's shared header. -DLUMORA_UNITY_TESTS=OFF compiles file by file
# (quicker after editing one test file).
option(LUMORA_UNITY_TESTS "Compile each test executable's sources in batches" ON)

# The test executables share one precompiled header of gtest and the
# standard headers most test files include: at -O0 under the sanitizers,
# parsing them is much of a test file's compile time. It is built once, in a
# small program of its own with the test code's flags.
option(LUMORA_TEST_PCH "Precompile gtest and the common standard headers for the test executables" ON)
function(lumora_test_pch target)
  if(NOT LUMORA_TEST_PCH)
    return()
  endif()
  if(NOT TARGET lumora_test_pch)
    add_executable(lumora_test_pch ${PROJECT_SOURCE_DIR}/cmake/test_pch_main.cpp)
    target_link_libraries(lumora_test_pch PRIVATE GTest::gtest)
    lumora_test_code(lumora_test_pch)
    target_precompile_headers(lumora_test_pch PRIVATE
      <gtest/gtest.h> <algorithm> <array> <cmath> <cstdint> <cstdio> <cstdlib> <cstring> <filesystem>
      <fstream> <functional> <memory> <string> <vector>)
  endif()
  target_precompile_headers(${target} REUSE_FROM lumora_test_pch)
endfunction()

function(lumora_test_code target)
  lumora_warnings(${target})
  lumora_exact_float(${target})
  # -fPIC everywhere (Qt asks it of the programs that link it), so that one
  # precompiled header fits every test executable.
  target_compile_options(${target} PRIVATE ${LUMORA_TEST_CODE_FLAGS} -fPIC)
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
  lumora_test_pch(${name})
  # Where the test writes its files: the build folder, whatever the
  # working directory.
  target_compile_definitions(${name} PRIVATE LUMORA_TEST_OUT="${CMAKE_CURRENT_BINARY_DIR}")
  if(LUMORA_UNITY_TESTS)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
    # A batch includes the test files, so GCC takes a fixture in a file's
    # anonymous namespace for one in a header and warns of every test on it.
    target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
  endif()
  lumora_register_tests(${name} ${label})
endfunction()

# One ctest per test source file: a process runs the cases of one file
# (ctest -R test_image/cdib_convert_test), so what each test sets up once per
# process (the run time, fonts, skins) is paid once per file, not once per
# case. -DLUMORA_TEST_PER_CASE=ON registers every case on its own instead.
option(LUMORA_TEST_PER_CASE "One ctest per test case instead of one per test file" OFF)
function(lumora_register_tests name label)
  set(ctest_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_tests.cmake)
  add_custom_command(TARGET ${name} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -D EXE=$<TARGET_FILE:${name}> -D NAME=${name} -D OUT=${ctest_file} -D LABEL=${label}
            -D WORKDIR=${CMAKE_CURRENT_BINARY_DIR} -D PER_CASE=${LUMORA_TEST_PER_CASE} -D TIMEOUT=120
            -P ${PROJECT_SOURCE_DIR}/cmake/lumora_test_groups.cmake
    BYPRODUCTS ${ctest_file}
    VERBATIM)
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_include.cmake)
  file(WRITE ${include_file}
    "if(EXISTS [==[${ctest_file}]==])\n"
    "  include([==[${ctest_file}]==])\n"
    "else()\n"
    "  add_test([==[${name}_NOT_BUILT]==] [==[${name}_NOT_BUILT]==])\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()

# lumora_bench(<name> [DEPS libs...])
function(lumora_bench name)
  cmake_parse_arguments(B "" "" "DEPS;SOURCES" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_DEPS} benchmark::benchmark)
  lumora_warnings(${name})
  lumora_exact_float(${name})
endfunction()
