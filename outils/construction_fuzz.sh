# Configures and builds the fuzz targets of the file readers in build-fuzz, with clang and the
# sanitizers (the options given are passed to the build, such as -j2).
construire_fuzz() {
    CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DTRELVANE_FUZZ=ON -DTRELVANE_TESTS=OFF -DTRELVANE_BENCH=OFF > /dev/null
    cmake --build build-fuzz --target fuzz "$@"
}
