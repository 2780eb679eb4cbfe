#!/usr/bin/env bash
# Installs what the build, the program and the tests need. Quick when all is present.
set -euo pipefail

packages=(
    build-essential cmake ninja-build ccache pkg-config
    qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libqt6printsupport6 qt6-multimedia-dev
    qt6-image-formats-plugins libqt6svg6 qt6-translations-l10n
    libsqlite3-dev sqlite3
    libcurl4-openssl-dev libssl-dev libxlsxwriter-dev zlib1g-dev libjpeg-dev
    fonts-noto-cjk
    googletest libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xauth unzip poppler-utils
    cups-client
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
