#!/usr/bin/env bash
# Builds Trelvane for 64-bit Windows on this Debian machine and packs it two ways, in
# build-windows/: an installer, Trelvane-<version>-installation.exe (French, Program Files,
# Start-menu entries, .cfg files opened by Trelvane, an uninstaller in the list of programs,
# /S for a silent install), and a portable Trelvane-<version>-portable.zip of the same folder.
#
# Qt for Windows: as outils/construction_windows.sh says (TRELVANE_QT_WINDOWS, else the build
# room's archive, else Qt built from Debian's sources: over an hour, once per machine).
set -euo pipefail
racine="$(cd "$(dirname "$0")" && pwd)"
cd "$racine"
source outils/paquets.sh
# NSIS makes the installer; the French translation of Qt's own texts is Debian's (the same
# version); objdump (MinGW's binutils) lists what each program and library imports.
installer_paquets nsis zip qt6-translations-l10n binutils-mingw-w64-x86-64

debut=$SECONDS
source outils/construction_windows.sh
construire_windows --target trelvane quessart
version="$(sed -n 's/^project(Trelvane VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)"
echo "Programmes construits en $((SECONDS - debut)) s"

# The program's folder: the two programs, the DLLs they need, the Qt plugins that no import
# names, Qt's French texts, and a qt.conf that has Qt look for them beside the programs.
dossier="$construction/Trelvane-$version"
rm -rf "$dossier"
mkdir -p "$dossier/plugins" "$dossier/translations"
cp "$(find "$construction/src" -name trelvane.exe -print -quit)" "$dossier/"
cp "$(find "$construction/src" -name quessart.exe -print -quit)" "$dossier/"
for extension in platforms/qwindows styles/qwindowsvistastyle imageformats/qgif imageformats/qico imageformats/qjpeg \
    imageformats/qsvg iconengines/qsvgicon; do
    mkdir -p "$dossier/plugins/$(dirname "$extension")"
    cp "$prefixe/plugins/$extension.dll" "$dossier/plugins/$extension.dll"
done
cp /usr/share/qt6/translations/qtbase_fr.qm "$dossier/translations/"
printf '[Paths]\r\nPrefix = .\r\nPlugins = plugins\r\nTranslations = translations\r\n' > "$dossier/qt.conf"

# Every DLL imported, from the programs and the plugins down, found in Qt's prefix or the MinGW
# runtime; the system's own (KERNEL32, USER32, …) are on every Windows.
lieux_dll=("$prefixe/bin" /usr/lib/gcc/x86_64-w64-mingw32/*-posix /usr/x86_64-w64-mingw32/lib)
a_voir=("$dossier"/*.exe "$dossier"/plugins/*/*.dll)
declare -A vues=()
while [ ${#a_voir[@]} -gt 0 ]; do
    binaire="${a_voir[0]}"
    a_voir=("${a_voir[@]:1}")
    while read -r dll; do
        cle="${dll,,}"
        [ -n "${vues[$cle]:-}" ] && continue
        vues[$cle]=1
        for lieu in "${lieux_dll[@]}"; do
            if [ -f "$lieu/$dll" ]; then
                cp "$lieu/$dll" "$dossier/"
                a_voir+=("$dossier/$dll")
                break
            fi
        done
    done < <(x86_64-w64-mingw32-objdump -p "$binaire" | sed -n 's/^\s*DLL Name: //p')
done

installateur="$construction/Trelvane-$version-installation.exe"
portable="$construction/Trelvane-$version-portable.zip"
taille_ko=$(du -sk "$dossier" | cut -f1)
makensis -V2 -DVERSION="$version" -DDOSSIER="$dossier" -DSORTIE="$installateur" \
    -DICONE="$racine/src/ressources/trelvane.ico" -DTAILLE_KO="$taille_ko" paquet/windows/trelvane.nsi
rm -f "$portable"
(cd "$construction" && zip -qr9 "$portable" "Trelvane-$version")

echo
echo "Installateur : $installateur ($(du -h "$installateur" | cut -f1))"
echo "Version portable : $portable ($(du -h "$portable" | cut -f1))"
echo "Construit en $((SECONDS - debut)) s"
