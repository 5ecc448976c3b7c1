#!/bin/sh
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Huewhirler team
# Runs a check only where the tools it needs are installed. Otherwise it says
# which are missing and exits 77, which CTest counts as skipped (the tests set
# SKIP_RETURN_CODE 77), so a build on a machine without them still passes.
#
#   needs.sh TOOL... -- COMMAND [ARGUMENT...]
missing=""
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
    command -v "$1" >/dev/null 2>&1 || missing="$missing $1"
    shift
done
[ $# -gt 0 ] && shift
if [ -n "$missing" ]; then
    echo "skipped: missing$missing (scripts/setup --for-tests installs what the tests need)"
    exit 77
fi
exec "$@"
