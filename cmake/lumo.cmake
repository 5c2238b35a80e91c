# One static library per source folder, linked in the one-way order of the
# layers: core, then config, then results, then engine, then the models and
# families. Each library names the libraries of the layers below it that it
# calls (DEPENDS); nothing below may call up. Every Lumorun executable links
# lumo_all, which pulls all of them in.

add_library(lumo_deps INTERFACE)
target_include_directories(lumo_deps INTERFACE ${PROJECT_SOURCE_DIR})
target_link_libraries(lumo_deps INTERFACE
  lumo_xerces Boost::boost Boost::serialization Boost::iostreams
  OpenMP::OpenMP_CXX PkgConfig::PCRE2 PkgConfig::XXHASH)

set_property(GLOBAL PROPERTY LUMO_LIBRARIES "")

# Options of the build's speed; none changes what is built or tested.
set(LUMO_TEST_UNITY_BATCH 16 CACHE STRING
    "Test sources compiled together in one translation unit (0: each on its own)")
if(LUMO_SANITIZE OR LUMO_FUZZ OR CMAKE_CXX_COMPILER_LAUNCHER)
  set(lumo_pch_default OFF)
else()
  set(lumo_pch_default ON)
endif()
option(LUMO_STD_PCH "Precompile the standard headers that most library sources include" ${lumo_pch_default})
set(LUMO_LIBRARY_UNITY_BATCH 8 CACHE STRING
    "Library sources compiled together in one translation unit (0: each on its own)")
option(LUMO_CHECK_SOURCES_ALONE "Compile each source of a unity build on its own as well, to syntax only" OFF)

# lumo_unity(<target> <batch>): the target's sources compile in unity
# batches of <batch> (0: each on its own). Most of compiling a source is
# the headers it shares with the other sources of its target and the code
# of the templates they instantiate alike; a batch parses and generates
# them once. The sources of a batch therefore share a namespace: a helper
# at file scope has a name that no other source of its target uses (a clash
# is a compile error; share the helper in a header, rename it, or keep the
# source out of the batches with the source property
# SKIP_UNITY_BUILD_INCLUSION).
#
# A batch can hide an include that one of its sources misses. With
# LUMO_CHECK_SOURCES_ALONE, <target>_alone compiles every source of the
# target on its own as well, to syntax only. That costs more than compiling
# the batches, so no build of scripts/ turns it on: configure with
# -DLUMO_CHECK_SOURCES_ALONE=ON (or LUMO_LIBRARY_UNITY_BATCH=0 and
# LUMO_TEST_UNITY_BATCH=0) when a source's includes change.
function(lumo_unity target batch)
  if(NOT batch GREATER 0)
    return()
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${batch})
  if(LUMO_CHECK_SOURCES_ALONE)
    get_target_property(sources ${target} SOURCES)
    add_library(${target}_alone OBJECT ${sources})
    # The target's own settings, with those of everything it links, once
    # the folder has set them all.
    target_include_directories(${target}_alone PRIVATE $<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>)
    target_compile_definitions(${target}_alone PRIVATE $<TARGET_PROPERTY:${target},COMPILE_DEFINITIONS>)
    target_compile_options(${target}_alone PRIVATE $<TARGET_PROPERTY:${target},COMPILE_OPTIONS>)
    set_target_properties(${target}_alone PROPERTIES
      CXX_COMPILER_LAUNCHER ${PROJECT_SOURCE_DIR}/cmake/syntax_only.sh)
  endif()
endfunction()

# lumo_test_program(<target>): what every test program shares.
#
# Test programs spend their time in the libraries they test and the
# programs they run, which keep the build's optimisation; their own code
# builds without optimisation, which takes a third off compiling it (in the
# sanitized build too, where it took a third of that build's time). No
# figure depends on it: nothing is built with fast-math or for a machine
# with fused multiply-add.
#
# The sources of a program compile in unity batches of
# LUMO_TEST_UNITY_BATCH, which takes two thirds off compiling the test
# programs: most of a test source's compiling is GoogleTest and the headers
# that the program's other sources include too.
function(lumo_test_program target)
  target_compile_options(${target} PRIVATE $<$<OR:$<CONFIG:Release>,$<BOOL:${LUMO_SANITIZE}>>:-O0>)
  lumo_unity(${target} ${LUMO_TEST_UNITY_BATCH})
endfunction()

# The libraries compile with one precompiled header of the standard headers
# that more than half of their sources include (LUMO_STD_PCH), parsed once
# for the build instead of once in every batch. It is off in the clang
# builds (sanitized, fuzzing), where it has not been measured, and under a
# compiler launcher such as ccache, which caches no compile that uses a
# precompiled header unless set up for it.
function(lumo_std_pch target)
  if(NOT LUMO_STD_PCH)
    return()
  endif()
  get_property(owner GLOBAL PROPERTY LUMO_PCH_OWNER)
  if(owner)
    target_precompile_headers(${target} REUSE_FROM ${owner})
  else()
    target_precompile_headers(${target} PRIVATE
      <algorithm> <array> <atomic> <fstream> <functional> <istream> <map> <memory> <mutex>
      <optional> <ostream> <set> <span> <stdexcept> <string> <string_view> <unordered_map>
      <variant> <vector>)
    set_property(GLOBAL PROPERTY LUMO_PCH_OWNER ${target})
  endif()
endfunction()

# lumo_library(<name> [STANDALONE] [DEPENDS <library>...]): builds the
# folder's *.cpp files, except the unit tests (*_test.cpp) and program entries
# (*main.cpp), into the static library <name>, linked to the libraries it
# depends on, and its unit tests into <name>_tests. A STANDALONE library uses
# the standard library only and stays out of lumo_all.
function(lumo_library name)
  cmake_parse_arguments(ARG "STANDALONE" "" "DEPENDS" ${ARGN})
  file(GLOB all_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  set(lib_sources "")
  set(test_sources "")
  foreach(src IN LISTS all_sources)
    if(src MATCHES "_test\\.cpp$")
      list(APPEND test_sources ${src})
    elseif(NOT src MATCHES "main\\.cpp$")
      list(APPEND lib_sources ${src})
    endif()
  endforeach()
  if(lib_sources)
    add_library(${name} STATIC ${lib_sources})
    if(ARG_STANDALONE)
      target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    else()
      target_link_libraries(${name} PUBLIC lumo_deps ${ARG_DEPENDS})
      set_property(GLOBAL APPEND PROPERTY LUMO_LIBRARIES ${name})
      lumo_std_pch(${name})
      lumo_unity(${name} ${LUMO_LIBRARY_UNITY_BATCH})
    endif()
  endif()
  if(test_sources)
    add_executable(${name}_tests ${test_sources})
    if(ARG_STANDALONE)
      target_link_libraries(${name}_tests PRIVATE ${name} GTest::gtest GTest::gtest_main)
    else()
      target_link_libraries(${name}_tests PRIVATE lumo_all GTest::gtest GTest::gtest_main GTest::gmock)
    endif()
    # Unit tests that read the shared fixtures or examples find them from
    # the source tree, wherever the test binary is started.
    target_compile_definitions(${name}_tests PRIVATE LUMO_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
    lumo_test_program(${name}_tests)
    set_property(GLOBAL APPEND PROPERTY LUMO_TEST_TARGETS ${name}_tests)
    lumo_gtest_suites(${name}_tests
      WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
      ENVIRONMENT "LUMO_BUILD_DIR=${PROJECT_BINARY_DIR}")
  endif()
endfunction()

# lumo_gtest_suites(<target> [WORKING_DIRECTORY <folder>] [ENVIRONMENT
# <var=value>...]): each test suite of the test program <target> is one
# CTest test, <target>.<suite>, that runs the suite's cases in one process
# (cmake/gtest_suites.cmake lists them once the program is linked). A case
# of a unit test takes milliseconds; starting the program for each one took
# most of the suite's time, and five times more in the sanitized build.
function(lumo_gtest_suites target)
  cmake_parse_arguments(ARG "" "WORKING_DIRECTORY" "ENVIRONMENT" ${ARGN})
  if(NOT ARG_WORKING_DIRECTORY)
    set(ARG_WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  endif()
  string(REPLACE ";" "|" environment "${ARG_ENVIRONMENT}")
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -D PROGRAM=$<TARGET_FILE:${target}> -D NAME=${target} -D OUT=${out}
      -D WORKING_DIRECTORY=${ARG_WORKING_DIRECTORY} -D "ENVIRONMENT=${environment}"
      -P ${PROJECT_SOURCE_DIR}/cmake/gtest_suites.cmake
    BYPRODUCTS ${out}
    VERBATIM)
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/${target}_include.cmake
    "if(EXISTS [==[${out}]==])\n  include([==[${out}]==])\nelse()\n"
    "  add_test([==[${target}_NOT_BUILT]==] [==[${target}_NOT_BUILT]==])\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${CMAKE_CURRENT_BINARY_DIR}/${target}_include.cmake)
endfunction()

# lumo_needs_program(<target> <program>): <target> runs <program> (a path
# compiled in), so building <target> builds <program> too. A dependency of
# the link, not add_dependencies, which would also hold back compiling
# <target>'s sources until <program> is linked: the end-to-end tests'
# compiling then came last in a fresh build, on a few cores.
function(lumo_needs_program target program)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS $<TARGET_FILE:${program}>)
endfunction()

# Country models and template families register themselves with the run
# driver from static objects that nothing names; a program that runs models
# links their libraries whole. lumo_link_models(<target>) does that now, or
# in lumo_finish for targets defined before the model folders.
function(lumo_link_models target)
  get_property(done GLOBAL PROPERTY LUMO_FINISHED)
  if(NOT done)
    set_property(GLOBAL APPEND PROPERTY LUMO_MODEL_USERS ${target})
    return()
  endif()
  get_property(libs GLOBAL PROPERTY LUMO_LIBRARIES)
  foreach(lib IN LISTS libs)
    if(lib MATCHES "^(model|family)_")
      # One SHELL: option per library: CMake drops repeated identical options,
      # which would leave every library after the first out of the group.
      target_link_options(${target} PRIVATE
                          "SHELL:-Wl,--whole-archive $<TARGET_FILE:${lib}> -Wl,--no-whole-archive")
      # A dependency of the link, not of the target: its sources compile
      # while the models' still do, instead of waiting for every model
      # library first (add_dependencies would order the compiling too).
      set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS $<TARGET_FILE:${lib}>)
    endif()
  endforeach()
endfunction()

# Defines lumo_all once every folder has registered its library.
function(lumo_finish)
  get_property(libs GLOBAL PROPERTY LUMO_LIBRARIES)
  add_library(lumo_all INTERFACE)
  target_link_libraries(lumo_all INTERFACE ${libs} lumo_deps)
  set_property(GLOBAL PROPERTY LUMO_FINISHED TRUE)
  get_property(users GLOBAL PROPERTY LUMO_MODEL_USERS)
  foreach(user IN LISTS users)
    lumo_link_models(${user})
  endforeach()
endfunction()

# Every subfolder of the current folder that has a CMakeLists.txt.
function(lumo_add_subfolders)
  file(GLOB children LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY ${child} AND EXISTS ${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()
