#!/usr/bin/env bash
# Fetches the Fluent Emoji colour set (MIT licence) the game's drawings are made from: the npm package
# fluentui-emoji at a pinned version, checked against its integrity hash, unpacked into a cache outside the
# repository. Prints the folder that holds icons/modern/*.svg and LICENSE.
# Usage: tools/fetch-art.sh            (CRADLECARE_ART_CACHE overrides the cache folder)
set -euo pipefail
version=1.3.0
integrity=sha512-JTXXwqIie2rWTgOkIJDJxr0WtwTz2WU4kdOq8buLVThYwQ264aFR2jdTyuon2oEbLqqGMT64zI4btyn1saB2xw==
cache=${CRADLECARE_ART_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/cradlecare}
dest="$cache/fluentui-emoji-$version"
if [ -f "$dest/.complete" ]; then
  echo "$dest"
  exit 0
fi
mkdir -p "$cache"
work=$(mktemp -d "$cache/fetch.XXXXXX")
trap 'rm -rf "$work"' EXIT
(cd "$work" && npm pack "fluentui-emoji@$version" --silent >/dev/null)
tgz="$work/fluentui-emoji-$version.tgz"
got="sha512-$(sha512sum "$tgz" | cut -d' ' -f1 | xxd -r -p | base64 -w0)"
if [ "$got" != "$integrity" ]; then
  echo "fetch-art: fluentui-emoji-$version.tgz does not match its pinned integrity hash ($got)" >&2
  exit 1
fi
mkdir -p "$work/x"
tar -xzf "$tgz" -C "$work/x" package/LICENSE package/icons/modern
rm -rf "$dest"
mv "$work/x/package" "$dest"
touch "$dest/.complete"
echo "$dest"
