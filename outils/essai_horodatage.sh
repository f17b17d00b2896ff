#!/usr/bin/env bash
# Checks on the real program, under Xvfb, that a passage carries the time of its own Enter key
# even when the program is held busy: a heat is started, bib 1 is typed, the process is stopped
# (SIGSTOP, as a slow disk sync or a printer driver would hold it) while bibs 2 and 3 are typed
# a known interval apart, then let go. The gaps recorded in the heat's history file must equal
# the typing gaps within a few hundredths.
#
#   outils/essai_horodatage.sh [interval in seconds, default 0.75] [stop in seconds, default 2]
set -euo pipefail
cd "$(dirname "$0")/.."
intervalle="${1:-0.75}"
arret="${2:-2}"
source outils/paquets.sh
installer_paquets "${PAQUETS_CONSTRUCTION[@]}" xvfb xdotool x11-utils bc

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DTRELVANE_TESTS=OFF -DTRELVANE_BENCH=OFF >/dev/null
cmake --build build -j"$(nproc)" --target trelvane >/dev/null

course="$(mktemp -d)"
trap 'kill "${pid:-0}" "${xvfb:-0}" 2>/dev/null || true; rm -rf "$course"' EXIT
printf '%s\r\n' "1;Quad;Junior;M;Un;250;0" "2;Quad;Junior;M;Deux;250;0" "3;Quad;Junior;M;Trois;250;0" > "$course/Engages"
printf '%s\r\n' "Essai;Engages" > "$course/Planning Courses.txt"
printf '%s\r\n' "Essai" "$course/Engages" "$course/" "Sprint" > "$course/essai.cfg"

affichage=":$((90 + RANDOM % 9))"
Xvfb "$affichage" -screen 0 1024x768x24 >/dev/null 2>&1 &
xvfb=$!
export DISPLAY="$affichage"
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

./build/src/trelvane >/dev/null 2>&1 &
pid=$!
sleep 2
# The race window stands at the top-left corner of the screen, without a window manager.
xdotool mousemove 150 8 click 1; sleep 0.5           # "Lancement Course"
xdotool mousemove 150 30 click 1; sleep 1.5          # "Lancement": the file chooser
xdotool type --delay 20 "$course/essai.cfg"; xdotool key Return; sleep 1
xdotool mousemove 468 408 click 1; sleep 1           # "Confirmer"
xdotool mousemove 100 379 click 1; sleep 1           # "Start"

xdotool type --delay 50 1; xdotool key Return; sleep 0.5
kill -STOP "$pid"
# The moments the two Enter keys reached the X server, as the typist's own clock.
xdotool type --delay 0 2; xdotool key Return; t2=$(date +%s.%N)
sleep "$intervalle"
xdotool type --delay 0 3; xdotool key Return; t3=$(date +%s.%N)
sleep "$arret"
kill -CONT "$pid"
sleep 1

historique="$course/Historique Essai"
echo "Historique :"; cat -A "$historique"
awk -F';' -v attendu="$(echo "$t3 - $t2" | bc -l)" '
    NR == 3 { t2 = $2 } NR == 4 { t3 = $2 }
    END {
        ecart = (t3 - t2) / 100
        printf "écart 2 → 3 enregistré : %.2f s, tapé : %.2f s\n", ecart, attendu
        d = ecart - attendu; if (d < 0) d = -d
        if (t2 == "" || t3 == "" || d > 0.05) { print "ÉCHEC"; exit 1 }
        print "OK"
    }' <(tr -d '\r' < "$historique")
