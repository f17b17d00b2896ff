#!/usr/bin/env bash
# Writes the demo race into the folder given: a race configuration file "Course démo.cfg",
# entrants files with accented names and a planning of two group heats, a computed final and the
# final itself. The files are Windows-1252 text with CR LF line ends, as the program writes them.
# The folder is made when missing; an earlier demo race there is replaced; any other folder with
# files in it is refused. Prints the path of the .cfg file.
#
#   outils/course_demo.sh FOLDER
set -euo pipefail
demo="$(realpath -m "$1")"
# Only a demo race is emptied: any other folder with files in it is left alone.
if [ -d "$demo" ] && [ -n "$(ls -A "$demo")" ] && [ ! -f "$demo/Course démo.cfg" ]; then
    echo "$demo n'est pas vide et ne contient pas de course de démonstration : choisissez un autre dossier." >&2
    exit 1
fi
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
echo "$demo/Course démo.cfg"
