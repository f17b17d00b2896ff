# Configures build-windows/ for 64-bit Windows with the Qt prefix of outils/qt-windows.sh and
# builds it (the options given are passed to the build, such as --target trelvane). Sets
# `prefixe` (the Qt prefix) and `construction` (the build folder). Run from the repository.
#
# The Qt prefix: TRELVANE_QT_WINDOWS (an archive or a folder, see outils/qt-windows.sh); left
# unset, the archive of the build room's shared folder when there is one.
construire_windows() {
    local archive_partagee="$PWD/../shared/windows/qt6-windows-6.4.2.tar.xz"
    if [ -z "${TRELVANE_QT_WINDOWS:-}" ] && [ -f "$archive_partagee" ]; then
        export TRELVANE_QT_WINDOWS="$archive_partagee"
    fi
    prefixe="$(outils/qt-windows.sh)"
    construction="$PWD/build-windows"
    local lanceur=()
    command -v ccache > /dev/null && lanceur=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    # The benchmarks need Google Benchmark, which the prefix does not hold.
    cmake -S . -B "$construction" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$prefixe/lib/cmake/Qt6/qt.toolchain.cmake" \
        -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
        -DTRELVANE_BENCH=OFF "${lanceur[@]}" > /dev/null
    cmake --build "$construction" -j"$(nproc)" "$@"
}
