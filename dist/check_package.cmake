# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Huewhirler team

# Builds the Debian package into OUT_DIR with cpack and reads it back with
# dpkg-deb: its control fields (the dependencies found from the binary, the
# ones named by hand, the maintainer) and the files it would install. Nothing
# is installed on the machine.
#
#   cmake -DBUILD_DIR=<build> -DOUT_DIR=<folder> -DAPP_ID=<id> -DVERSION=<x.y.z>
#         [-DCPACK=<path>] -P check_package.cmake

cmake_minimum_required(VERSION 3.22)

include("${CMAKE_CURRENT_LIST_DIR}/common.cmake")
require_definitions(BUILD_DIR OUT_DIR APP_ID VERSION)

include("${CMAKE_CURRENT_LIST_DIR}/build_package.cmake")
set(debs "${deb_file}")
get_filename_component(deb_name "${debs}" NAME)
if(NOT deb_name MATCHES "^huewhirler_${VERSION}_[a-z0-9]+\\.deb$")
    fail("the package file is called ${deb_name}, not huewhirler_${VERSION}_<arch>.deb")
endif()

function(control_field field out)
    execute_process(
        COMMAND dpkg-deb --field "${debs}" ${field}
        RESULT_VARIABLE result
        OUTPUT_VARIABLE value
        OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "dpkg-deb cannot read the field ${field} of ${debs}")
    endif()
    set(${out} "${value}" PARENT_SCOPE)
endfunction()

control_field(Package package)
control_field(Version version)
control_field(Maintainer maintainer)
control_field(Homepage homepage)
control_field(Section section)
control_field(Depends depends)
control_field(Recommends recommends)
control_field(Description description)

if(NOT package STREQUAL "huewhirler")
    fail("Package: '${package}'")
endif()
if(NOT version STREQUAL VERSION)
    fail("Version: '${version}', the project is at ${VERSION}")
endif()
if(NOT maintainer STREQUAL "The Huewhirler team <huewhirler@example.org>")
    fail("Maintainer: '${maintainer}'")
endif()
if(NOT homepage STREQUAL "https://huewhirler.example.org")
    fail("Homepage: '${homepage}'")
endif()
if(section STREQUAL "")
    fail("no Section")
endif()
# The first line is the summary; a long description follows it.
if(NOT description MATCHES "^[^\n]+\n .+")
    fail("Description has no long part: '${description}'")
endif()

# libc6 and the Qt Widgets library only appear if dpkg-shlibdeps read the
# binary; libqt6gui6 also carries the xcb platform plugin.
foreach(dependency libc6 libqt6core6 libqt6gui6 libqt6widgets6)
    if(NOT depends MATCHES "(^|, )${dependency}( |,|$)")
        fail("Depends lacks ${dependency}: '${depends}'")
    endif()
endforeach()
# ICU's common library, which finds where whole characters end.
if(NOT depends MATCHES "(^|, )libicu[0-9]+( |,|$)")
    fail("Depends lacks ICU (libicuNN): '${depends}'")
endif()
if(NOT recommends MATCHES "(^|, )fonts-liberation2( |,|$)")
    fail("Recommends lacks fonts-liberation2: '${recommends}'")
endif()

# The files, under /usr.
execute_process(
    COMMAND dpkg-deb --contents "${debs}"
    RESULT_VARIABLE result
    OUTPUT_VARIABLE listing)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "dpkg-deb cannot list ${debs}")
endif()
foreach(path
        usr/bin/huewhirler
        usr/bin/huewhirl
        usr/share/man/man1/huewhirler.1.gz
        usr/share/man/man1/huewhirl.1.gz
        usr/share/applications/${APP_ID}.desktop
        usr/share/metainfo/${APP_ID}.metainfo.xml
        usr/share/icons/hicolor/scalable/apps/${APP_ID}.svg
        usr/share/icons/hicolor/48x48/apps/${APP_ID}.png
        usr/share/icons/hicolor/256x256/apps/${APP_ID}.png
        usr/share/doc/huewhirler/copyright
        usr/share/doc/huewhirler/changelog.gz)
    string(REPLACE "." "\\." pattern "${path}")
    if(NOT listing MATCHES " \\./${pattern}\n")
        fail("the package lacks /${path}")
    endif()
endforeach()
foreach(binary huewhirler huewhirl)
    if(NOT listing MATCHES "-rwxr-xr-x [^\n]* \\./usr/bin/${binary}\n")
        fail("/usr/bin/${binary} is not installed as an executable (rwxr-xr-x)")
    endif()
endforeach()

if(failures)
    message(FATAL_ERROR "The package ${debs} is wrong:\n${failures}")
endif()
message(STATUS "${deb_name}: Depends: ${depends}; Recommends: ${recommends}")
