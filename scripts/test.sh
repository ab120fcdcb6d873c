#!/usr/bin/env bash
# Installs what is missing, builds warning-free and runs the whole test suite with CTest.
# Widget tests run on Qt's offscreen platform.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh

ensure_packages
build_project -DCORVELLA_WARNINGS_AS_ERRORS=ON -DCORVELLA_BUILD_TESTS=ON

export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j "$(nproc 2>/dev/null || echo 2)"
