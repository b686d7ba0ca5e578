# SPDX-FileCopyrightText: 2026 The Tonvik developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Runs clang-tidy over the project's own sources in BUILD_DIR's compile commands and fails
# on any finding (the checks themselves are in .clang-tidy).
execute_process(
    COMMAND ${RUN_CLANG_TIDY} -quiet -p ${BUILD_DIR} -j ${JOBS}
            "^${SOURCE_DIR}/(src|tests|fuzz|bench|tools)/"
    OUTPUT_VARIABLE out
    ERROR_VARIABLE err
    RESULT_VARIABLE status)
string(ASCII 27 escape)
string(REGEX REPLACE "${escape}\\[[0-9;]*m" "" out "${out}")
string(REGEX MATCHALL "[^\n]*: (warning|error): [^\n]*" findings "${out}")
list(LENGTH findings count)
file(STRINGS ${BUILD_DIR}/compile_commands.json files REGEX "\"file\": \"${SOURCE_DIR}/(src|tests|fuzz|bench|tools)/")
list(LENGTH files checked)
if(count GREATER 0 OR NOT status EQUAL 0)
    message("${out}")
    message(FATAL_ERROR "lint: ${count} findings in ${checked} files")
endif()
message("lint: ${checked} files clean")
