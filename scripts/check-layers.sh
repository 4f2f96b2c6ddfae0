#!/bin/sh
# Refuses an include from a folder above the including one. The layers, bottom to top:
#   model  link  device  records  archive  login  session|monitor  reports  app|cli|service  ui
# A folder may include from the layers below its own, and from its own folder, not from a folder beside it
# in its layer (cli/ from app/, the window model and the presenters); sim/ is a program of its own and
# includes only itself; tests/, bench/ and fuzz/ may include everything. Prints each offending line and
# exits 1.
set -eu
cd "$(dirname "$0")/.."

rank() {
    case "$1" in
        model) echo 1 ;; link) echo 2 ;; device) echo 3 ;; records) echo 4 ;; archive) echo 5 ;;
        login) echo 6 ;; session | monitor) echo 7 ;; reports) echo 8 ;; app | cli | service) echo 9 ;; ui) echo 10 ;; *) echo 0 ;;
    esac
}

status=0
report=$(mktemp)
for dir in model link device records archive login session monitor reports app ui cli service sim; do
    [ -d "$dir" ] || continue
    own=$(rank "$dir")
    # Every quoted include names its folder: "link/link.h".
    hits=$(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"]+"' "$dir" --include='*.h' --include='*.cpp' || true)
    [ -n "$hits" ] || continue
    echo "$hits" | while IFS= read -r line; do
        target=$(echo "$line" | sed -E 's/.*#[[:space:]]*include[[:space:]]*"([^"]+)".*/\1/')
        case "$target" in *.moc) continue ;; esac
        folder=${target%%/*}
        if [ "$folder" = "$target" ]; then
            echo "no folder in include: $line"
            echo fail
            continue
        fi
        if [ "$dir" = sim ]; then
            [ "$folder" = sim ] || { echo "sim/ includes from $folder/: $line"; echo fail; }
            continue
        fi
        theirs=$(rank "$folder")
        if [ "$theirs" -eq 0 ] || [ "$theirs" -gt "$own" ] || { [ "$theirs" -eq "$own" ] && [ "$folder" != "$dir" ]; }; then
            echo "$dir/ includes from $folder/ above it: $line"
            echo fail
        fi
    done
done > "$report" 2>&1 || true
if grep -q '^fail$' "$report"; then
    grep -v '^fail$' "$report" >&2
    status=1
fi
rm -f "$report"
[ "$status" -eq 0 ] && echo "layers: no upward include"
exit "$status"
