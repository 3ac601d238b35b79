#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing.
set -euo pipefail
PACKAGES=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-svg-dev libgl-dev
  libjpeg62-turbo-dev libwmf-dev zlib1g-dev
  # libwmf's pkg-config file links expat, which libwmf-dev does not pull in.
  libexpat1-dev
  # libwmf draws a metafile's text with these fonts; it only recommends them.
  fonts-urw-base35
  # The window's own font; without it Qt falls back to the metafile fonts,
  # whose taller lines cut captions.
  fonts-dejavu-core
  # Values in Chinese, Japanese and Korean, and emoji, which DejaVu lacks;
  # fontconfig, which the CJK font only recommends, indexes them.
  fonts-wqy-microhei fonts-noto-color-emoji fontconfig
  libgtest-dev libgmock-dev libbenchmark-dev
  libtag1-dev python3 python3-mutagen ffmpeg
  clang libclang-rt-14-dev
  xvfb xauth
  # "Play File" hands the file to the desktop's opener.
  xdg-utils
  # The desktop entry, the metainfo and the package are checked with these; the
  # window's position is checked under a real window manager.
  desktop-file-utils appstream lintian openbox xdotool
)
missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing missing packages: ${missing[*]}"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
