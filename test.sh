#!/usr/bin/env bash
# Installs what the tests need, builds everything and runs every test through CTest,
# headless; then builds the fuzz targets of the file readers with clang and runs each over its
# seed corpus. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"
source outils/paquets.sh
installer_paquets "${PAQUETS_CONSTRUCTION[@]}" "${PAQUETS_TESTS[@]}"

export QT_QPA_PLATFORM=offscreen
cmake -S . -B build-tests -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build-tests -j"$(nproc)"
ctest --test-dir build-tests --output-on-failure -j"$(nproc)"

# The fuzz targets, in a build of their own (clang, sanitizers): every file of the seed corpus
# once, as ordinary tests. outils/fuzz.sh runs them for longer.
source outils/construction_fuzz.sh
construire_fuzz -j"$(nproc)"
ctest --test-dir build-fuzz --output-on-failure -j"$(nproc)"

# The Debian package, unpacked in a scratch root: the installed programs answer, and the race
# checker passes the demo race.
( cd build-tests && cpack -G DEB > /dev/null )
racine="$(mktemp -d)"
trap 'rm -rf "$racine"' EXIT
dpkg -x build-tests/trelvane_*.deb "$racine"
"$racine/usr/bin/trelvane" --version
"$racine/usr/bin/quessart" --version
"$racine/usr/bin/trelvane" --verifier "$(outils/course_demo.sh "$racine/course-demo")"

# The Windows programs, cross-built and tested under Wine, when a Qt for Windows is given (an
# archive or a prefix folder: building one from the sources takes over an hour).
if [ -n "${TRELVANE_QT_WINDOWS:-}" ]; then
    outils/tests-windows.sh
else
    echo "Tests sous Windows non lancés : donnez TRELVANE_QT_WINDOWS (l'archive ou le dossier d'un Qt pour Windows, voir outils/qt-windows.sh) pour les lancer sous Wine."
fi
