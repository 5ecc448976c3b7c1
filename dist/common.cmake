# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Huewhirler team

# Included by the check_*.cmake scripts (run with cmake -P).

# Stops the script at once unless each variable named was given with -D.
function(require_definitions)
    get_filename_component(script "${CMAKE_SCRIPT_MODE_FILE}" NAME)
    foreach(var IN LISTS ARGN)
        if(NOT DEFINED ${var})
            message(FATAL_ERROR "${script} needs -D${var}=...")
        endif()
    endforeach()
endfunction()

# fail() notes a fault and goes on, so that one run reports them all from
# the failures variable.
set(failures "")
macro(fail text)
    string(APPEND failures "  ${text}\n")
endmacro()
