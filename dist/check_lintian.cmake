# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Huewhirler team

# Builds the Debian package into OUT_DIR (as check_package.cmake does) and
# runs lintian on it: any error or warning fails. Informational tags are
# listed but pass. Nothing is installed on the machine.
#
#   cmake -DBUILD_DIR=<build> -DOUT_DIR=<folder> [-DCPACK=<path>] [-DLINTIAN=<path>]
#         -P check_lintian.cmake

cmake_minimum_required(VERSION 3.22)

include("${CMAKE_CURRENT_LIST_DIR}/common.cmake")
require_definitions(BUILD_DIR OUT_DIR)
if(NOT LINTIAN)
    set(LINTIAN lintian)
endif()

include("${CMAKE_CURRENT_LIST_DIR}/build_package.cmake")

# --fail-on error,warning: the exit status is 0 only without errors and
# warnings. --info explains each tag shown; --display-info shows the
# informational ones too, which do not fail.
execute_process(
    COMMAND "${LINTIAN}" --fail-on error,warning --display-info --info "${deb_file}"
    RESULT_VARIABLE result
    OUTPUT_VARIABLE output
    ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "lintian finds errors or warnings in ${deb_file} (${result}):\n${output}")
endif()
message(STATUS "lintian passes ${deb_file}:\n${output}")
