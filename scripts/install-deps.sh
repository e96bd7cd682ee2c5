#!/usr/bin/env bash
# Installs every Debian package needed to build, run and test the program.
# Idempotent: when everything is present it returns after one dpkg query and
# a look at the TypeScript compiler in tools/typescript.
set -euo pipefail

packages=(
  build-essential cmake pkg-config ninja-build
  libmpv-dev libvlc-dev vlc-plugin-base
  libgtk-3-dev libwebkit2gtk-4.1-dev libsoup-3.0-dev libffi-dev
  nlohmann-json3-dev libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  ffmpeg xvfb xauth imagemagick xdotool python3 openssl ca-certificates
  openbox wmctrl x11-utils
  mpv vlc-bin vlc-plugin-video-output tesseract-ocr
  ccache
  weston libwayland-dev wayland-protocols libegl-dev libegl-mesa0
  dbus dbus-x11 playerctl python3-gi
  desktop-file-utils appstream dpkg-dev file
  pulseaudio
  nodejs
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
  [ "$status" = "installed" ] || missing+=("$p")
done

if [ ${#missing[@]} -ne 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The TypeScript compiler of the page checks.
bash "$(dirname "$0")/install-typescript.sh"
