#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the program need;
# with the argument "fuzz", clang and its libFuzzer runtime instead.
# A no-op when everything is already present.
set -euo pipefail

PACKAGES=(
  cmake ninja-build ccache g++ make pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev zlib1g-dev libjpeg62-turbo-dev
  flex bison
  libcurl4-openssl-dev
  libmpg123-dev libfluidsynth-dev timgm6mb-soundfont
  libavcodec-dev libavformat-dev libswscale-dev libswresample-dev libavutil-dev
  xfonts-base xfonts-baekmuk
  xvfb
)
if [ "${1:-}" = fuzz ]; then
  PACKAGES=(clang libclang-rt-dev)
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
