# Compiler options of the sanitized builds (options LUMO_SANITIZE and
# LUMO_FUZZ of the top-level CMakeLists.txt). Every report ends the program:
# -fno-sanitize-recover makes UndefinedBehaviorSanitizer stop like
# AddressSanitizer does.
if(LUMO_SANITIZE OR LUMO_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "LUMO_SANITIZE and LUMO_FUZZ need clang: configure with -DCMAKE_CXX_COMPILER=clang++")
  endif()
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
  # The end-to-end tests start the sanitized programs thousands of times.
  # A position-independent program of this size has some 280,000
  # relocations to apply at each start, most of them in pages it never
  # touches otherwise: without them a start takes a sixth less. Only these
  # test builds do without: the release build stays position independent.
  add_link_options($<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:-no-pie>)
endif()
if(LUMO_FUZZ)
  # Coverage for the fuzzer in every library; the harnesses link libFuzzer.
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# lumo_without_sanitizers(<target>): the target is built and linked without
# the sanitizers in the sanitized builds (a library preloaded into sanitized
# programs, which bring their runtime themselves; test programs that only
# run the sanitized programs).
function(lumo_without_sanitizers target)
  if(LUMO_SANITIZE OR LUMO_FUZZ)
    target_compile_options(${target} PRIVATE -fno-sanitize=all)
    target_link_options(${target} PRIVATE -fno-sanitize=all)
  endif()
endfunction()
