# Fuzz targets: <package>/tests/fuzz/<name>_fuzz.cpp, each holding one
# ZT_FUZZ_TARGET(<name>) (testsupport/FuzzTarget.h), its inputs in
# tests/fuzz/corpus/<name> and the inputs that once broke it in
# tests/fuzz/repro/<name>.
#
# Every build replays each target in its package's test program (the test
# FuzzReplay.<name>), so the reproducers are checked by GCC builds too. When
# clang and its libFuzzer runtime are installed and the build is not itself a
# sanitizer build, the build also makes a second tree, <build>/fuzz-build,
# configured with clang and ZT_FUZZ_BUILD: the libraries instrumented for
# coverage, AddressSanitizer and UndefinedBehaviorSanitizer, and one libFuzzer
# program <package>_<name>_fuzzer per target. Ninja tracks the headers of that
# tree and ccache serves it as it serves the main one; nothing is compiled
# twice into one program. The test <package>.fuzz.<name> (label fuzz) runs
# each program for ZT_FUZZ_SECONDS over its corpus and the reproducers; the
# inputs it finds go to <build>/fuzz/<name>, never into the sources.
option(ZT_FUZZ_BUILD "This tree is the instrumented fuzz tree: libraries and libFuzzer programs only" OFF)
set(ZT_FUZZ_SECONDS 5 CACHE STRING "Seconds each fuzz test runs")

set(ZT_FUZZ_TREE "")
if(ZT_FUZZ_BUILD)
  # Undefined behaviour is a finding, not a message passed over. Stored
  # structures are packed by design and x86 reads them unaligned, so the
  # alignment check is left out.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=alignment
                      -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
  add_custom_target(zt_fuzzers)
elseif(NOT ZT_ASAN)
  find_program(ZT_CLANG NAMES clang-14 clang)
  find_program(ZT_CLANGXX NAMES clang++-14 clang++)
  if(ZT_CLANG AND ZT_CLANGXX)
    execute_process(COMMAND ${ZT_CLANGXX} -print-runtime-dir OUTPUT_VARIABLE _rtdir
                    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    file(GLOB _runtime "${_rtdir}/libclang_rt.fuzzer-*.a")
    if(_runtime)
      set(ZT_FUZZ_TREE ${CMAKE_BINARY_DIR}/fuzz-build)
    endif()
  endif()
endif()

# Called by zt_package_tests. In the fuzz tree: one libFuzzer program per
# target. Elsewhere: the target sources join the package's test program
# (returned in <out>), and with a fuzz tree each gets its timed fuzz test.
function(zt_fuzz_targets pkg links out)
  file(GLOB _srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/fuzz/*_fuzz.cpp)
  set(${out} ${_srcs} PARENT_SCOPE)
  file(GLOB _helpers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*_helper.cpp)
  foreach(_src ${_srcs})
    get_filename_component(_stem ${_src} NAME_WE)
    string(REGEX REPLACE "_fuzz$" "" _name ${_stem})
    set(_exe ${pkg}_${_name}_fuzzer)
    set(_dir ${CMAKE_CURRENT_SOURCE_DIR}/tests/fuzz)
    if(ZT_FUZZ_BUILD)
      add_executable(${_exe} ${_src} ${_helpers})
      target_compile_options(${_exe} PRIVATE ${ZT_WARNINGS})
      target_compile_definitions(${_exe} PRIVATE ZT_LIBFUZZER)
      target_include_directories(${_exe} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/tests)
      target_link_libraries(${_exe} PRIVATE ${pkg} ${links} testsupport GTest::gmock)
      target_link_options(${_exe} PRIVATE -fsanitize=fuzzer)
      add_dependencies(zt_fuzzers ${_exe})
    elseif(ZT_FUZZ_TREE)
      set(_new ${CMAKE_BINARY_DIR}/fuzz/${_name})
      add_test(NAME ${pkg}.fuzz.${_name}
               COMMAND sh -c "mkdir -p '${_new}' && set -- '${_new}' '${_dir}/corpus/${_name}' && { [ ! -d '${_dir}/repro/${_name}' ] || set -- \"$@\" '${_dir}/repro/${_name}'; } && exec '${ZT_FUZZ_TREE}/bin/${_exe}' -max_total_time=${ZT_FUZZ_SECONDS} -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix='${_new}-' \"$@\"")
      set_tests_properties(${pkg}.fuzz.${_name} PROPERTIES TIMEOUT 120 LABELS fuzz
                           ENVIRONMENT "TZ=Europe/Amsterdam")
    endif()
  endforeach()
endfunction()

# Called once at the end of the top level, when every other target is known:
# the fuzz tree builds after them, so the two trees never compete for cores.
function(zt_fuzz_tree)
  if(NOT ZT_FUZZ_TREE)
    return()
  endif()
  include(ExternalProject)
  ExternalProject_Add(zt_fuzz_tree
    SOURCE_DIR ${CMAKE_SOURCE_DIR}
    BINARY_DIR ${ZT_FUZZ_TREE}
    CMAKE_GENERATOR Ninja
    CMAKE_ARGS -DCMAKE_C_COMPILER=${ZT_CLANG} -DCMAKE_CXX_COMPILER=${ZT_CLANGXX}
               -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE} -DZT_FUZZ_BUILD=ON -DZT_BENCH=OFF
    BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --target zt_fuzzers
    BUILD_ALWAYS TRUE
    INSTALL_COMMAND ""
    USES_TERMINAL_BUILD TRUE)
  get_property(_targets GLOBAL PROPERTY ZT_BUILD_TARGETS)
  if(_targets)
    add_dependencies(zt_fuzz_tree ${_targets})
  endif()
endfunction()
