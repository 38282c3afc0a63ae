#!/usr/bin/env bash
# The game as a user gets it from `cmake --install`.
#   install_test.sh install BUILD PREFIX  installs the build into PREFIX (emptied first)
#   install_test.sh files PREFIX          the laid-out files, checked by the freedesktop validators
#   install_test.sh start PREFIX WORK     the installed game under Xvfb with a fresh HOME: its
#                                         menu is painted, its files land in the XDG data folder
#                                         and a background from the installed packs is found
set -euo pipefail

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

cmd_install() {
  local build=$1 prefix=$2
  rm -rf "$prefix"
  cmake --install "$build" --prefix "$prefix" >/dev/null
}

cmd_files() {
  local p=$1
  for program in vantorn vantorn-sim vantorn-files vantorn-club; do
    [ -x "$p/bin/$program" ] || fail "bin/$program is not installed"
  done
  # Every installed program has its man page.
  for program in "$p"/bin/*; do
    local name
    name=$(basename "$program")
    compgen -G "$p/share/man/man[0-9]/$name.[0-9]" >/dev/null || fail "no man page for $name"
  done
  for pack in QexCards06A QexCards06B QexCards06C QexBackG03 QexCGraph1 QexCVoice3 QexCalendar01 \
    QexRadio02; do
    [ -s "$p/share/vantorn/packs/$pack.dll" ] || fail "pack $pack.dll is not installed"
  done
  local id=org.vantorn.Vantorn
  for size in 16 22 24 32 48 64 128 256; do
    local icon="$p/share/icons/hicolor/${size}x${size}/apps/$id.png"
    [ -f "$icon" ] || fail "no ${size}px icon"
    [ "$(identify -format '%wx%h' "$icon")" = "${size}x${size}" ] || fail "the ${size}px icon has another size"
  done
  [ -f "$p/share/icons/hicolor/scalable/apps/$id.svg" ] || fail "no scalable icon"
  desktop-file-validate "$p/share/applications/$id.desktop" || fail "desktop entry is not valid"
  grep -q "^Icon=$id$" "$p/share/applications/$id.desktop" || fail "desktop entry names another icon"
  appstreamcli validate --no-net "$p/share/metainfo/$id.metainfo.xml" || fail "metainfo is not valid"
  grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$p/share/metainfo/$id.metainfo.xml" ||
    fail "metainfo does not launch the desktop entry"
  local unit="$p/lib/systemd/system/vantorn-club.service"
  [ -f "$unit" ] || fail "no systemd unit for the club"
  grep -q "^ExecStart=$p/bin/vantorn-club " "$unit" || fail "the unit does not start the installed club"
  grep -q "^Restart=on-failure$" "$unit" || fail "the unit does not restart on failure"
  grep -q "^User=vantorn-club$" "$unit" || fail "the unit does not run as its own user"
  grep -q -- "--db /var/lib/vantorn-club/" "$unit" || fail "the database is not under /var/lib"
  echo "installed files are complete and valid"
}

# Runs the installed game once on a display of its own until its menu is painted (it quits
# three seconds later); the screen at that moment goes to $shot, the program's output to $log.
run_game() {
  local program=$1 home=$2 shot=$3 log=$4
  local runner="$work/run-once.sh"
  cat >"$runner" <<'RUN'
#!/usr/bin/env bash
program=$1 shot=$2 log=$3
"$program" --no-intro --fast >"$log" 2>&1 &
pid=$!
for _ in $(seq 1 600); do
  grep -q '^menu ' "$log" && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
grep -q '^menu ' "$log" && import -window root "$shot"
wait "$pid"
RUN
  chmod +x "$runner"
  env -u XDG_DATA_HOME -u XDG_CONFIG_HOME -u XDG_CACHE_HOME HOME="$home" VANTORN_STARTUP_REPORT=1 \
    xvfb-run -a -s "-screen 0 1024x768x24" "$runner" "$program" "$shot" "$log" ||
    fail "$program did not run to its end: $(cat "$log")"
  grep -q '^menu ' "$log" || fail "the menu was never painted: $(cat "$log")"
}

cmd_start() {
  local p=$1
  work=$2
  rm -rf "$work"
  mkdir -p "$work"
  local home="$work/home"
  mkdir -p "$home"

  # First start: the per-user files are made in the XDG data folder, the menu is painted.
  run_game "$p/bin/vantorn" "$home" "$work/first.png" "$work/first.log"
  local data="$home/.local/share/vantorn"
  for f in Vantorn.clb Vantorn.net Vantorn.ini; do
    [ -s "$data/$f" ] || fail "the first start did not make $data/$f"
  done
  [ "$(identify -format '%k' "$work/first.png")" -gt 100 ] || fail "the screen is blank"

  # A menu background that only the installed background pack has: it is found, no
  # "Can`t find the file" notice, and the menu looks different.
  sed -i '/^<# Background>/{n;s/.*/030/}' "$data/Vantorn.ini"
  grep -A1 '^<# Background>' "$data/Vantorn.ini" | grep -qx 030 || fail "could not choose a background"
  run_game "$p/bin/vantorn" "$home" "$work/pack.png" "$work/pack.log"
  if grep -q "find the file" "$work/pack.log"; then fail "a pack was not found: $(cat "$work/pack.log")"; fi
  local changed
  changed=$(compare -metric AE "$work/first.png" "$work/pack.png" null: 2>&1 || true)
  [ "${changed%% *}" -gt 100000 ] 2>/dev/null || fail "the pack's background is not on the menu ($changed pixels changed)"

  # The same program copied where no packs are installed misses the pack: the check above
  # would see it.
  mkdir -p "$work/bare/bin"
  cp "$p/bin/vantorn" "$work/bare/bin/"
  run_game "$work/bare/bin/vantorn" "$home" "$work/bare.png" "$work/bare.log"
  grep -q "find the file QexBackG03.dll" "$work/bare.log" ||
    fail "a program without packs did not miss the background pack: $(cat "$work/bare.log")"
  echo "the installed game starts, paints its menu and finds its packs"
}

case ${1:-} in
  install) cmd_install "$2" "$3" ;;
  files) cmd_files "$2" ;;
  start) cmd_start "$2" "$3" ;;
  *) fail "usage: install_test.sh install BUILD PREFIX | files PREFIX | start PREFIX WORK" ;;
esac
