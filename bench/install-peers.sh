#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Huewhirler team
# Installs the other programs that colour text, for the command-line
# benchmark's comparison: toilet, lolcat and aha from Debian, and npm's
# gradient-string into the folder given (nothing global). Safe to run again.
#
#   bench/install-peers.sh <folder for npm packages>
set -euo pipefail
folder=${1:?usage: install-peers.sh <folder for npm packages>}

missing=()
for p in toilet lolcat aha; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
# Node.js from Debian only where the machine has none of its own.
command -v node >/dev/null || missing+=(nodejs)
command -v npm >/dev/null || missing+=(npm)
if ((${#missing[@]})); then
    SUDO=""
    [ "$(id -u)" -eq 0 ] || SUDO="sudo"
    export DEBIAN_FRONTEND=noninteractive
    $SUDO apt-get update -qq
    $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

mkdir -p "$folder"
if [ ! -d "$folder/node_modules/gradient-string" ]; then
    npm install --silent --no-audit --no-fund --prefix "$folder" gradient-string@3 >/dev/null
fi
