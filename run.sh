#!/usr/bin/env bash
# Installs what the program needs, builds it (release), prepares a small demo race and
# starts Trelvane on it.
set -euo pipefail
cd "$(dirname "$0")"
source outils/paquets.sh
installer_paquets "${PAQUETS_CONSTRUCTION[@]}" libc-bin

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DTRELVANE_TESTS=OFF -DTRELVANE_BENCH=OFF
cmake --build build -j"$(nproc)" --target trelvane quessart

# The demo race (build/course-demo/), chosen at once: "Confirmer" loads its first heat.
cfg="$(outils/course_demo.sh build/course-demo)"
echo
echo "Course de démonstration : $cfg"
echo "(« Confirmer » charge sa première manche ; « Lancement Course » > « Lancement » en choisit une autre.)"
echo
exec ./build/src/trelvane "$cfg"
