#!/usr/bin/env bash
# The ledger benchmark, sourced by scripts/bench inside its Wine session: 40 simulated scales
# answering after 2 ms, 10 000 items; a full send, then 1 % of the items changed and a send of
# the changes, both through brontelix.exe and our wirox.dll; and the ledger's own cost (the items
# read and hashed, the ledger read and diffed, the run written) measured by ledger_bench_host.exe
# with the same code. Prints the figures beside their targets; returns 1 when one is missed.
ledger_bench() {
  local scales=${LEDGER_BENCH_SCALES:-40} items=${LEDGER_BENCH_ITEMS:-10000}
  local bin=$BRONTELIX_BUILD/win32/bin sim=$BRONTELIX_BUILD/native/bench/bench_scalesim
  local work=$BRONTELIX_BUILD/bench-ledger
  rm -rf "$work"
  mkdir -p "$work/send" "$work/cost-full"
  local args=() ini=$work/send/brontelixScales.ini
  printf '[config]\r\nscales=%d\r\nshowWindow=0\r\n' "$scales" > "$ini"
  for ((i = 1; i <= scales; i++)); do
    args+=(--scale "127.0.30.$i:3000:delay=2")
    printf '[scale%02d]\r\nIpAddress=127.0.30.%d\r\nRxPort=3000\r\nMasterAddress=%d\r\nGroup=0\r\n' \
      "$i" "$i" "$i" >> "$ini"
  done
  # Articles 10001.. (five digits: the AG layout's group stamp covers a sixth) with names and
  # dates; $1 adds a cent to every 100th price.
  write_items() {
    awk -v n="$items" -v bump="$1" 'BEGIN { for (i = 0; i < n; i++) {
      c = 100 + (i * 37) % 99900; if (bump && i % 100 == 7) c += 1;
      printf "%d,%d,%d.%02d,Article %d,0,%d,01/02/2025,0,0,0,x\r\n", 10001 + i, 1 + i % 9, c / 100, c % 100, i, i % 1000 } }' \
      > "$work/send/brontelixItems.txt"
  }
  write_items 0
  cp "$work/send/"* "$work/cost-full/"

  "$sim" "${args[@]}" > "$work/sim.out" 2>&1 &
  local sim_pid=$!
  for ((w = 0; w < 100; w++)); do grep -q ready "$work/sim.out" 2>/dev/null && break; sleep 0.1; done
  grep -q ready "$work/sim.out" || { echo "bench: the simulator did not start" >&2; kill "$sim_pid"; return 2; }

  local t0 t1 status=0
  timed() {  # timed FOLDER ARGS...: runs brontelix.exe in FOLDER, sets $seconds and $exit_code
    local folder=$1; shift
    t0=$(date +%s.%N)
    (cd "$folder" && wine "$bin/brontelix.exe" "$@" --quiet > "$work/out.txt" 2> "$work/err.txt")
    exit_code=$?
    t1=$(date +%s.%N)
    seconds=$(awk -v a="$t0" -v b="$t1" 'BEGIN { print b - a }')
  }
  local seconds exit_code
  echo "ledger bench: full send, $scales scales x $items items, answers after 2 ms" >&2
  timed "$work/send" send
  local full=$seconds full_exit=$exit_code
  echo "ledger bench: send --changes on a new ledger (sends everything, writes the ledger)" >&2
  timed "$work/send" send --changes
  local first=$seconds first_exit=$exit_code
  local db_size
  db_size=$(stat -c %s "$work/send/brontelixLedger.db" 2>/dev/null || echo 0)
  write_items 1
  mkdir -p "$work/cost-changes"
  cp "$work/send/"brontelix* "$work/cost-changes/"
  echo "ledger bench: 1 % of the items changed, send --changes" >&2
  timed "$work/send" send --changes
  local changes=$seconds changes_exit=$exit_code
  kill "$sim_pid" 2>/dev/null; wait "$sim_pid" 2>/dev/null

  local cost_full cost_changes
  cost_full=$(cd "$work/cost-full" && wine "$bin/ledger_bench_host.exe")
  cost_changes=$(cd "$work/cost-changes" && wine "$bin/ledger_bench_host.exe")
  for e in "$full_exit" "$first_exit" "$changes_exit"; do
    [ "$e" = 0 ] || { echo "bench: a send exited with $e: $(cat "$work/err.txt")" >&2; status=2; }
  done

  ms() { echo "$1" | awk '{ print $2 + $4 }'; }
  local ratio full_pct changes_pct
  div() { awk -v a="$1" -v b="$2" 'BEGIN { print a / b }'; }
  ratio=$(div "$changes" "$full")
  full_pct=$(div "$(ms "$cost_full")" "$(div "$full" 0.1)")
  changes_pct=$(div "$(ms "$cost_changes")" "$(div "$full" 0.1)")
  printf '\nLedger: %d scales x %d items over TCP, answers after 2 ms\n' "$scales" "$items"
  printf '  full send (no ledger)                       %8.2f s\n' "$full"
  printf '  send --changes, new ledger (sends all)      %8.2f s\n' "$first"
  printf '  send --changes, 1 %% changed                 %8.2f s\n' "$changes"
  printf '  ledger cost, full run:    %s\n' "$cost_full"
  printf '  ledger cost, changes run: %s\n' "$cost_changes"
  printf '  database: %d bytes, %.1f bytes per scale and article\n' "$db_size" \
    "$(div "$db_size" "$((scales * items))")"
  local verdict
  verdict() { awk -v v="$1" -v t="$2" 'BEGIN { print (v <= t) ? "met" : "MISSED" }'; }
  printf '  %-58s %7.4f  target <= 0.05  %s\n' "T(changes) / T(full)" "$ratio" "$(verdict "$ratio" 0.05)"
  printf '  %-58s %6.2f %%  target <= 5 %%  %s\n' "ledger's own cost in the changes run / T(full)" \
    "$changes_pct" "$(verdict "$changes_pct" 5)"
  printf '  %-58s %6.2f %%  target <= 5 %%  %s\n' "ledger's own cost in a full run (400 000 rows) / T(full)" \
    "$full_pct" "$(verdict "$full_pct" 5)"
  [ "$status" = 0 ] || return "$status"
  [ "$(verdict "$ratio" 0.05)" = met ] && [ "$(verdict "$changes_pct" 5)" = met ] &&
    [ "$(verdict "$full_pct" 5)" = met ] || return 1
}
