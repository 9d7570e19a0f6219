# Helpers that give every target of ours the same standard, warnings and sanitizers.

set(MOTO_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast
    -Wcast-align -Woverloaded-virtual -Wconversion -Wno-sign-conversion -Werror
    # GCC 12 reports std::variant and std::optional members as maybe-uninitialized at -O2 (false positives).
    $<$<CXX_COMPILER_ID:GNU>:-Wno-maybe-uninitialized>)

function(moto_target_options target)
    target_compile_options(${target} PRIVATE ${MOTO_WARNINGS})
    target_compile_features(${target} PUBLIC cxx_std_20)
endfunction()

if(MOTO_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
endif()
if(MOTO_SANITIZE_THREAD)
    add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
    add_link_options(-fsanitize=thread)
endif()

# One library target per folder under src/, with an explicit source list.
# Usage: moto_library(name SOURCES a.cpp b.cpp DEPS other_targets... PRIVATE_DEPS ...)
function(moto_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
    moto_target_options(${name})
endfunction()

# One GoogleTest executable per subsystem, registered with CTest.
function(moto_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    target_compile_definitions(${name} PRIVATE MOTO_TEST_DIR="${CMAKE_CURRENT_SOURCE_DIR}"
        MOTO_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
    moto_target_options(${name})
    # The program's name is each test's label, so a preset can run some programs only (tsan).
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
        PROPERTIES ENVIRONMENT "MOTO_SOURCE_DIR=${PROJECT_SOURCE_DIR}" LABELS ${name})
endfunction()

# How a test starts the game binary: as it is, or in a cross build through the emulator, by a small
# script that takes the binary's place, so that a test handing one program path to sh or Python,
# or sending it signals, works the same on both.
if(CMAKE_CROSSCOMPILING_EMULATOR)
    set(MOTO_GAME_COMMAND ${CMAKE_BINARY_DIR}/motostunt-emulated)
    list(JOIN CMAKE_CROSSCOMPILING_EMULATOR "\" \"" _moto_emulator)
    file(GENERATE OUTPUT ${MOTO_GAME_COMMAND}
        CONTENT "#!/bin/sh\nexec \"${_moto_emulator}\" \"$<TARGET_FILE:motostunt>\" \"$@\"\n"
        FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
else()
    set(MOTO_GAME_COMMAND $<TARGET_FILE:motostunt>)
endif()

# The game binary run headless from the command line on a fresh store, as testers run it;
# passes when it exits with `expected_exit`. Usage: moto_cli_test(name 0 --scene menu --script x)
function(moto_cli_test name expected_exit)
    set(data ${CMAKE_CURRENT_BINARY_DIR}/data-${name})
    add_test(NAME ${name}
        COMMAND sh -c "rm -rf '${data}' && \"$0\" --headless --data-dir '${data}' \"$@\"; code=$?; \
echo \"exit code $code\"; test $code -eq ${expected_exit}" ${MOTO_GAME_COMMAND} ${ARGN})
endfunction()
