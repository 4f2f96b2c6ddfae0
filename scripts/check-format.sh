#!/bin/sh
# Fails when a C++ file that git tracks is not formatted as .clang-format says; names each such file.
set -eu
cd "$(dirname "$0")/.."
bad=$(git ls-files '*.cpp' '*.h' | while IFS= read -r f; do
    clang-format --dry-run --Werror "$f" >/dev/null 2>&1 || echo "$f"
done)
if [ -n "$bad" ]; then
    echo "not formatted (run clang-format -i on them):" >&2
    echo "$bad" >&2
    exit 1
fi
echo "format: every file as .clang-format says"
