#!/bin/sh
# Installs the Debian 12 packages the program, its tests and its tools need.
# Packages already present are left alone; root runs apt-get directly, others go through sudo.
set -eu

PACKAGES="
build-essential cmake make ninja-build pkg-config git
qt6-base-dev qt6-serialport-dev libqt6serialport6
qt6-charts-dev libqt6opengl6-dev
qt6-l10n-tools qt6-tools-dev qt6-translations-l10n
libgtest-dev libgmock-dev libbenchmark-dev
libxlsxwriter-dev libsodium-dev qtkeychain-qt6-dev libsystemd-dev libmosquitto-dev mosquitto mosquitto-clients
libqt6sql6-sqlite libqt6sql6-psql libsqlite3-dev postgresql-15
libsecret-1-0 gnome-keyring dbus dbus-x11
fonts-wqy-microhei
xvfb xauth x11-apps x11-utils xdotool imagemagick
libreoffice-calc-nogui poppler-utils
desktop-file-utils appstream librsvg2-bin lintian systemd man-db
clang libclang-rt-14-dev llvm clang-format clang-tidy
"

missing=""
for p in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed"; then
        missing="$missing $p"
    fi
done

[ -z "$missing" ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
    SUDO=""
else
    SUDO="sudo"
fi

echo "Installing:$missing"
$SUDO apt-get update
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $missing
