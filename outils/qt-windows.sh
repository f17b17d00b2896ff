#!/usr/bin/env bash
# Gives a prefix of Qt 6.4.2 for 64-bit Windows (MinGW-w64, shared, release) holding what
# Trelvane links with: qtbase, qtsvg, qtwebsockets, qthttpserver, qtcharts, libqrencode
# (static) and GoogleTest (static). Prints the prefix's path on its last line, alone on
# standard output (everything else goes to standard error):
#
#     prefixe="$(outils/qt-windows.sh)"
#     cmake -S . -B build-windows -G Ninja \
#         -DCMAKE_TOOLCHAIN_FILE="$prefixe/lib/cmake/Qt6/qt.toolchain.cmake" -DQT_HOST_PATH=/usr
#
# Where the prefix comes from:
# - TRELVANE_QT_WINDOWS set to an archive (.tar.xz holding one folder, the prefix): unpacked
#   once into the cache folder below, then reused while the archive is the same;
# - TRELVANE_QT_WINDOWS set to a folder: that prefix, as it is;
# - otherwise Qt is built from its sources into the cache folder (over an hour on two cores),
#   once: qtbase from `apt-get source qt6-base` (Debian's patches applied), the modules from
#   the folder given as first argument (<module>-6.4.2.tar.xz files, each unpacking to
#   <module>-6.4.2/) or else from `apt-get source`, libqrencode from `apt-get source
#   qrencode`, GoogleTest from Debian's /usr/src/googletest.
# The cache folder is ${XDG_CACHE_HOME:-$HOME/.cache}/trelvane/qt6-windows-6.4.2.
#
# In every case the prefix gets this repository's MinGW toolchain file (outils/mingw.cmake) as
# <prefix>/mingw.cmake, the path its qt.toolchain.cmake loads, so the prefix works wherever it
# was unpacked; and pkg-config looks in the prefix only (qt.toolchain.extra.cmake), not in the
# host's libraries.
set -euo pipefail

racine="$(cd "$(dirname "$0")/.." && pwd)"
source "$racine/outils/paquets.sh"

version_qt=6.4.2
cache="${XDG_CACHE_HOME:-$HOME/.cache}/trelvane"
# Written last in a prefix this script made, naming where it came from; a prefix without it
# is an unfinished one, made again.
marque=".trelvane-origine"

dire() { echo "qt-windows : $*" >&2; }

# The host tools of the same Qt version (moc, rcc, uic), the MinGW-w64 compilers of the posix
# thread model, Ninja, and Wine to run the programs.
PAQUETS_WINDOWS=(cmake ninja-build qt6-base-dev-tools g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix
    mingw-w64-tools wine wine64)

# Makes `prefixe` usable from wherever it lies: the toolchain file that its
# qt.toolchain.cmake loads, pkg-config files that find the prefix from their own place, and
# pkg-config kept to the prefix's files.
preparer_prefixe() {
    local prefixe="$1"
    if [ ! -w "$prefixe" ] || [ ! -w "$prefixe/lib/cmake/Qt6" ]; then
        dire "préfixe en lecture seule : donnez à CMake -DQT_CHAINLOAD_TOOLCHAIN_FILE=$racine/outils/mingw.cmake" \
            "et PKG_CONFIG_LIBDIR=$prefixe/lib/pkgconfig"
        return 0
    fi
    cp "$racine/outils/mingw.cmake" "$prefixe/mingw.cmake"
    cat > "$prefixe/lib/cmake/Qt6/qt.toolchain.extra.cmake" <<'FIN'
# Written by Trelvane's outils/qt-windows.sh: pkg-config (libqrencode) reads the prefix's files
# only, never the host's.
set(ENV{PKG_CONFIG_LIBDIR} "${QT_TOOLCHAIN_RELOCATABLE_INSTALL_PREFIX}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
FIN
    local pc ancien
    for pc in "$prefixe"/lib/pkgconfig/*.pc; do
        [ -e "$pc" ] || continue
        ancien="$(sed -n 's/^prefix=//p' "$pc" | head -n 1)"
        # Already relative (a prefix prepared before): nothing to do.
        # shellcheck disable=SC2016 # the pkg-config variable, literally
        case "$ancien" in '' | '${pcfiledir}'*) continue ;; esac
        sed -i "s|$ancien|\${pcfiledir}/../..|g" "$pc"
    done
}

# The prefix unpacked from the archive `archive`, once: kept while the archive is the same.
prefixe_de_l_archive() {
    local archive="$1"
    local empreinte prefixe
    empreinte="$(sha256sum "$archive" | cut -d' ' -f1)"
    prefixe="$cache/qt6-windows-$version_qt"
    if [ -f "$prefixe/$marque" ] && [ "$(cat "$prefixe/$marque")" = "archive $empreinte" ]; then
        dire "préfixe déjà déballé de $archive : $prefixe"
    else
        dire "déballage de $archive dans $prefixe"
        local debut=$SECONDS
        mkdir -p "$cache"
        local provisoire
        provisoire="$(mktemp -d "$cache/deballage.XXXXXX")"
        # shellcheck disable=SC2064 # the folder is known now
        trap "rm -rf '$provisoire'" EXIT
        tar -xJf "$archive" -C "$provisoire"
        local dossiers=("$provisoire"/*)
        if [ ${#dossiers[@]} -ne 1 ] || [ ! -f "${dossiers[0]}/lib/cmake/Qt6/qt.toolchain.cmake" ]; then
            rm -rf "$provisoire"
            dire "l'archive $archive ne contient pas un dossier unique de Qt pour Windows (lib/cmake/Qt6/qt.toolchain.cmake)"
            exit 1
        fi
        rm -rf "$prefixe"
        mv "${dossiers[0]}" "$prefixe"
        rmdir "$provisoire"
        preparer_prefixe "$prefixe"
        echo "archive $empreinte" > "$prefixe/$marque"
        dire "déballé en $((SECONDS - debut)) s"
    fi
    # Prepared again each time: the toolchain file follows this repository's.
    preparer_prefixe "$prefixe"
    echo "$prefixe"
}

# `apt-get source` needs deb-src lines: added beside Debian's own when none answers.
activer_sources_debian() {
    if apt-get source --print-uris qt6-base > /dev/null 2>&1; then
        return 0
    fi
    dire "ajout des sources Debian (deb-src) à apt"
    if [ -f /etc/apt/sources.list.d/debian.sources ]; then
        sed 's/^Types:.*/Types: deb-src/' /etc/apt/sources.list.d/debian.sources \
            > /etc/apt/sources.list.d/trelvane-sources.sources
    elif [ -f /etc/apt/sources.list ]; then
        sed -n 's/^deb /deb-src /p' /etc/apt/sources.list > /etc/apt/sources.list.d/trelvane-sources.list
    fi
    apt-get update -qq
}

# The source folder of Debian's source package `paquet`, fetched and unpacked (with Debian's
# patches) in the current folder.
source_debian() {
    local paquet="$1"
    apt-get source -qq "$paquet" >&2
    local dossiers=("$paquet"-*/)
    [ -d "${dossiers[0]}" ] || { dire "apt-get source $paquet n'a pas donné de dossier"; exit 1; }
    echo "${dossiers[0]%/}"
}

# Qt and the libraries built from their sources into the cache folder, once.
prefixe_des_sources() {
    local sources_modules="${1:-}"
    local prefixe="$cache/qt6-windows-$version_qt"
    if [ -f "$prefixe/$marque" ] && grep -q '^sources' "$prefixe/$marque"; then
        dire "Qt pour Windows déjà construit : $prefixe"
        preparer_prefixe "$prefixe"
        echo "$prefixe"
        return 0
    fi
    if [ -n "$sources_modules" ] && [ ! -d "$sources_modules" ]; then
        dire "dossier des sources des modules introuvable : $sources_modules"
        exit 1
    fi
    [ -z "$sources_modules" ] || sources_modules="$(cd "$sources_modules" && pwd)"
    installer_paquets dpkg-dev googletest >&2
    [ "$(id -u)" -ne 0 ] || activer_sources_debian

    local debut=$SECONDS
    dire "construction de Qt $version_qt pour Windows dans $prefixe (plus d'une heure sur deux cœurs)"
    rm -rf "$prefixe"
    mkdir -p "$prefixe"
    # The toolchain file inside the prefix: qtbase records its path relative to the prefix.
    cp "$racine/outils/mingw.cmake" "$prefixe/mingw.cmake"
    local travail
    travail="$(mktemp -d "$cache/construction.XXXXXX")"
    # shellcheck disable=SC2064 # the folder is known now
    trap "rm -rf '$travail'" EXIT
    cd "$travail"
    local paralleles
    paralleles="$(nproc)"
    local hote_cmake=/usr/lib/x86_64-linux-gnu/cmake

    dire "qtbase (apt-get source qt6-base)"
    local qtbase
    qtbase="$(source_debian qt6-base)"
    # Choices: Debian's +dfsg source has neither wintab (tablet events) nor SQLite; zstd is a
    # system library there (not in MinGW); ICU is not cross-built.
    mkdir construction-qtbase
    (cd construction-qtbase && "../$qtbase/configure" -prefix "$prefixe" -release -shared \
        -nomake examples -nomake tests \
        -xplatform win32-g++ -device-option CROSS_COMPILE=x86_64-w64-mingw32- \
        -qt-host-path /usr -no-pkg-config -no-dbus -no-feature-sql -no-feature-tabletevent \
        -no-opengl -no-openssl -no-zstd -no-icu \
        -qt-zlib -qt-libpng -qt-libjpeg -qt-pcre -qt-harfbuzz -qt-freetype \
        -- -G Ninja -DCMAKE_TOOLCHAIN_FILE="$prefixe/mingw.cmake" -DQT_HOST_PATH_CMAKE_DIR="$hote_cmake" >&2)
    cmake --build construction-qtbase --parallel "$paralleles" >&2
    cmake --install construction-qtbase --strip >&2
    dire "qtbase fait ($((SECONDS - debut)) s depuis le début)"

    local module paquet dossier
    # httpserver needs websockets.
    for module in qtsvg qtwebsockets qthttpserver qtcharts; do
        dire "$module"
        if [ -n "$sources_modules" ]; then
            tar -xJf "$sources_modules/$module-$version_qt.tar.xz"
            dossier="$module-$version_qt"
        else
            paquet="qt6-${module#qt}"
            dossier="$(source_debian "$paquet")"
        fi
        cmake -S "$dossier" -B "construction-$module" -G Ninja -DCMAKE_BUILD_TYPE=Release \
            -DCMAKE_TOOLCHAIN_FILE="$prefixe/lib/cmake/Qt6/qt.toolchain.cmake" -DQT_HOST_PATH=/usr \
            -DQT_HOST_PATH_CMAKE_DIR="$hote_cmake" -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF >&2
        cmake --build "construction-$module" --parallel "$paralleles" >&2
        cmake --install "construction-$module" --strip >&2
        dire "$module fait ($((SECONDS - debut)) s depuis le début)"
    done

    # The upstream tarball is enough (Debian's own files are not served by every mirror).
    dire "libqrencode (apt-get source --tar-only qrencode)"
    apt-get source --tar-only -qq qrencode >&2
    tar -xf qrencode_*.orig.tar.*
    local qrencode=(qrencode-*/)
    dossier="${qrencode[0]%/}"
    cmake -S "$dossier" -B construction-qrencode -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$prefixe/mingw.cmake" -DCMAKE_INSTALL_PREFIX="$prefixe" \
        -DWITH_TOOLS=NO -DBUILD_SHARED_LIBS=OFF >&2
    cmake --build construction-qrencode --parallel "$paralleles" >&2
    cmake --install construction-qrencode >&2

    dire "GoogleTest (/usr/src/googletest)"
    cmake -S /usr/src/googletest -B construction-googletest -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$prefixe/mingw.cmake" -DCMAKE_INSTALL_PREFIX="$prefixe" >&2
    cmake --build construction-googletest --parallel "$paralleles" >&2
    cmake --install construction-googletest >&2

    cd "$racine"
    preparer_prefixe "$prefixe"
    echo "sources $(date -u +%Y-%m-%dT%H:%M:%SZ)" > "$prefixe/$marque"
    dire "Qt pour Windows construit en $(((SECONDS - debut) / 60)) min $(((SECONDS - debut) % 60)) s"
    echo "$prefixe"
}

installer_paquets "${PAQUETS_WINDOWS[@]}" >&2

if [ -n "${TRELVANE_QT_WINDOWS:-}" ]; then
    if [ -d "$TRELVANE_QT_WINDOWS" ]; then
        prefixe="$(cd "$TRELVANE_QT_WINDOWS" && pwd)"
        [ -f "$prefixe/lib/cmake/Qt6/qt.toolchain.cmake" ] || {
            dire "$prefixe n'est pas un préfixe de Qt (lib/cmake/Qt6/qt.toolchain.cmake manque)"
            exit 1
        }
        dire "préfixe donné : $prefixe"
        preparer_prefixe "$prefixe"
        echo "$prefixe"
    elif [ -f "$TRELVANE_QT_WINDOWS" ]; then
        prefixe_de_l_archive "$(cd "$(dirname "$TRELVANE_QT_WINDOWS")" && pwd)/$(basename "$TRELVANE_QT_WINDOWS")"
    else
        dire "TRELVANE_QT_WINDOWS=$TRELVANE_QT_WINDOWS n'est ni une archive ni un dossier"
        exit 1
    fi
else
    prefixe_des_sources "${1:-}"
fi
