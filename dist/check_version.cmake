# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Huewhirler team

# The version and the application id are set once, in the top-level
# CMakeLists.txt. The programs get them from the header made from
# src/common/version.h.in; the files below spell them out, and this checks
# that they agree: each program's --version, the manual pages' .TH lines, the
# metainfo (id, launchable, latest release, licence), the desktop entry's
# name and icon, and the changelog's latest entry.
#
#   cmake -DSOURCE_DIR=<checkout> -DVERSION=<x.y.z> -DAPP_ID=<id> -DLICENSE=<SPDX id>
#         -DHUEWHIRLER=<program> -DHUEWHIRL=<program> -P check_version.cmake

cmake_minimum_required(VERSION 3.22)

include("${CMAKE_CURRENT_LIST_DIR}/common.cmake")
require_definitions(SOURCE_DIR VERSION APP_ID LICENSE HUEWHIRLER HUEWHIRL)

# Both programs answer --version with their name and the version, and exit 0
# (the window's program without opening a window or needing a display).
foreach(program huewhirler huewhirl)
    string(TOUPPER "${program}" var)
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY
                "${${var}}" --version
        RESULT_VARIABLE result
        OUTPUT_VARIABLE output
        ERROR_VARIABLE errors
        TIMEOUT 60)
    if(NOT result EQUAL 0)
        fail("${program} --version exits with ${result}: ${errors}")
    elseif(NOT output STREQUAL "${program} ${VERSION}\n")
        fail("${program} --version prints '${output}', not '${program} ${VERSION}'")
    endif()
endforeach()

set(dist "${SOURCE_DIR}/dist")
foreach(page huewhirler huewhirl)
    file(STRINGS "${dist}/${page}.1" th REGEX "^\\.TH ")
    if(NOT th MATCHES "\"Huewhirler ([^\"]+)\"")
        fail("${page}.1 has no \"Huewhirler <version>\" in its .TH line: '${th}'")
    elseif(NOT CMAKE_MATCH_1 STREQUAL VERSION)
        fail("${page}.1's .TH line names version ${CMAKE_MATCH_1}, the project is at ${VERSION}")
    endif()
endforeach()

set(metainfo "${dist}/${APP_ID}.metainfo.xml")
set(desktop "${dist}/${APP_ID}.desktop")
if(NOT EXISTS "${metainfo}")
    fail("no metainfo named after the id: dist/${APP_ID}.metainfo.xml")
else()
    file(READ "${metainfo}" xml)
    if(NOT xml MATCHES "<id>([^<]*)</id>" OR NOT CMAKE_MATCH_1 STREQUAL APP_ID)
        fail("the metainfo's id is '${CMAKE_MATCH_1}', not ${APP_ID}")
    endif()
    if(NOT xml MATCHES "<launchable type=\"desktop-id\">${APP_ID}\\.desktop</launchable>")
        fail("the metainfo does not launch ${APP_ID}.desktop")
    endif()
    # The first release listed is the latest.
    if(NOT xml MATCHES "<release version=\"([^\"]+)\"" OR NOT CMAKE_MATCH_1 STREQUAL VERSION)
        fail("the metainfo's latest release is '${CMAKE_MATCH_1}', the project is at ${VERSION}")
    endif()
    if(NOT xml MATCHES "<project_license>([^<]*)</project_license>" OR NOT CMAKE_MATCH_1 STREQUAL LICENSE)
        fail("the metainfo's project_license is '${CMAKE_MATCH_1}', the project's licence is ${LICENSE}")
    endif()
endif()
if(NOT EXISTS "${desktop}")
    fail("no desktop entry named after the id: dist/${APP_ID}.desktop")
else()
    file(STRINGS "${desktop}" icon REGEX "^Icon=")
    if(NOT icon STREQUAL "Icon=${APP_ID}")
        fail("the desktop entry has '${icon}', not Icon=${APP_ID}")
    endif()
endif()

file(STRINGS "${dist}/changelog" first LIMIT_COUNT 1)
if(NOT first MATCHES "^huewhirler \\(([^)]+)\\) ")
    fail("dist/changelog does not start with an entry 'huewhirler (<version>) ...': '${first}'")
elseif(NOT CMAKE_MATCH_1 STREQUAL VERSION)
    fail("dist/changelog's latest entry is ${CMAKE_MATCH_1}, the project is at ${VERSION}")
endif()

if(failures)
    message(FATAL_ERROR "The version or the id disagree with CMakeLists.txt (${VERSION}, ${APP_ID}):\n${failures}")
endif()
message(STATUS "version ${VERSION} and id ${APP_ID} agree everywhere")
