#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds Quillory and starts it. Arguments go to `quillory`.
# With no display it says so and runs the built-in demo headless, writing screenshots.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
quillory_install_missing
quillory_build release -DQUILLORY_TESTS=OFF -DQUILLORY_BENCH=OFF
exec "$(quillory_root)/build/release/app/quillory" "$@"
