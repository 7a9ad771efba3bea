# Build helpers shared by every folder.
#
# Each source folder is one static library whose sources are the folder's own
# .cpp/.h files, unless it is a module of a library declared with FOLDERS
# (see game/CMakeLists.txt); each test folder is one GoogleTest executable,
# unless it is one of a program's FOLDERS. Folders are found automatically,
# so adding a folder needs only its CMakeLists.txt.

# Libraries take only the warnings: keeping the checkout's path out of their
# command lines lets a compiler cache share objects between checkouts.
add_library(velmora_warnings INTERFACE)
target_compile_options(velmora_warnings INTERFACE -Wall -Wextra)
# A virtual renamed in a base but not in a subclass silently stops
# overriding: every override is marked, and an unmarked one is an error.
# Only our code sees these flags; GoogleTest and the system's headers are
# included as system headers, which the compilers do not warn about.
target_compile_options(velmora_warnings INTERFACE $<$<COMPILE_LANGUAGE:CXX>:-Werror=suggest-override>)
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  target_compile_options(velmora_warnings INTERFACE
    $<$<COMPILE_LANGUAGE:CXX>:-Werror=inconsistent-missing-override>)
endif()
# Clang's -Wall also asks that an overload hide no virtual of its base; the
# two-phase construction names every initialiser `init`, with arguments of
# its own class, by design. rapidjson's member iterators compare through a
# conversion that C++20's reversed operators make ambiguous in name only.
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  target_compile_options(velmora_warnings INTERFACE
    -Wno-overloaded-virtual -Wno-ambiguous-reversed-operator)
endif()

# The sanitized programs are only run here, never installed: as
# position-dependent programs they carry no table of a million run-time
# relocations (a fifth of each program's size, walked at every start). Their
# static libraries are thin archives, which name the objects in the build
# folder instead of holding a second copy of each.
if(VELMORA_SANITIZE)
  add_compile_options(-fno-pie)
  add_link_options(-no-pie)
  foreach(language C CXX)
    set(CMAKE_${language}_ARCHIVE_CREATE "<CMAKE_AR> qcT <TARGET> <LINK_FLAGS> <OBJECTS>")
    set(CMAKE_${language}_ARCHIVE_APPEND "<CMAKE_AR> qT <TARGET> <LINK_FLAGS> <OBJECTS>")
  endforeach()
endif()

# Tests, benchmarks and the program find the checkout through
# fnd::sourceTreePath (system/foundation/SourceTree.h).
add_library(velmora_options INTERFACE)
target_link_libraries(velmora_options INTERFACE velmora_warnings system_foundation)

# The allocator the game and its benchmarks run with. A stage makes and
# frees thousands of small objects a second (units, bullets, actions, data
# maps). glibc's allocator scatters them over the heap as a stage goes on, and
# merges its free lists each time a large block is asked for: a long stage
# stepped about 1.5 times as slowly at its end as at its start (the
# stage-at-scale benchmark's long run). jemalloc keeps blocks of one size
# together and holds the step's cost level. The sanitizers bring their own allocator, so
# their builds keep it.
add_library(velmora_allocator INTERFACE)
if(NOT VELMORA_SANITIZE AND NOT VELMORA_TSAN)
  find_library(VELMORA_JEMALLOC NAMES jemalloc)
  if(VELMORA_JEMALLOC)
    target_link_libraries(velmora_allocator INTERFACE ${VELMORA_JEMALLOC})
  else()
    message(WARNING "jemalloc not found (Debian: libjemalloc-dev): the game runs "
      "with the C library's allocator, and long stages slow down")
  endif()
endif()

# Precompiled headers (VELMORA_PCH): most of a file's compile time goes to
# parsing the standard library, GoogleTest and the engine's and stage's
# widest headers before its own first line, so each library and test program
# parses them once. A target takes the standard set and the headers it names
# with PCH; only headers of its own layer or below belong there. They stay
# off by default: a precompiled header carries its checkout's path, so a
# compiler cache cannot share objects between checkouts that use one, and a
# build without them still finds a missing include.
#
# The sets hold what most files include (counted from the build's own
# dependency lists): a header left out is parsed again by every file that
# wants it, while one too many only costs its share of loading the
# precompiled file.
set(VELMORA_PCH_STANDARD <algorithm> <array> <atomic> <chrono> <cstdint> <deque>
  <functional> <map> <memory> <mutex> <optional> <set> <sstream> <string> <thread>
  <unordered_map> <variant> <vector>)
set(VELMORA_PCH_TESTS <gtest/gtest.h> <gmock/gmock.h>)
# The engine core's libraries (one cycle of libraries, see engine/base) and
# everything above them.
set(VELMORA_PCH_ENGINE engine/base/Director.h engine/base/Value.h engine/base/EventDispatcher.h
  engine/2d/Sprite.h engine/2d/Scene.h)
# The game's libraries from game_uikit up.
set(VELMORA_PCH_GAME ${VELMORA_PCH_ENGINE} game/uikit/GVUtils.h
  game/uikit/focus/GVFocusController.h)
# The stage simulation and its tests.
set(VELMORA_PCH_STAGE ${VELMORA_PCH_GAME} game/gameplay/GVGameplayScene.h
  game/core/GVGameObject.h game/level/GVLayerEntities.h game/skillcore/GVSkill.h
  game/units/GVUnit.h)

# Unity builds (VELMORA_UNITY): the sanitized test build compiles each
# target's files in batches, one compiler run per batch, which saves the
# per-file cost of loading the precompiled headers and of generating the
# same inline functions and templates again in every object. A batch stays
# small enough that an error still names its own file (each file keeps its
# own line markers). tools/unity-groups fills the batches so that no two
# files of one define the same file-scope name; a file it cannot place, and
# each file of cmake/UnityAlone.cmake, is compiled alone. The batches are
# made when CMake configures: a name added later to a file may clash until
# the next configure.
set(VELMORA_UNITY_BATCH 8)
include(UnityAlone)
if(VELMORA_UNITY)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
endif()

function(velmora_unity target)
  if(NOT VELMORA_UNITY)
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  get_target_property(folder ${target} SOURCE_DIR)
  set(batchable)
  # The compiler runs the target takes, for velmora_precompile.
  set(count 0)
  foreach(source ${sources})
    get_filename_component(source ${source} ABSOLUTE BASE_DIR ${folder})
    file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${source})
    if(source MATCHES "\\.cpp$")
      math(EXPR count "${count} + 1")
      if(NOT relative IN_LIST VELMORA_UNITY_ALONE)
        list(APPEND batchable ${source})
      endif()
    endif()
  endforeach()
  set_property(TARGET ${target} PROPERTY VELMORA_COMPILE_RUNS ${count})
  if(NOT batchable)
    return()
  endif()
  execute_process(
    COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tools/unity-groups
      ${VELMORA_UNITY_BATCH} ${batchable}
    OUTPUT_VARIABLE batches
    COMMAND_ERROR_IS_FATAL ANY)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  string(REPLACE "\n" ";" batches "${batches}")
  set(groups)
  foreach(line ${batches})
    if(line MATCHES "^([0-9]+) (.+)$")
      set_source_files_properties(${CMAKE_MATCH_2} TARGET_DIRECTORY ${target}
        PROPERTIES UNITY_GROUP ${target}_${CMAKE_MATCH_1})
      list(APPEND groups ${CMAKE_MATCH_1})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES groups)
  list(LENGTH groups grouped)
  list(LENGTH batchable batched)
  math(EXPR count "${count} - ${batched} + ${grouped}")
  set_property(TARGET ${target} PROPERTY VELMORA_COMPILE_RUNS ${count})
endfunction()

function(velmora_precompile target)
  if(NOT VELMORA_PCH)
    return()
  endif()
  # A target compiled in one run parses its headers once anyway: a
  # precompiled header would only add its own compile and a file of 13 to
  # 32 MB to the build folder.
  get_target_property(runs ${target} VELMORA_COMPILE_RUNS)
  if(runs AND runs LESS_EQUAL 1)
    return()
  endif()
  set(headers ${VELMORA_PCH_STANDARD})
  foreach(header ${ARGN})
    if(header MATCHES "^<")
      list(APPEND headers ${header})
    else()
      list(APPEND headers ${PROJECT_SOURCE_DIR}/${header})
    endif()
  endforeach()
  target_precompile_headers(${target} PRIVATE ${headers})
endfunction()

# velmora_library(<name> [FOLDERS ...] [DEPS ...] [PRIVATE_DEPS ...] [PCH ...])
#
# One static library from the .cpp/.h files of the current folder, or of
# FOLDERS (relative to it) when several folders are modules of one library.
function(velmora_library name)
  cmake_parse_arguments(ARG "" "" "FOLDERS;DEPS;PRIVATE_DEPS;PCH" ${ARGN})
  if(NOT ARG_FOLDERS)
    set(ARG_FOLDERS .)
  endif()
  set(sources)
  foreach(folder ${ARG_FOLDERS})
    get_filename_component(dir ${folder} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    file(GLOB folder_sources CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
    list(APPEND sources ${folder_sources})
  endforeach()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE velmora_warnings ${ARG_PRIVATE_DEPS})
  # The libraries the top folder names compile optimised in the sanitized
  # test build (see there).
  if(name IN_LIST VELMORA_OPTIMISED_LIBRARIES)
    target_compile_options(${name} PRIVATE -O1)
  endif()
  velmora_unity(${name})
  velmora_precompile(${name} ${ARG_PCH})
endfunction()

# velmora_test_home(<test> ...)
#
# Gives each test its own data, configuration and cache folders under the
# build folder. The program keeps its save slots, settings and cloud store
# under $XDG_DATA_HOME, its user defaults under $XDG_CONFIG_HOME and older
# defaults under $XDG_CACHE_HOME: tests that run it side by side would
# otherwise read each other's saves and defaults (and the developer's own).
function(velmora_test_home)
  foreach(test ${ARGN})
    set(home ${CMAKE_BINARY_DIR}/test-home/${test})
    set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT
      XDG_DATA_HOME=${home} XDG_CONFIG_HOME=${home}/config XDG_CACHE_HOME=${home}/cache)
  endforeach()
endfunction()

# velmora_tests(<name> LIBS ... [FOLDERS ...] [ENVIRONMENT ...] [SHARDS n]
#               [ALONE test ...] [PCH ...])
#
# One test program from the .cpp files of the current folder, or of FOLDERS
# (relative to it) when several folders test one library. CTest runs the
# program as SHARDS processes, each taking its share of the tests through
# GoogleTest's sharding: a sanitized process costs seconds to start and to
# check for leaks at exit, so a process per test would cost more than the
# tests. Each test named in ALONE (Suite.Name) runs in a process of its own
# instead; say why next to the call.
function(velmora_tests name)
  cmake_parse_arguments(ARG "" "SHARDS" "LIBS;FOLDERS;ENVIRONMENT;ALONE;PCH" ${ARGN})
  if(NOT ARG_FOLDERS)
    set(ARG_FOLDERS .)
  endif()
  if(NOT ARG_SHARDS)
    set(ARG_SHARDS 1)
  endif()
  set(sources)
  set(folders)
  foreach(folder ${ARG_FOLDERS})
    get_filename_component(dir ${folder} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    file(GLOB folder_sources CONFIGURE_DEPENDS ${dir}/*.cpp)
    list(APPEND sources ${folder_sources})
    list(APPEND folders ${dir})
  endforeach()
  add_executable(${name} ${sources})
  target_include_directories(${name} PRIVATE ${folders})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} velmora_test_support
    GTest::gmock GTest::gtest_main velmora_options)
  velmora_unity(${name})
  velmora_precompile(${name} ${VELMORA_PCH_TESTS} ${ARG_PCH})

  # Mesa's software rasteriser starts a thread per core in every test
  # process by default; with the tests already running side by side, one
  # thread each costs less: a second one spent a tenth more CPU time in
  # waking and waiting (a program's ENVIRONMENT may say otherwise).
  set(environment "GALLIUM_DRIVER=llvmpipe" "LP_NUM_THREADS=1" ${ARG_ENVIRONMENT})
  if(ARG_ALONE)
    list(JOIN ARG_ALONE ":" alone)
    list(APPEND environment "GTEST_FILTER=-${alone}")
  endif()
  math(EXPR last "${ARG_SHARDS} - 1")
  foreach(shard RANGE ${last})
    if(ARG_SHARDS EQUAL 1)
      set(test_name ${name})
    else()
      math(EXPR number "${shard} + 1")
      set(test_name ${name}-${number}of${ARG_SHARDS})
    endif()
    add_test(NAME ${test_name} COMMAND ${name}
      WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    set_property(TEST ${test_name} PROPERTY ENVIRONMENT ${environment}
      GTEST_TOTAL_SHARDS=${ARG_SHARDS} GTEST_SHARD_INDEX=${shard})
    velmora_test_home(${test_name})
  endforeach()
  foreach(test ${ARG_ALONE})
    add_test(NAME ${name}.${test} COMMAND ${name} --gtest_filter=${test}
      WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    set_property(TEST ${name}.${test} PROPERTY ENVIRONMENT
      "GALLIUM_DRIVER=llvmpipe" "LP_NUM_THREADS=1" ${ARG_ENVIRONMENT})
    velmora_test_home(${name}.${test})
  endforeach()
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

# velmora_benchmark(<name> SOURCES ... LIBS ...)
#
# A benchmark program. The sanitized test build only compiles its sources
# (VELMORA_BENCH_COMPILE_ONLY), so that a change that breaks a benchmark
# fails CI, without linking six copies of the game that nobody runs there;
# `make bench` builds and runs the programs in Release.
function(velmora_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  if(VELMORA_BENCH_COMPILE_ONLY)
    add_library(${name} OBJECT ${ARG_SOURCES})
  else()
    add_executable(${name} ${ARG_SOURCES})
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} velmora_options)
  if(NOT VELMORA_BENCH_COMPILE_ONLY)
    target_link_libraries(${name} PRIVATE velmora_allocator)
  endif()
  velmora_unity(${name})
endfunction()
