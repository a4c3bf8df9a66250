#!/usr/bin/env bash
# Kills the game with SIGKILL at random moments and checks that nothing was
# lost: while a replay plays through a check point of 1-7-1 (the level save
# and the user file are written as the run leaves the level), and while a
# large user file is saved. After every kill the user file and the level save
# must decode, and the next start must recover the level from its save,
# setting nothing aside and leaving no temporary behind.
#   tools/killtest.sh [--trials N] [--build DIR] [--seed S]
# N kills of each kind (default 100); DIR holds bin/palewayfare and bin/pwdata
# (default build). Exit 0 when every trial passed, 1 at the first that did not
# (its data folder is kept and named), 2 for a usage error.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
trials=100
build=build
seed=$$
while [ $# -gt 0 ]; do
  case "$1" in
    --trials) trials="${2:?--trials needs a number}"; shift 2 ;;
    --build) build="${2:?--build needs a folder}"; shift 2 ;;
    --seed) seed="${2:?--seed needs a number}"; shift 2 ;;
    -h|--help) sed -n '2,12p' "$0"; exit 0 ;;
    *) echo "killtest: unknown option $1" >&2; exit 2 ;;
  esac
done
case "$trials" in ''|*[!0-9]*|0) echo "killtest: --trials wants a positive number" >&2; exit 2 ;; esac
game="$build/bin/palewayfare"
pwdata="$build/bin/pwdata"
for tool in "$game" "$pwdata"; do
  [ -x "$tool" ] || { echo "killtest: $tool is not built" >&2; exit 2; }
done
RANDOM=$seed
work=$(mktemp -d "${TMPDIR:-/tmp}/pw-killtest-XXXXXX")
trap 'rm -rf "$work"' EXIT

# The first half of 1-7-1's solution: past its first check point, not to the end.
head -19 content/replays/1_7_1.txt >"$work/replay.txt"
# A legal user file of about 480 KB (the largest a user file may be is 1 MiB):
# its writing takes long enough to be caught in the middle.
{
  printf '{"data_version":0,"Configure":{"CheckPoint":7,"Coins":4321,"AutoRecover":true},"ChapterLevel":['
  for level in 1 2 3 4 5 6 7 8; do
    printf '{"Section":1,"Pieces":3,"PayVideo":['
    printf 'true,%.0s' $(seq 12000)
    printf 'true]}'
    [ "$level" = 8 ] || printf ','
  done
  printf ']}\n'
} >"$work/large.json"
"$pwdata" encode "$work/large.json" "$work/large.data" >/dev/null

fail() {
  local keep="$work-failed"
  rm -rf "$keep"
  cp -r "$1" "$keep"
  echo "killtest: $2 (trial data in $keep)" >&2
  exit 1
}

# Milliseconds a run takes, so that kills fall across the whole of it.
elapsed_ms() {
  local start end
  start=$(date +%s%N)
  "$@" >/dev/null 2>&1 || true
  end=$(date +%s%N)
  echo $(((end - start) / 1000000))
}

# Kills `$@` after a random time up to a little past `span` ms; half of the
# trials aim at the last fifth, where the files are written.
kill_during() {
  local span="$1" trial="$2"; shift 2
  local wait_ms
  if [ $((trial % 2)) -eq 0 ]; then wait_ms=$((RANDOM % (span + span / 10 + 1)))
  else wait_ms=$((span * 4 / 5 + RANDOM % (span / 4 + 1))); fi
  "$@" >/dev/null 2>&1 &
  local pid=$!
  sleep "$(printf '%d.%03d' $((wait_ms / 1000)) $((wait_ms % 1000)))"
  kill -9 "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

# The files decode, the level recovers, nothing was set aside, no temporary stays.
check_after_kill() {
  local data="$1" what="$2" needs_large="$3"
  if [ -e "$data/palewayfare.data" ]; then
    "$pwdata" decode "$data/palewayfare.data" >"$work/decoded.json" 2>/dev/null ||
      fail "$data" "$what: the user file does not decode"
    if [ "$needs_large" = 1 ] && [ "$(wc -c <"$work/decoded.json")" -lt 400000 ]; then
      fail "$data" "$what: the large user file lost its content"
    fi
  elif [ "$needs_large" = 1 ]; then
    fail "$data" "$what: the user file is gone"
  fi
  if [ -e "$data/1_7_1.sav" ]; then
    "$pwdata" decode "$data/1_7_1.sav" >/dev/null 2>&1 || fail "$data" "$what: the level save does not decode"
  fi
  local had_save=0
  [ -e "$data/1_7_1.sav" ] && had_save=1
  "$game" --headless --level 1_7_1 --recover --frames 30 --data-dir "$data" >"$work/recover.log" 2>&1 ||
    fail "$data" "$what: --recover does not start"
  if [ "$had_save" = 1 ] && grep -q "level save:" "$work/recover.log"; then
    fail "$data" "$what: --recover refused the level save: $(grep 'level save:' "$work/recover.log" | head -1)"
  fi
  if ls "$data" | grep -q 'unreadable-'; then fail "$data" "$what: a file was set aside as unreadable"; fi
  if ls "$data" | grep -q '\.tmp-'; then fail "$data" "$what: a temporary file was left after the next start"; fi
  "$pwdata" decode "$data/palewayfare.data" >/dev/null 2>&1 || fail "$data" "$what: the user file does not decode after recovery"
}

replay_run=("$game" --headless --replay "$work/replay.txt")
replay_span=$(elapsed_ms "${replay_run[@]}" --data-dir "$work/calibrate-replay")
large_span=$(cp "$work/large.data" "$work/calibrate-large.data" && mkdir -p "$work/calibrate-large" &&
  mv "$work/calibrate-large.data" "$work/calibrate-large/palewayfare.data" &&
  elapsed_ms "$game" --headless --frames 2 --data-dir "$work/calibrate-large")

for trial in $(seq "$trials"); do
  data="$work/replay-$trial"
  rm -rf "$data"
  # Every other trial starts with the files of a finished run, so that a kill
  # can also land while whole files are being replaced.
  if [ $((trial % 2)) -eq 1 ]; then "${replay_run[@]}" --data-dir "$data" >/dev/null 2>&1; fi
  kill_during "$replay_span" "$trial" "${replay_run[@]}" --data-dir "$data"
  check_after_kill "$data" "replay trial $trial" 0
  rm -rf "$data"

  data="$work/large-$trial"
  mkdir -p "$data"
  cp "$work/large.data" "$data/palewayfare.data"
  kill_during "$large_span" "$trial" "$game" --headless --frames 2 --data-dir "$data"
  check_after_kill "$data" "large user file trial $trial" 1
  rm -rf "$data"
done
echo "killtest: $trials kill(s) during a replay and $trials during a large save, nothing lost" \
     "(runs of ${replay_span} ms and ${large_span} ms, seed $seed)"
