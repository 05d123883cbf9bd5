#!/usr/bin/env bash
# Runs the strip window's tests (pixels read back from the screen, taps, drags) against a private Xvfb.
# Usage: window_test.sh TEST_PROGRAM
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/session.sh"
start_session 1280x800
ZIBBLE_TEST_DISPLAY=$DISPLAY "$1" --gtest_filter='StripWindowXTest.*'
