#!/usr/bin/env bash
# Installs everything the build and the tests need on a Debian machine.
# Idempotent: quiet when everything is already there.
set -euo pipefail
cd "$(dirname "$0")/.."

APT_PACKAGES=(
  build-essential cmake ninja-build pkg-config clang clang-format libclang-rt-14-dev
  juce-modules-source nlohmann-json3-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libcairo2-dev libpango1.0-dev libx11-dev libxtst-dev zlib1g-dev
  fonts-dseg fonts-dejavu-core fonts-open-sans
  xvfb xauth xdotool
  # the JUCE-based host of the real-host checks, and jq to read its reports
  libfreetype-dev libpng-dev libjpeg-dev
  libxext-dev libxinerama-dev libxrandr-dev libxcursor-dev libxrender-dev libxcomposite-dev
  jq
  # the Windows x64 module: the mingw-w64 cross compiler (posix threads),
  # wine to run its tests, GoogleTest's sources to build with it
  g++-mingw-w64-x86-64-posix wine wine64 googletest
)

missing=()
for p in "${APT_PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if ((${#missing[@]})); then
  SUDO=""; [[ $(id -u) -ne 0 ]] && SUDO="sudo"
  echo "setup: installing ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

if ! command -v npm >/dev/null; then
  SUDO=""; [[ $(id -u) -ne 0 ]] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq npm >/dev/null
fi
# Michroma comes from npm; kept below .deps so the build can copy it into the bundle.
MICHROMA=".deps/npm/node_modules/@fontsource/michroma"
if [[ ! -d "$MICHROMA/files" ]]; then
  echo "setup: installing @fontsource/michroma"
  mkdir -p .deps/npm
  npm install --silent --no-audit --no-fund --prefix .deps/npm @fontsource/michroma@5 >/dev/null
fi
