#!/bin/sh
# A machine without GL: headless play still runs, and a screenshot fails with a clear message and exit 2.
# The GL libraries are hidden in a private mount namespace (root only); elsewhere the test is skipped (77).
exe=$1
root=$2
egl=$(ldconfig -p | awk '/libEGL\.so\.1 /{print $NF; exit}')
[ -n "$egl" ] && unshare -m true 2>/dev/null || { echo "skipped: needs unshare -m and libEGL"; exit 77; }
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
printf 'load MainMenu\nframes 30\n' >"$dir/play.txt"
printf 'load MainMenu\nframes 30\nscreenshot %s/shot.png\n' "$dir" >"$dir/shot.txt"
unshare -m sh -c "mount --bind /dev/null '$egl' &&
  '$exe' --headless --root '$root' --script '$dir/play.txt' >'$dir/play.out' 2>&1; echo \$? >'$dir/play.rc';
  '$exe' --headless --root '$root' --script '$dir/shot.txt' >'$dir/shot.out' 2>&1; echo \$? >'$dir/shot.rc'" || exit 77
fail=0
[ "$(cat "$dir/play.rc")" = 0 ] || { echo "headless play without GL: exit $(cat "$dir/play.rc")"; cat "$dir/play.out"; fail=1; }
[ "$(cat "$dir/shot.rc")" = 2 ] || { echo "screenshot without GL: exit $(cat "$dir/shot.rc"), wanted 2"; fail=1; }
grep -q "shot.txt:3: screenshot: cannot write .*no OpenGL" "$dir/shot.out" || { echo "no clear message:"; cat "$dir/shot.out"; fail=1; }
[ ! -e "$dir/shot.png" ] || { echo "a picture was written"; fail=1; }
[ $fail = 0 ] && echo "1 passed, 0 failed"
exit $fail
