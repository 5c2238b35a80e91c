# One static library per source folder, linked in the one-way order of the
# layers: core, then config, then results, then engine, then the models and
# families. Each library names the libraries of the layers below it that it
# calls (DEPENDS); nothing below may call up. Every Lumorun executable links
# lumo_all, which pulls all of them in.

add_library(lumo_deps INTERFACE)
target_include_directories(lumo_deps INTERFACE ${PROJECT_SOURCE_DIR})
target_link_libraries(lumo_deps INTERFACE
  XercesC::XercesC Boost::boost Boost::serialization Boost::iostreams
  OpenMP::OpenMP_CXX PkgConfig::PCRE2)

set_property(GLOBAL PROPERTY LUMO_LIBRARIES "")

# Test programs spend their time in the libraries they test, which keep the
# release optimisation; their own code builds at -O1, which takes a fifth
# less compiling. No figure depends on it: nothing is built with fast-math or
# for a machine with fused multiply-add.
set(LUMO_TEST_UNITY_BATCH 8 CACHE STRING "test sources per unity translation unit (0: no unity build)")
function(lumo_test_optimisation target)
  target_compile_options(${target} PRIVATE $<$<CONFIG:Release>:-O1>)
  if(LUMO_TEST_UNITY_BATCH GREATER 0)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${LUMO_TEST_UNITY_BATCH})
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
    lumo_test_optimisation(${name}_tests)
    set_property(GLOBAL APPEND PROPERTY LUMO_TEST_TARGETS ${name}_tests)
    gtest_discover_tests(${name}_tests
      WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
      PROPERTIES ENVIRONMENT "LUMO_BUILD_DIR=${PROJECT_BINARY_DIR}"
      DISCOVERY_TIMEOUT 60)
  endif()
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
      add_dependencies(${target} ${lib})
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
