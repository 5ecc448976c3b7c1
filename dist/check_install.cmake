# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Huewhirler team

# Installs the build into PREFIX and checks the installed tree: exactly the
# expected files, the desktop entry pointing at the installed program and
# icon, icons of the size their folder names, the metainfo naming the desktop
# entry and the project's version, and AppStream's own check of the tree.
#
#   cmake -DBUILD_DIR=<build> -DPREFIX=<folder> -DAPP_ID=<id> -DVERSION=<x.y.z>
#         -DBINDIR=bin -DDATADIR=share [-DMANDIR=share/man] [-DAPPSTREAMCLI=<path>]
#         -P check_install.cmake

cmake_minimum_required(VERSION 3.22)

include("${CMAKE_CURRENT_LIST_DIR}/common.cmake")
require_definitions(BUILD_DIR PREFIX APP_ID VERSION BINDIR DATADIR)
if(NOT DEFINED MANDIR)
    set(MANDIR "${DATADIR}/man")
endif()

# A fresh tree each time, so that files left by an earlier run prove nothing.
file(REMOVE_RECURSE "${PREFIX}")
unset(ENV{DESTDIR})
execute_process(
    COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
    RESULT_VARIABLE result
    OUTPUT_VARIABLE output
    ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed (${result}):\n${output}")
endif()

# Exactly these files, nothing missing and nothing more.
set(program "${BINDIR}/huewhirler")
set(converter "${BINDIR}/huewhirl")
set(desktop "${DATADIR}/applications/${APP_ID}.desktop")
set(metainfo "${DATADIR}/metainfo/${APP_ID}.metainfo.xml")
set(icons "${DATADIR}/icons/hicolor")
set(expected
    "${program}"
    "${converter}"
    "${MANDIR}/man1/huewhirler.1.gz"
    "${MANDIR}/man1/huewhirl.1.gz"
    "${desktop}"
    "${metainfo}"
    "${icons}/scalable/apps/${APP_ID}.svg"
    "${icons}/48x48/apps/${APP_ID}.png"
    "${icons}/256x256/apps/${APP_ID}.png"
    "${DATADIR}/doc/huewhirler/copyright"
    "${DATADIR}/doc/huewhirler/changelog.gz")
file(GLOB_RECURSE installed LIST_DIRECTORIES false RELATIVE "${PREFIX}" "${PREFIX}/*")
foreach(path IN LISTS expected)
    if(NOT path IN_LIST installed)
        fail("missing: ${path}")
    endif()
endforeach()
foreach(path IN LISTS installed)
    if(NOT path IN_LIST expected)
        fail("not expected: ${path}")
    endif()
endforeach()
if(failures)
    message(FATAL_ERROR "The installed tree under ${PREFIX} is wrong:\n${failures}")
endif()

# The programs: executable ELF files.
foreach(binary "${program}" "${converter}")
    file(READ "${PREFIX}/${binary}" magic LIMIT 4 HEX)
    if(NOT magic STREQUAL "7f454c46")
        fail("${binary} is not an ELF binary")
    endif()
    execute_process(COMMAND test -x "${PREFIX}/${binary}" RESULT_VARIABLE not_executable)
    if(NOT not_executable EQUAL 0)
        fail("${binary} is not executable")
    endif()
endforeach()

# The command-line converter needs no display: QtCore, and no Gui or Widgets.
execute_process(
    COMMAND readelf -d "${PREFIX}/${converter}"
    RESULT_VARIABLE result
    OUTPUT_VARIABLE dynamic)
if(NOT result EQUAL 0)
    fail("readelf cannot read ${converter}")
elseif(NOT dynamic MATCHES "libQt6Core\\.so")
    fail("${converter} does not link QtCore")
elseif(dynamic MATCHES "libQt6(Gui|Widgets)\\.so")
    fail("${converter} links Qt Gui or Widgets")
endif()

# The manual pages are gzip files (magic 1f8b).
foreach(page huewhirler huewhirl)
    file(READ "${PREFIX}/${MANDIR}/man1/${page}.1.gz" magic LIMIT 2 HEX)
    if(NOT magic STREQUAL "1f8b")
        fail("${MANDIR}/man1/${page}.1.gz is not gzip-compressed")
    endif()
endforeach()

# The desktop entry starts the installed program and names the installed icon.
file(STRINGS "${PREFIX}/${desktop}" exec_line REGEX "^Exec=")
file(STRINGS "${PREFIX}/${desktop}" icon_line REGEX "^Icon=")
if(NOT exec_line MATCHES "^Exec=([^ ]+)")
    fail("${desktop} has no Exec= line")
else()
    set(exec "${CMAKE_MATCH_1}")
    get_filename_component(program_name "${program}" NAME)
    if(NOT exec STREQUAL program_name AND NOT exec STREQUAL "${PREFIX}/${program}")
        fail("${desktop} runs '${exec}', but the program is installed as ${program}")
    endif()
endif()
if(NOT icon_line STREQUAL "Icon=${APP_ID}")
    fail("${desktop} has '${icon_line}', the icons are installed as ${APP_ID}")
endif()

# Each PNG is as large as the folder it sits in says (width and height are the
# two big-endian words at byte 16 of the file).
foreach(size 48 256)
    set(png "${icons}/${size}x${size}/apps/${APP_ID}.png")
    file(READ "${PREFIX}/${png}" header LIMIT 24 HEX)
    string(SUBSTRING "${header}" 0 16 signature)
    string(SUBSTRING "${header}" 32 8 width_hex)
    string(SUBSTRING "${header}" 40 8 height_hex)
    math(EXPR width "0x${width_hex}")
    math(EXPR height "0x${height_hex}")
    if(NOT signature STREQUAL "89504e470d0a1a0a")
        fail("${png} is not a PNG file")
    elseif(NOT width EQUAL size OR NOT height EQUAL size)
        fail("${png} is ${width}x${height}, not ${size}x${size}")
    endif()
endforeach()

# The scalable icon is an SVG document that scales (it has a view box).
file(READ "${PREFIX}/${icons}/scalable/apps/${APP_ID}.svg" svg)
if(NOT svg MATCHES "<svg[^>]*xmlns=\"http://www.w3.org/2000/svg\"[^>]*viewBox=")
    fail("the scalable icon has no <svg> element with the SVG namespace and a viewBox")
endif()

# The metainfo names this component, its desktop entry, its program and the
# project's version.
file(READ "${PREFIX}/${metainfo}" xml)
if(NOT xml MATCHES "<id>${APP_ID}</id>")
    fail("${metainfo} does not have the id ${APP_ID}")
endif()
if(NOT xml MATCHES "<launchable type=\"desktop-id\">${APP_ID}\\.desktop</launchable>")
    fail("${metainfo} does not launch ${APP_ID}.desktop")
endif()
if(NOT xml MATCHES "<binary>huewhirler</binary>")
    fail("${metainfo} does not provide the binary huewhirler")
endif()
if(NOT xml MATCHES "<release version=\"([^\"]+)\"")
    fail("${metainfo} lists no release")
elseif(NOT CMAKE_MATCH_1 STREQUAL VERSION)
    fail("${metainfo}'s latest release is ${CMAKE_MATCH_1}, the project is at ${VERSION}")
endif()

# AppStream checks the installed tree as a whole: metainfo, desktop entry, icon.
if(NOT APPSTREAMCLI)
    set(APPSTREAMCLI appstreamcli)
endif()
execute_process(
    COMMAND "${APPSTREAMCLI}" validate-tree --no-net --strict "${PREFIX}"
    RESULT_VARIABLE result
    OUTPUT_VARIABLE output
    ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    fail("appstreamcli validate-tree (${result}):\n${output}")
endif()

if(failures)
    message(FATAL_ERROR "The installed tree under ${PREFIX} is wrong:\n${failures}")
endif()
list(LENGTH installed count)
message(STATUS "${count} files installed under ${PREFIX}, all where they belong")
