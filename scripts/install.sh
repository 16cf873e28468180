#!/usr/bin/env bash
# Builds the plug-in in release and installs the bundle into ~/.vst3.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DZELK_MODULE_ONLY=ON >/dev/null
cmake --build build/release -j "$(nproc)" --target zelk_bundle
BUNDLE="build/release/Zelk Sample.vst3"
mkdir -p "$HOME/.vst3"
rm -rf "$HOME/.vst3/Zelk Sample.vst3"
cp -r "$BUNDLE" "$HOME/.vst3/"
echo "installed: $HOME/.vst3/Zelk Sample.vst3"
