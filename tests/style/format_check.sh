#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Huewhirler team
# Checks the layout of every C++ source against .clang-format, changing
# nothing: clang-format --dry-run --Werror names each line it would move.
# Fix with: clang-format -i <file>.
#
# Other major versions of clang-format lay some code out differently from the
# one the style was settled with, so they skip rather than fail, as does a
# machine without clang-format (exit 77, CTest's skip).
#
#   format_check.sh <source folder>
set -euo pipefail

source_dir=${1:?usage: format_check.sh <source folder>}
clang_format=${CLANG_FORMAT:-clang-format}
wanted_major=14

if ! command -v "$clang_format" >/dev/null; then
    echo "skipped: missing $clang_format (scripts/setup --for-tests installs clang-format)"
    exit 77
fi
version=$("$clang_format" --version)
major=$(sed -n 's/.*clang-format version \([0-9]*\)\..*/\1/p' <<<"$version")
if [ "$major" != "$wanted_major" ]; then
    echo "skipped: $version; the layout is checked with clang-format $wanted_major"
    exit 77
fi

cd "$source_dir"
mapfile -t files < <(find src tests bench assets \( -name '*.cpp' -o -name '*.h' \) | sort)
unformatted=()
report=""
for file in "${files[@]}"; do
    if ! warnings=$("$clang_format" --style=file --dry-run --Werror "$file" 2>&1); then
        unformatted+=("$file")
        # The first places clang-format names, enough to see what it wants.
        [ ${#unformatted[@]} -le 3 ] && report+="$(head -n 12 <<<"$warnings")"$'\n'
    fi
done
if ((${#unformatted[@]})); then
    printf '%s' "$report"
    echo "${#unformatted[@]} of ${#files[@]} files are not laid out as .clang-format says" \
         "(clang-format -i <file> fixes them):"
    printf '  %s\n' "${unformatted[@]}"
    exit 1
fi
echo "${#files[@]} files laid out as .clang-format says"
