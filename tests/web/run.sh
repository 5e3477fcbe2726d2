#!/usr/bin/env bash
# The browser tests: installs what is missing (Debian's chromium, and Node.js with npm where the
# machine has none), installs the pinned playwright-core from package-lock.json (npm ci, from
# npm's cache when it has it), then drives the built site in headless Chromium.
# Usage: tests/web/run.sh [SITE_DIR]   (default build/web/site, which scripts/web.sh build writes)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../../scripts/setup.sh"

# A machine may have Node.js from elsewhere, with its own npm: Debian's npm package would clash
# with it, so a command already on PATH is taken as it is.
wanted=()
if ! command -v "${QUILLORY_CHROMIUM:-chromium}" >/dev/null; then
    wanted+=(chromium)
fi
command -v node >/dev/null || wanted+=(nodejs)
command -v npm >/dev/null || wanted+=(npm)
if [ ${#wanted[@]} -ne 0 ]; then
    quillory_install_missing "${wanted[@]}"
fi

cd "$here"
# package-lock.json pins every package by version and integrity; when node_modules already holds
# those versions, npm ci is skipped and the run needs no network at all.
installed_as_locked() {
    node -e '
        const fs = require("fs");
        const lock = JSON.parse(fs.readFileSync("package-lock.json", "utf8"));
        for (const [where, entry] of Object.entries(lock.packages)) {
            if (where === "") continue;
            const found = JSON.parse(fs.readFileSync(where + "/package.json", "utf8"));
            if (found.version !== entry.version) process.exit(1);
        }' 2>/dev/null
}
if ! installed_as_locked; then
    npm ci --prefer-offline --no-audit --no-fund --loglevel=error
fi
exec node run-tests.mjs "$@"
