# Installs the Debian packages given as arguments when they are missing (as root, or with sudo).
installer_paquets() {
    local manquants=()
    local p
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || manquants+=("$p")
    done
    [ ${#manquants[@]} -eq 0 ] && return 0
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    echo "Installation des paquets : ${manquants[*]}"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${manquants[@]}"
}

# Qt's HTTP server (the live results) asks CMake for Qt's WebSockets module too; libqrencode
# draws the QR codes of its addresses.
PAQUETS_CONSTRUCTION=(cmake g++ make pkg-config qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-charts-dev libgl-dev
    qt6-httpserver-dev qt6-websockets-dev libqrencode-dev
    fonts-comic-neue fonts-dejavu-core qt6-translations-l10n
    qt6-qpa-plugins)
# The fuzz builds (clang, libFuzzer and the sanitizers).
PAQUETS_FUZZ=(clang libclang-rt-14-dev)
# A real browser for the pages, driven through its debugging protocol.
PAQUETS_TESTS=(libgtest-dev libgmock-dev libbenchmark-dev poppler-utils "${PAQUETS_FUZZ[@]}" dpkg-dev file
    chromium python3-websocket)
