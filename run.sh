#!/usr/bin/env bash
# Installs what the program needs, builds it (release), prepares a small demo race and
# starts Trelvane.
set -euo pipefail
cd "$(dirname "$0")"
source outils/paquets.sh
installer_paquets "${PAQUETS_CONSTRUCTION[@]}" libc-bin

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DTRELVANE_TESTS=OFF -DTRELVANE_BENCH=OFF
cmake --build build -j"$(nproc)" --target trelvane quessart

# The demo race: its files are Windows-1252 text with CR LF line ends, as the program writes them.
demo="$(pwd)/build/course-demo"
rm -rf "$demo"
mkdir -p "$demo"
ecrire() { # ecrire FILE LINE... : one line each, CR LF, Windows-1252
    local fichier="$1"; shift
    printf '%s\r\n' "$@" | iconv -f UTF-8 -t WINDOWS-1252 > "$demo/$fichier"
}
ecrire "Groupe A" \
    "12;Quad;Junior;M;Hélène Marchal;250 cm3;0" \
    "7;Quad;Junior;M;Loïc Bérard;250 cm3;0" \
    "23;Quad;Senior;F;Zoé Lefèvre;450 cm3;0" \
    "31;Quad;Senior;M;François Dupré;450 cm3;0" \
    "45;Quad;Vétéran;M;Jérôme Carrère;450 cm3;0"
ecrire "Groupe B" \
    "3;Quad;Junior;F;Maëlle Thébault;250 cm3;0" \
    "18;Quad;Senior;M;Cédric Noël;450 cm3;0" \
    "27;Quad;Senior;M;Noé Gaëtan;450 cm3;0" \
    "52;Quad;Vétéran;F;Agnès Périé;450 cm3;0" \
    "64;Quad;Junior;M;Rémi Œttinger;250 cm3;0"
cp "$demo/Groupe A" "$demo/Liste des engagés.csv"
cat "$demo/Groupe B" >> "$demo/Liste des engagés.csv"
ecrire "Planning Courses.txt" \
    "Manche 1 Groupe A;Groupe A" \
    "Manche 1 Groupe B;Groupe B" \
    "Calcul;Finale;Finale;Groupe A;Groupe B;3" \
    "Finale;Finale"
ecrire "Course démo.cfg" \
    "Trophée des Écureuils" \
    "$demo/Liste des engagés.csv" \
    "$demo/" \
    "Sprint"

echo
echo "Course de démonstration prête. Ouvrir avec « Lancement Course » > « Lancement » le fichier :"
echo "    $demo/Course démo.cfg"
echo
exec ./build/src/trelvane
