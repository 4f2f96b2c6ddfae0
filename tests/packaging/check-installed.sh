#!/bin/sh
# Checks an installation in a scratch root (cmake --install --prefix ROOT):
#   check-installed.sh ROOT files      the programs (KT_PROGRAMS, default "kt3650 kt3650-sim"), the entry,
#                                      the icons, the metadata and the documents are there, and the entry
#                                      and the metadata name what is installed
#   check-installed.sh ROOT desktop    desktop-file-validate passes on every desktop entry, without a word
#   check-installed.sh ROOT metainfo   appstreamcli validate passes on every metainfo file
#   check-installed.sh ROOT unit       the collector service's unit and its user are installed, and
#                                      systemd-analyze verify passes on the unit without a word
#   check-installed.sh ROOT manpages   every program has a manual page that man formats without a warning
#                                      and that describes every option its --help lists (for kt3650ctl,
#                                      also those of each subcommand), and kt3650ctl's names every
#                                      subcommand its --help lists
set -eu
root=${1:?usage: $0 ROOT files|desktop|metainfo|manpages|unit}
what=${2:?usage: $0 ROOT files|desktop|metainfo|manpages|unit}
status=0
fail() {
    echo "FAIL: $*" >&2
    status=1
}

entries=$(ls "$root"/share/applications/*.desktop 2>/dev/null || true)
metainfos=$(ls "$root"/share/metainfo/*.metainfo.xml 2>/dev/null || true)
[ -n "$entries" ] || fail "no desktop entry in $root/share/applications"
[ -n "$metainfos" ] || fail "no metainfo file in $root/share/metainfo"

case $what in
files)
    for p in ${KT_PROGRAMS:-kt3650 kt3650-sim}; do
        [ -x "$root/bin/$p" ] || fail "bin/$p is missing or not executable"
    done
    for f in share/applications/kt3650.desktop share/icons/hicolor/scalable/apps/kt3650.svg \
        share/icons/hicolor/256x256/apps/kt3650.png share/doc/kt3650/README.md share/doc/kt3650/copyright \
        share/doc/kt3650/changelog.Debian.gz share/man/man1/kt3650.1.gz share/man/man1/kt3650-sim.1.gz \
        share/man/man1/kt3650ctl.1.gz share/man/man1/kt3650d.1.gz; do
        [ -s "$root/$f" ] || fail "$f is missing or empty"
    done
    size=$(identify -format '%wx%h' "$root/share/icons/hicolor/256x256/apps/kt3650.png" 2>/dev/null || true)
    [ "$size" = 256x256 ] || fail "the 256 px icon is $size"
    entry=$root/share/applications/kt3650.desktop
    if [ -f "$entry" ]; then
        exec_name=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
        [ -x "$root/bin/$exec_name" ] || fail "Exec=$exec_name is not an installed program"
        icon=$(sed -n 's/^Icon=//p' "$entry")
        [ -f "$root/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "Icon=$icon has no installed icon"
        grep -q '^Name\[zh_CN\]=' "$entry" || fail "the entry has no Chinese name"
        grep -q '^StartupWMClass=' "$entry" || fail "the entry has no StartupWMClass"
    fi
    for m in $metainfos; do
        launchable=$(sed -n 's:.*<launchable type="desktop-id">\(.*\)</launchable>.*:\1:p' "$m")
        [ -f "$root/share/applications/$launchable" ] || fail "$m launches $launchable, which is not installed"
        binary=$(sed -n 's:.*<binary>\(.*\)</binary>.*:\1:p' "$m")
        [ -x "$root/bin/$binary" ] || fail "$m provides $binary, which is not installed"
        grep -q '<screenshot type="default">' "$m" || fail "$m has no screenshot"
    done
    ;;
desktop)
    for e in $entries; do
        out=$(desktop-file-validate "$e" 2>&1) || fail "desktop-file-validate $e"
        [ -z "$out" ] || fail "desktop-file-validate $e: $out"
    done
    ;;
unit)
    unit=$root/lib/systemd/system/kt3650d.service
    [ -s "$root/lib/sysusers.d/kt3650d.conf" ] || fail "lib/sysusers.d/kt3650d.conf is missing or empty"
    if [ ! -s "$unit" ]; then
        fail "lib/systemd/system/kt3650d.service is missing or empty"
    elif command -v systemd-analyze >/dev/null 2>&1; then
        work=$(mktemp -d)
        sed "s|/usr/bin/kt3650d|$root/bin/kt3650d|g" "$unit" >"$work/kt3650d.service"
        (cd "$work" && systemd-analyze verify --man=no kt3650d.service) >"$work/verify.log" 2>&1 ||
            fail "systemd-analyze verify refused the unit: $(cat "$work/verify.log")"
        [ ! -s "$work/verify.log" ] || fail "systemd-analyze verify: $(cat "$work/verify.log")"
        grep -q '^Type=notify$' "$unit" || fail "the unit is not of Type=notify"
        grep -q '^WatchdogSec=' "$unit" || fail "the unit has no watchdog"
        rm -rf "$work"
    fi
    ;;
metainfo)
    for m in $metainfos; do
        appstreamcli validate --no-net --explain "$m" || fail "appstreamcli validate $m"
    done
    ;;
manpages)
    for p in ${KT_PROGRAMS:-kt3650 kt3650-sim}; do
        page=$root/share/man/man1/$p.1.gz
        [ -s "$page" ] || { fail "bin/$p has no manual page"; continue; }
        # As lintian checks a page: man's own warnings, on a page formatted 80 columns wide.
        warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null) ||
            fail "man cannot format $page"
        [ -z "$warnings" ] || fail "man warns about $page: $warnings"
        [ -x "$root/bin/$p" ] || continue
        # An option is described when a paragraph of the page starts with it ("       --tcp PORT").
        text=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$page" 2>/dev/null)
        helps=$(QT_QPA_PLATFORM=offscreen "$root/bin/$p" --help 2>/dev/null || true)
        if [ "$p" = kt3650ctl ]; then
            for s in $(echo "$helps" | sed -n '/^Subcommands:/,/^$/s/^  \([a-z-]*\) .*/\1/p'); do
                helps="$helps
$("$root/bin/$p" "$s" --help --lang en 2>/dev/null)"
            done
        fi
        options=$(echo "$helps" | sed -n 's/^  \(-[a-z], \)\{0,1\}\(--[a-z-]*\).*/\2/p' | sort -u)
        [ -n "$options" ] || fail "bin/$p --help lists no options"
        for o in $options; do
            echo "$text" | grep -q -- "^       \(-[a-z], \)\{0,1\}$o\( \|$\)" ||
                fail "the manual page of $p does not describe $o"
        done
    done
    if [ -x "$root/bin/kt3650ctl" ]; then
        text=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$root/share/man/man1/kt3650ctl.1.gz" 2>/dev/null)
        subcommands=$("$root/bin/kt3650ctl" --help --lang en | sed -n '/^Subcommands:/,/^$/s/^  \([a-z-]*\) .*/\1/p')
        [ -n "$subcommands" ] || fail "kt3650ctl --help lists no subcommands"
        for s in $subcommands; do
            echo "$text" | grep -q "^       $s\( \|$\)" || fail "the manual page of kt3650ctl does not describe $s"
        done
    fi
    ;;
*)
    fail "unknown check $what"
    ;;
esac
exit "$status"
