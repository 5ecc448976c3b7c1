# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Huewhirler team

# Included by check_package.cmake and check_lintian.cmake: builds the Debian
# package of BUILD_DIR into a fresh OUT_DIR with cpack (CPACK, or cpack from
# the PATH) and sets deb_file to the one .deb made.

if(NOT CPACK)
    set(CPACK cpack)
endif()
file(REMOVE_RECURSE "${OUT_DIR}")
execute_process(
    COMMAND "${CPACK}" -G DEB -B "${OUT_DIR}" --config "${BUILD_DIR}/CPackConfig.cmake"
    WORKING_DIRECTORY "${BUILD_DIR}"
    RESULT_VARIABLE result
    OUTPUT_VARIABLE output
    ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cpack -G DEB failed (${result}):\n${output}")
endif()

file(GLOB deb_file "${OUT_DIR}/*.deb")
list(LENGTH deb_file count)
if(NOT count EQUAL 1)
    message(FATAL_ERROR "expected one .deb in ${OUT_DIR}, found ${count}:\n${output}")
endif()
