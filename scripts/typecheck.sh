#!/usr/bin/env bash
# Type-checks a TypeScript or JSDoc project without emitting anything:
#   scripts/typecheck.sh <tsconfig or jsconfig> [<declarations.d.ts>]
# With a declarations file, that file stands in for the declarations the
# configuration lists (the build's fresh ones for the committed copy).
# The compiler is the one scripts/install-typescript.sh installed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
config=$(realpath "$1")

tsc="$root/tools/typescript/node_modules/.bin/tsc"
if [ ! -x "$tsc" ]; then
  tsc=$(command -v tsc || true)
fi
if [ -z "$tsc" ]; then
  echo "No TypeScript compiler: run scripts/install-deps.sh (it installs one into tools/typescript)" >&2
  exit 1
fi
echo "$("$tsc" --version) on ${config#"$root"/}"

if [ $# -lt 2 ]; then
  exec "$tsc" --noEmit -p "$config"
fi
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
declarations=$(realpath "$2")
printf '{"extends": "%s", "files": ["%s"]}\n' "$config" "$declarations" > "$scratch/tsconfig.json"
"$tsc" --noEmit -p "$scratch/tsconfig.json"
