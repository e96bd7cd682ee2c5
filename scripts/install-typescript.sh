#!/usr/bin/env bash
# Installs the TypeScript compiler that checks the demo page against the
# page's declarations: the version pinned in tools/typescript/package-lock.json
# from the npm registry (checked against the lock file's hashes), into that
# folder. Where the npm registry cannot be reached, Debian's node-typescript
# (tsc 4.8) is installed instead; the checks use only what 4.8 knows.
# scripts/typecheck.sh takes the local compiler first, then the system's.
set -euo pipefail
cd "$(dirname "$0")/../tools/typescript"

pinned=$(node -p "require('./package-lock.json').packages['node_modules/typescript'].version")
if [ -f node_modules/typescript/package.json ] &&
   [ "$(node -p "require('./node_modules/typescript/package.json').version")" = "$pinned" ]; then
  exit 0
fi

if command -v npm > /dev/null &&
   timeout 300 npm ci --no-audit --no-fund --fetch-retries=1 --fetch-timeout=30000 > npm-ci.log 2>&1; then
  rm -f npm-ci.log
  echo "TypeScript $pinned installed in tools/typescript"
  exit 0
fi
echo "The npm registry could not be reached (tools/typescript/npm-ci.log); taking Debian's node-typescript"
rm -rf node_modules

if command -v tsc > /dev/null; then
  exit 0
fi
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get install -y -qq --no-install-recommends node-typescript > /dev/null 2>&1 ||
  { $SUDO apt-get update -qq && $SUDO apt-get install -y -qq --no-install-recommends node-typescript; }
tsc --version
