#!/usr/bin/env bash
# play_test.sh LOCALSERVER: games side by side. A game of another writable folder gets a local server of its own, on
# free ports; one of the same folder joins the first one's server, which lasts until both have closed.
set -euo pipefail
localserver=$1
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'touch "$work"/{a,b,c,d}.close; wait; rm -rf "$work"' EXIT

mkdir "$work/programs"
ln -s "$localserver" "$work/programs/localserver"
# Stands in for the client: notes its arguments and whether the account server answers, and stays until told.
cat >"$work/programs/morvex" <<'CLIENT'
#!/usr/bin/env bash
printf '%s\n' "$@" >"$WORK/$GAME.args"
host=$(grep -A1 -x -- --account-host "$WORK/$GAME.args" | tail -1)
if exec 6<>"/dev/tcp/$host/8991"; then echo "$host" >"$WORK/$GAME.up"; else echo down >"$WORK/$GAME.up"; fi
exec 6>&-
while [[ ! -e $WORK/$GAME.close ]]; do sleep 0.1; done
CLIENT
chmod +x "$work/programs/morvex"

fail() {
    echo "FAILED: $*" >&2
    cat "$work"/*.out >&2 || true
    exit 1
}
waitFor() {
    for _ in $(seq 1 600); do
        [[ -e $1 ]] && return
        sleep 0.1
    done
    fail "no $1"
}
# GAME FOLDER [FLAG...]
game() {
    local name=$1 folder=$2
    shift 2
    WORK=$work GAME=$name "$root/scripts/serve_and_play" "$work/programs" --data-dir "$work/$folder" "$@" \
        >"$work/$name.out" 2>&1 &
    eval "${name}_pid=$!"
}
answers() { (exec 6<>"/dev/tcp/$1/8991") 2>/dev/null; }

game a first
waitFor "$work/a.up"
game b second --developer
waitFor "$work/b.up"
game c first
waitFor "$work/c.up"
host_a=$(cat "$work/a.up") host_b=$(cat "$work/b.up") host_c=$(cat "$work/c.up")
[[ $host_a == 127.0.0.* && $host_b == 127.0.0.* ]] || fail "hosts $host_a and $host_b"
[[ $host_a != "$host_b" ]] || fail "two folders share $host_a"
[[ $host_c == "$host_a" ]] || fail "the second game of a folder went to $host_c, not $host_a"
grep -q "listens on $host_a" "$work/a.out" || fail "the first game does not say where its server listens"
grep -q "joins it" "$work/c.out" || fail "the joining game does not say so"
grep -qx -- --developer "$work/b.args" || fail "the client lost --developer"
server_b=
for child in $(cat "/proc/$b_pid/task/$b_pid/children"); do
    arguments=$(tr '\0' ' ' <"/proc/$child/cmdline")
    [[ $arguments == *localserver* ]] && server_b=$arguments
done
[[ $server_b == *--developer* ]] || fail "the server of a developer's game: '$server_b'"

touch "$work/a.close"
sleep 1
kill -0 "$a_pid" 2>/dev/null || fail "the first game ended its server under the one that joined it"
answers "$host_a" || fail "the server of the first folder went with its first game"
touch "$work/c.close"
wait "$a_pid" "$c_pid" || fail "a game of the first folder failed"
! answers "$host_a" || fail "the server outlived every game of its folder"

touch "$work/b.close"
wait "$b_pid" || fail "the second folder's game failed"
! answers "$host_b" || fail "the second folder's server outlived its game"
echo "passed"
