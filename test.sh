#!/usr/bin/env bash
# Installs what the tests need, builds everything and runs every test through CTest,
# headless. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"
source outils/paquets.sh
installer_paquets "${PAQUETS_CONSTRUCTION[@]}" "${PAQUETS_TESTS[@]}"

export QT_QPA_PLATFORM=offscreen
cmake -S . -B build-tests -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build-tests -j"$(nproc)"
ctest --test-dir build-tests --output-on-failure -j"$(nproc)"
