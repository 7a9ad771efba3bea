# Build helpers shared by every folder.
#
# Each source folder is one static library whose sources are the folder's own
# .cpp/.h files; each test folder is one GoogleTest executable. Folders are
# found automatically, so adding a folder needs only its CMakeLists.txt.

# Libraries take only the warnings: keeping the checkout's path out of their
# command lines lets a compiler cache share objects between checkouts.
add_library(velmora_warnings INTERFACE)
target_compile_options(velmora_warnings INTERFACE -Wall -Wextra)

# Tests, benchmarks and the program also learn where the checkout is.
add_library(velmora_options INTERFACE)
target_link_libraries(velmora_options INTERFACE velmora_warnings)
target_compile_definitions(velmora_options INTERFACE
  VELMORA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")

# velmora_library(<name> [DEPS ...] [PRIVATE_DEPS ...])
function(velmora_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE velmora_warnings ${ARG_PRIVATE_DEPS})
endfunction()

# velmora_tests(<name> LIBS ... [ENVIRONMENT ...])
function(velmora_tests name)
  cmake_parse_arguments(ARG "" "" "LIBS;ENVIRONMENT" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} velmora_test_support
    GTest::gmock GTest::gtest_main velmora_options)
  # The variables are set by running each test (and the listing of tests)
  # through `cmake -E env`: this CMake's test discovery passes only the first
  # entry of a list-valued ENVIRONMENT property on.
  if(ARG_ENVIRONMENT)
    set_target_properties(${name} PROPERTIES
      CROSSCOMPILING_EMULATOR "${CMAKE_COMMAND};-E;env;${ARG_ENVIRONMENT}")
  endif()
  # Listing a sanitized test program can take seconds on a busy machine.
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 120
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
endfunction()

# Adds every direct subfolder of the current folder that has a CMakeLists.txt.
function(velmora_add_subfolders)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
    ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child ${children})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()
