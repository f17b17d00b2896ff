#!/usr/bin/env bash
# Cross-builds Trelvane for 64-bit Windows (build-windows/, with the Qt prefix of
# outils/qt-windows.sh) and runs the Windows test programs under Wine, headless; prints each
# program's counts, then the totals. Exits non-zero when a test fails or a program stops
# without its summary.
#
#     outils/tests-windows.sh                  # every test program
#     outils/tests-windows.sh tests_noyau      # some of them
#
# The Qt prefix: TRELVANE_QT_WINDOWS (an archive or a folder, see outils/qt-windows.sh); left
# unset, the archive of the build room's shared folder when there is one. GTEST_FILTER passes
# to the programs (Wine passes no variable whose name begins with QT_, hence -platform on the
# command line). The Wine prefix is TRELVANE_WINEPREFIX, a private one under /tmp by default.
set -euo pipefail

racine="$(cd "$(dirname "$0")/.." && pwd)"
cd "$racine"

source outils/construction_windows.sh
debut=$SECONDS
construire_windows
echo "Construction pour Windows : $((SECONDS - debut)) s"

# Wine, headless: no Mono or Gecko to install, no debug output.
export WINEPREFIX="${TRELVANE_WINEPREFIX:-/tmp/trelvane-wine-$(id -u)}"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEARCH=win64
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "Préparation du préfixe Wine $WINEPREFIX"
    wineboot -i > /dev/null 2>&1
    wineserver -w
fi
# The DLLs: Qt's (its plugins are found from there), the MinGW runtime's.
dossiers_dll=("$prefixe/bin" /usr/lib/gcc/x86_64-w64-mingw32/*-posix /usr/x86_64-w64-mingw32/lib)
chemin_wine=""
for d in "${dossiers_dll[@]}"; do
    chemin_wine+="$(winepath -w "$d" 2> /dev/null);"
done
export WINEPATH="$chemin_wine"

# The screen files of the window tests (tests/ecrans/*.json).
ecrans="$racine/tests/ecrans"
# Qt's offscreen platform for Windows has no fontconfig: it reads the fonts of one folder
# (QT_QPA_FONTDIR below). The fonts the tests see on Linux.
source outils/paquets.sh
installer_paquets fonts-dejavu-core fonts-comic-neue
polices="$construction/polices"
mkdir -p "$polices"
ln -sf /usr/share/fonts/truetype/dejavu/*.ttf /usr/share/fonts/opentype/comic-neue/*.otf "$polices/"
# Wine passes no variable whose name begins with QT_ from the shell: such variables are set in
# the Wine prefix's own environment (the registry) instead.
variable_wine() {
    wine reg add 'HKCU\Environment' /v "$1" /d "$2" /f > /dev/null 2>&1
}
variable_wine QT_QPA_FONTDIR "$(winepath -w "$polices")"

# The runs, each "program name screen-file" (as tests/CMakeLists.txt has them): one desktop
# screen, and for tests_ecrans a laptop, a large screen and that screen at 200 %.
declare -A executions=(
    [tests_noyau]="tests_noyau 1920x1080 ecran_1920x1080"
    [tests_fenetres]="tests_fenetres 1920x1080 ecran_1920x1080"
    [tests_visionneuse]="tests_visionneuse 1920x1080 ecran_1920x1080"
    [tests_diffusion]="tests_diffusion 1920x1080 ecran_1920x1080"
    [tests_decodeur]="tests_decodeur 1920x1080 ecran_1920x1080"
    [tests_ecrans]="tests_ecrans 1366x768@1 ecran_1366x768;tests_ecrans 2560x1440@1 ecran_2560x1440;tests_ecrans 2560x1440@2 ecran_2560x1440_200"
)
programmes=("$@")
[ ${#programmes[@]} -gt 0 ] || programmes=(tests_noyau tests_fenetres tests_ecrans tests_visionneuse tests_diffusion tests_decodeur)

delai="${TRELVANE_DELAI_WINE:-1800}"
total_reussis=0
total_echoues=0
arretes=()
debut=$SECONDS
for programme in "${programmes[@]}"; do
    exe="$(find "$construction" -name "$programme.exe" -print -quit)"
    if [ -z "$exe" ] || [ -z "${executions[$programme]:-}" ]; then
        echo "$programme.exe introuvable dans $construction" >&2
        exit 1
    fi
    IFS=';' read -ra lancements <<< "${executions[$programme]}"
    for lancement in "${lancements[@]}"; do
        read -r _ nom_ecran fichier_ecran <<< "$lancement"
        nom="$programme $nom_ecran"
        journal="$construction/$programme-$nom_ecran.wine.log"
        echo "== $nom sous Wine (journal : $journal)"
        code=0
        # The platform's options are separated by ':': the screen file is named without a drive
        # letter, on the current drive (Wine's Z:, the Unix root).
        (cd "$(dirname "$exe")" \
            && timeout "$delai" wine "$exe" -platform "offscreen:configfile=$ecrans/$fichier_ecran.json") \
            > "$journal" 2>&1 || code=$?
        reussis="$(sed -n 's/^\[  PASSED  \] \([0-9]*\) tests\?\..*/\1/p' "$journal" | tail -n 1)"
        echoues="$(sed -n 's/^\[  FAILED  \] \([0-9]*\) tests\?, listed below:.*/\1/p' "$journal" | tail -n 1)"
        if [ -z "$reussis" ]; then
            # No summary: the program stopped on the way (crash or time limit).
            arretes+=("$nom")
            echo "$nom s'est arrêté sans son bilan (code $code) ; dernières lignes :"
            tail -n 5 "$journal"
            continue
        fi
        echoues="${echoues:-0}"
        # The names of the failed tests, from the summary (Windows programs end lines with CR LF).
        tr -d '\r' < "$journal" | grep -E '^\[  FAILED  \] [A-Za-z_][^ ]*$' || true
        echo "$nom : $reussis réussis, $echoues échoués"
        total_reussis=$((total_reussis + reussis))
        total_echoues=$((total_echoues + echoues))
    done
done
echo "Tests sous Wine : $((SECONDS - debut)) s"
[ ${#arretes[@]} -eq 0 ] || echo "Arrêtés sans bilan : ${arretes[*]}"
echo "$total_reussis passed, $total_echoues failed"
[ "$total_echoues" -eq 0 ] && [ ${#arretes[@]} -eq 0 ]
