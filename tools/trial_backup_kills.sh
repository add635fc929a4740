#!/usr/bin/env bash
# Kill trials of backup and restore in the running back office, run by hand from the
# project's root after building. On a virtual screen (trygui) the program backs up or
# restores its demonstration account set, enlarged so each run lasts some seconds;
# the program or the database server is killed with SIGKILL at a random moment of
# the run, or right when the restore swaps the copy in (while another session holds
# the set). Then the program is started again on the same data folder and the trial
# counts: account set missing, leftover database copies, password files, .part files,
# backup files readable by others, and what the start told.
#   tools/trial_backup_kills.sh [ROUNDS]   (each round: the six kinds of kill once, or KINDS)
# Needs TRYGUI (default: trygui on the search path), TRYGUI_DIR, BUILD.
set -uo pipefail
ROUNDS=${1:-2}
export TRYGUI_DIR=${TRYGUI_DIR:-/tmp/trygui-trial} BUILD=${BUILD:-build}
T=${TRYGUI:-trygui}
EXE=$(realpath "$BUILD/bin/Korvex_CS")
OUT=$TRYGUI_DIR/trial; rm -rf "$OUT"; mkdir -p "$OUT"
say() { echo "$(date +%T) $*" | tee -a "$OUT/log"; }

$T start >/dev/null && $T login >/dev/null || { echo "no program"; exit 1; }
. "$TRYGUI_DIR/env"; export DISPLAY
PGDATA_DIR=$HOME_DIR/SQLData/pgdata
BIN=$(dirname "$(ls /usr/lib/postgresql/*/bin/pg_ctl | tail -1)")
OWNER=$(stat -c %U "$PGDATA_DIR")
as_owner() { if [ "$OWNER" = "$(id -un)" ]; then "$@"; else runuser -u "$OWNER" -- "$@"; fi; }
pidline() { sed -n "${1}p" "$PGDATA_DIR/postmaster.pid" 2>/dev/null; }
sql() { as_owner "$BIN/psql" -X -At -h "$(pidline 5)" -p "$(pidline 4)" -d "${2:-postgres}" -c "$1" 2>/dev/null; }
win() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1; }

# some seconds of work for each run: a padding table of the account set
sql "create table trial_pad as select g, md5(g::text) as h, repeat('x', 200) as t from generate_series(1, 600000) g; alter table trial_pad owner to sa" KvCS >/dev/null
# another workstation on the set: a login the programs' role may end, as it ends its own
sql "create role trial_holder login password 'trial'; grant trial_holder to sa" >/dev/null
printf '127.0.0.1:*:*:trial_holder:trial\n' > "$OUT/pgpass"; chmod 600 "$OUT/pgpass"
BK=$OUT/backups; mkdir -p "$BK"; chmod 700 "$BK"
FILE=$OUT/base.Dat
as_owner "$BIN/pg_dump" -Fc -h "$(pidline 5)" -p "$(pidline 4)" -d KvCS > "$FILE" 2>/dev/null

start_program() {
  KORVEX_HOME=$HOME_DIR "$EXE" >>"$TRYGUI_DIR/program.log" 2>&1 &
  APID=$!; sed -i "s/^APID=.*/APID=$APID/" "$TRYGUI_DIR/env"
  # a message at start (an interrupted restore), then the login
  for _ in $(seq 300); do
    m=$(win '系统信息'); [ -n "$m" ] && { sleep 0.5; $T shot "trial-told-$1" >/dev/null; cp "$TRYGUI_DIR/trial-told-$1.png" "$OUT/" 2>/dev/null
      echo told >> "$OUT/told"; xdotool windowactivate --sync "$m" key Return 2>/dev/null; }
    [ -n "$(win '用户登录')" ] && break; sleep 0.2; done
  $T login >/dev/null
}
open_menu_item() { # item number under 其它操作: 1 backup, 2 restore
  xdotool mousemove 536 33 click 1; sleep 0.5
  for _ in $(seq "$1"); do xdotool key Down; done; xdotool key Return; sleep 1
}
run_restore() { open_menu_item 2; xdotool type --delay 20 -- "$FILE"; xdotool key Tab Tab space; }
run_backup() { open_menu_item 1; xdotool type --delay 20 -- "$BK"; xdotool key Tab Tab space; }
wait_swap() { # until the restored copy is marked, i.e. the swap is next (one session polls; "seen" ends it)
  ! sql "do \$\$ begin for i in 1..60000 loop
         if exists (select 1 from pg_database where shobj_description(oid, 'pg_database') like 'korvex-restore:restored:%')
         then raise exception 'seen'; end if;
         perform pg_sleep(0.001); end loop; end \$\$" >/dev/null; }

declare -A N MISSING COPIES PASS PART OPEN
kinds=${KINDS:-restore-program restore-server swap-program swap-server backup-program backup-server}
for k in $kinds; do N[$k]=0; MISSING[$k]=0; COPIES[$k]=0; PASS[$k]=0; PART[$k]=0; OPEN[$k]=0; done
trial=0
for round in $(seq "$ROUNDS"); do
  for k in $kinds; do
    trial=$((trial + 1))
    holder=""
    oid=$(sql "select oid from pg_database where datname = 'KvCS'")
    case $k in
      restore-*) run_restore; sleep "0.$((RANDOM % 9 + 1))$((RANDOM % 10))"; sleep $((RANDOM % 4)) ;;
      swap-*) PGPASSFILE=$OUT/pgpass "$BIN/psql" -X -q -h 127.0.0.1 -p "$(pidline 4)" -U trial_holder -d KvCS -c "select pg_sleep(600)" >/dev/null 2>&1 & holder=$!
              run_restore; wait_swap || say "trial $trial: no swap seen"; sleep "0.0$((RANDOM % 10))" ;;
      backup-*) run_backup; sleep "0.$((RANDOM % 9 + 1))"; sleep $((RANDOM % 3)) ;;
    esac
    case $k in
      *-program) kill -9 "$APID" ;;
      *-server) kill -9 "$(pidline 1)"; sleep 3; kill -9 "$APID" ;;
    esac
    [ -n "$holder" ] && kill "$holder" 2>/dev/null
    sleep 1
    start_program "$trial"
    N[$k]=$((N[$k] + 1))
    [ "$(sql "select count(*) from pg_database where datname = 'KvCS'")" = 1 ] || MISSING[$k]=$((MISSING[$k] + 1))
    c=$(sql "select count(*) from pg_database where datname like 'bk\_%' or datname ~ '_(restore|old)_[0-9]{13}$'")
    COPIES[$k]=$((COPIES[$k] + ${c:-0}))
    p=$(ls "$HOME_DIR/private" 2>/dev/null | grep -c '^pgpass-' || true)
    PASS[$k]=$((PASS[$k] + p))
    PART[$k]=$((PART[$k] + $(ls "$BK" | grep -c '\.part$' || true)))
    OPEN[$k]=$((OPEN[$k] + $(find "$BK" -name '*.Dat' -perm /077 | wc -l)))
    now=$(sql "select oid from pg_database where datname = 'KvCS'")
    [ -n "$now" ] && [ "$now" != "$oid" ] && echo "$k" >> "$OUT/swapped"
    say "trial $trial $k: $( [ -n "$now" ] && [ "$now" != "$oid" ] && echo "restored data" || echo "former data"), set $( [ "$(sql "select count(*) from pg_database where datname = 'KvCS'")" = 1 ] && echo there || echo MISSING ), copies ${c:-?}, pass files $p, part files $(ls "$BK" | grep -c '\.part$'), rows $(sql "select count(*) from trial_pad" KvCS)"
    [ -n "${TRIAL_DEBUG:-}" ] && say "  private: $(ls "$HOME_DIR/private" | tr "\n" " ") backups: $(ls "$BK" | tr "\n" " ")"
    [ "${c:-0}" != 0 ] && say "  left: $(sql "select string_agg(datname || ' (' || coalesce(shobj_description(oid, 'pg_database'), '') || ', sessions ' || (select count(*) from pg_stat_activity a where a.datname = d.datname) || ')', '; ') from pg_database d where datname like 'bk\_%'")"
  done
done
told=$( [ -f "$OUT/told" ] && wc -l < "$OUT/told" || echo 0)
{
  echo
  printf '%-16s %6s %8s %16s %14s %11s %18s\n' kind trials missing "copies after start" "password files" "part files" "backups open to others"
  for k in $kinds; do printf '%-16s %6s %8s %16s %14s %11s %18s\n' "$k" "${N[$k]}" "${MISSING[$k]}" "${COPIES[$k]}" "${PASS[$k]}" "${PART[$k]}" "${OPEN[$k]}"; done
  echo "starts that told of an interrupted restore: $told"
  for k in $kinds; do echo "$k: restored data kept in $(cat "$OUT/swapped" 2>/dev/null | grep -cx "$k") of ${N[$k]}"; done
} | tee -a "$OUT/log"
$T stop >/dev/null
