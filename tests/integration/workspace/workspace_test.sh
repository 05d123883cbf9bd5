#!/usr/bin/env bash
# Runs the workspace and app-launch tests against a private Xvfb, the test acting as the window manager,
# and the accessibility tests against a private session bus with the accessibility bus launcher on it.
# Usage: workspace_test.sh TEST_PROGRAM
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../strip/session.sh"
start_session 1024x768
ZIBBLE_TEST_DISPLAY=$DISPLAY "$1" --gtest_filter='WorkspaceXTest.*:AppLaunchWatchXTest.*:AccessibilityXTest.*'
