# zt_package(<Name> [LINKS <targets>...] [PRIVATE_LINKS <targets>...])
#
# Declares one package: a shared library named <Name> built from the *.cpp files
# of the calling folder, its public headers in that folder (included as
# "<Folder>/<Header>.h"), and its tests in tests/:
#   tests/*_test.cpp     -> <Name>_tests      (plain unit tests)
#   tests/*_pg_test.cpp  -> <Name>_pg_tests   (need the PostgreSQL cluster; label pg)
#   tests/fuzz/*_fuzz.cpp -> replayed in <Name>_tests; libFuzzer programs (cmake/ZtFuzz.cmake)
# Every test source links the package, GoogleTest/GoogleMock and testsupport.
# A package that holds several concepts lists one folder per concept under
# FOLDERS; their sources join the package's library and their headers are
# included as "<Folder>/<folder>/<Header>.h".
set(ZT_WARNINGS -Wall -Wextra -Werror)
if(ZT_FUZZ_BUILD)
  # Another compiler's warnings are not this tree's concern; GCC keeps them strict.
  set(ZT_WARNINGS -Wall -Wextra)
endif()

function(zt_package name)
  cmake_parse_arguments(ZP "" "" "LINKS;PRIVATE_LINKS;TEST_LINKS;FOLDERS" ${ARGN})
  file(GLOB _srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  foreach(_folder ${ZP_FOLDERS})
    file(GLOB _folder_srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${_folder}/*.cpp)
    list(APPEND _srcs ${_folder_srcs})
  endforeach()
  get_filename_component(_parent ${CMAKE_CURRENT_SOURCE_DIR} DIRECTORY)
  if(NOT _srcs)
    # Declared ahead of its first sources: dependents still see its headers and links.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${_parent})
    target_link_libraries(${name} INTERFACE ${ZP_LINKS} Threads::Threads)
    zt_package_tests(${name} LINKS ${ZP_TEST_LINKS})
    return()
  endif()
  add_library(${name} SHARED ${_srcs})
  set_property(GLOBAL APPEND PROPERTY ZT_BUILD_TARGETS ${name})
  target_compile_options(${name} PRIVATE ${ZT_WARNINGS})
  target_include_directories(${name} PUBLIC ${_parent})
  target_link_libraries(${name} PUBLIC ${ZP_LINKS} Threads::Threads PRIVATE ${ZP_PRIVATE_LINKS})
  zt_package_tests(${name} LINKS ${ZP_TEST_LINKS})
endfunction()

function(zt_package_tests name)
  cmake_parse_arguments(ZT "" "" "LINKS" ${ARGN})
  file(GLOB _all CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*_test.cpp)
  file(GLOB _pg CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*_pg_test.cpp)
  set(_plain ${_all})
  if(_pg)
    list(REMOVE_ITEM _plain ${_pg})
  endif()
  file(GLOB _helpers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*_helper.cpp)
  zt_fuzz_targets(${name} "${ZT_LINKS}" _fuzz)
  if(ZT_FUZZ_BUILD)
    return()
  endif()
  if(_plain OR _fuzz)
    zt_test_executable(${name}_tests "" ${name} "${ZT_LINKS}" ${_plain} ${_fuzz} ${_helpers})
    if(_fuzz)
      target_compile_definitions(${name}_tests PRIVATE ZT_FUZZ_DIR="${CMAKE_CURRENT_SOURCE_DIR}/tests/fuzz")
    endif()
  endif()
  if(_pg)
    zt_test_executable(${name}_pg_tests "pg" ${name} "${ZT_LINKS}" ${_pg} ${_helpers})
  endif()
endfunction()

function(zt_test_executable exe label pkg links)
  if(ZT_FUZZ_BUILD)
    return()
  endif()
  add_executable(${exe} ${ARGN})
  set_property(GLOBAL APPEND PROPERTY ZT_BUILD_TARGETS ${exe})
  target_compile_options(${exe} PRIVATE ${ZT_WARNINGS})
  target_include_directories(${exe} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/tests)
  target_link_libraries(${exe} PRIVATE ${pkg} ${links} testsupport GTest::gmock GTest::gtest_main)
  # One variable only: a ";" inside the ENVIRONMENT value splits the property
  # list handed to gtest_discover_tests, and the pairs after it (TIMEOUT,
  # LABELS) were lost. Tests find sibling programs next to themselves.
  set(_props ENVIRONMENT "TZ=Europe/Amsterdam" TIMEOUT 120)
  if(label)
    list(APPEND _props LABELS ${label})
  endif()
  gtest_discover_tests(${exe} DISCOVERY_MODE PRE_TEST TEST_PREFIX "${pkg}." PROPERTIES ${_props})
endfunction()
