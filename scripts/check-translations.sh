#!/bin/sh
# Fails when the English translation is not whole: lupdate, run on the program's folders as the build's
# kt3650_lupdate target runs it (the folder list of translations/translations.cmake), finds a text that
# translations/kt3650_en.ts does not translate, or a translation whose text the sources no longer hold.
# Works on a copy: the repository's .ts stays as it is. Names each such text.
set -eu
cd "$(dirname "$0")/.."
LUPDATE=${LUPDATE:-$(command -v lupdate6 || command -v lupdate || echo /usr/lib/qt6/bin/lupdate)}
ts=translations/kt3650_en.ts
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM
cp "$ts" "$work/kt3650_en.ts"
sources=$(for dir in model link device records archive login session monitor reports app ui cli service; do
    ls "$dir"/*.cpp "$dir"/*.h 2>/dev/null
done)
# shellcheck disable=SC2086
"$LUPDATE" -locations none -source-language zh_CN -target-language en -I . $sources -ts "$work/kt3650_en.ts" \
    >"$work/lupdate.log" 2>&1 || { cat "$work/lupdate.log" >&2; exit 1; }
python3 - "$work/kt3650_en.ts" <<'PY'
import re, sys, html
text = open(sys.argv[1], encoding="utf-8").read()
bad = []
for context in re.findall(r"<context>(.*?)</context>", text, re.S):
    name = re.search(r"<name>(.*?)</name>", context).group(1)
    for message in re.findall(r"<message[^>]*>.*?</message>", context, re.S):
        source = html.unescape(re.search(r"<source>(.*?)</source>", message, re.S).group(1))
        translation = re.search(r"<translation([^>]*)>(.*?)</translation>|<translation([^>]*)/>", message, re.S)
        attributes = (translation.group(1) or translation.group(3) or "") if translation else ""
        if "vanished" in attributes or "obsolete" in attributes:
            bad.append("no longer in the sources: %s %r" % (name, source))
        elif "unfinished" in attributes or not (translation and translation.group(2)):
            bad.append("untranslated: %s %r" % (name, source))
if bad:
    print("translations/kt3650_en.ts is not whole (cmake --build BUILD --target kt3650_lupdate, then translate):",
          file=sys.stderr)
    print("\n".join(bad), file=sys.stderr)
    sys.exit(1)
PY
echo "translations: every text has its English, none is left over"
