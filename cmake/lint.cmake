# SPDX-FileCopyrightText: 2026 The Tonvik developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The `lint` target: clang-tidy, with the repository's .clang-tidy, over every project
# source in the compile commands (generated files and other libraries are left out); any
# finding fails it. Run it through the lint preset: cmake --preset lint, then
# cmake --build --preset lint (scripts/lint.sh does both). Before it, `include_rules`
# keeps system headers inside src/system and Qt out of the layers below the window.
add_custom_target(include_rules
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
            -P ${PROJECT_SOURCE_DIR}/cmake/check_includes.cmake)
find_program(TONVIK_RUN_CLANG_TIDY NAMES run-clang-tidy run-clang-tidy-14)
if(NOT TONVIK_RUN_CLANG_TIDY)
    return()
endif()
cmake_host_system_information(RESULT cores QUERY NUMBER_OF_LOGICAL_CORES)
add_custom_target(lint
    COMMAND ${CMAKE_COMMAND} -DRUN_CLANG_TIDY=${TONVIK_RUN_CLANG_TIDY}
            -DBUILD_DIR=${PROJECT_BINARY_DIR} -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DJOBS=${cores}
            -P ${PROJECT_SOURCE_DIR}/cmake/run_lint.cmake
    USES_TERMINAL)
add_dependencies(lint include_rules)
if(TARGET tonvik_ui_form)
    add_dependencies(lint tonvik_ui_form)
endif()
