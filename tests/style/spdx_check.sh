#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Huewhirler team
# Checks that every source file (C++, CMake, shell, Python, gdb scripts and
# the scripts of scripts/ and .ci/) names the project's licence and copyright
# holder in SPDX lines near its top, as LICENSE and the package's copyright
# file have them.
#
#   spdx_check.sh <source folder>
set -euo pipefail

source_dir=${1:?usage: spdx_check.sh <source folder>}
cd "$source_dir"
mapfile -t files < <(
    { find src tests bench assets dist cmake \( -name '*.cpp' -o -name '*.h' -o -name '*.h.in' \
          -o -name '*.cmake' -o -name CMakeLists.txt -o -name '*.sh' -o -name '*.py' -o -name '*.gdb' \) \
          -type f
      echo CMakeLists.txt
      find scripts .ci -type f 2>/dev/null || true
    } | sort)
missing=()
for file in "${files[@]}"; do
    top=$(head -n 6 "$file")
    if ! grep -q 'SPDX-License-Identifier: MIT' <<<"$top" \
        || ! grep -q 'SPDX-FileCopyrightText: .* The Huewhirler team' <<<"$top"; then
        missing+=("$file")
    fi
done
if ((${#missing[@]})); then
    echo "${#missing[@]} of ${#files[@]} files lack the SPDX lines at their top:"
    printf '  %s\n' "${missing[@]}"
    echo "Add, below any #! line:"
    echo "  // SPDX-License-Identifier: MIT                       (# in scripts and CMake files)"
    echo "  // SPDX-FileCopyrightText: 2026 The Huewhirler team"
    exit 1
fi
echo "${#files[@]} files carry the SPDX lines"
