#!/usr/bin/env bash
# Installs the build into a fresh prefix and checks that each file lies where
# the desktop looks for it, with the content it needs.
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

fail=0
need() { # path, then a description
  if [ ! -s "$prefix/$1" ]; then echo "missing: $1 ($2)"; fail=1; fi
}
need bin/tagvane "the executable"
need share/applications/org.example.tagvane.desktop "the desktop entry"
need share/icons/hicolor/scalable/apps/org.example.tagvane.svg "the icon"
need share/metainfo/org.example.tagvane.metainfo.xml "the AppStream metainfo"
need share/man/man1/tagvane.1.gz "the manual page"
need share/doc/tagvane/copyright "the copyright file"
[ -x "$prefix/bin/tagvane" ] || { echo "bin/tagvane is not executable"; fail=1; }

entry=$prefix/share/applications/org.example.tagvane.desktop
expect_line() { # file, line
  grep -qxF "$2" "$1" || { echo "$(basename "$1") lacks the line: $2"; fail=1; }
}
expect_line "$entry" "Exec=tagvane %F"
expect_line "$entry" "MimeType=audio/mpeg;"
expect_line "$entry" "Icon=org.example.tagvane"
expect_line "$entry" "Categories=AudioVideo;Audio;Qt;"
expect_line "$entry" "Name=Tagvane"
# The icon the entry names is the one installed, and it is an SVG picture.
head -c 200 "$prefix/share/icons/hicolor/scalable/apps/org.example.tagvane.svg" | grep -q "<svg" ||
  { echo "the icon is not an SVG file"; fail=1; }
# The manual page is readable by man and names the program.
zcat "$prefix/share/man/man1/tagvane.1.gz" | grep -q '^\.TH TAGVANE 1' || { echo "the manual page has no title line"; fail=1; }
if command -v desktop-file-validate >/dev/null; then
  out=$(desktop-file-validate "$entry" 2>&1) || fail=1
  [ -z "$out" ] || { echo "$out"; fail=1; }
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net --pedantic "$prefix/share/metainfo/org.example.tagvane.metainfo.xml" || fail=1
fi
if command -v man >/dev/null; then
  warnings=$(MANWIDTH=80 man --warnings -l "$prefix/share/man/man1/tagvane.1.gz" 2>&1 >/dev/null || true)
  [ -z "$warnings" ] || { echo "man: $warnings"; fail=1; }
fi
[ $fail -eq 0 ] && echo "installed files are in place"
exit $fail
