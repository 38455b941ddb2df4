#!/bin/bash
# A study spread by GNU parallel over ssh, as over a set of machines, here one machine reached
# as 127.0.0.1 through an sshd of the test's own (a throwaway key, a port of its own, listening
# on 127.0.0.1 only): the shards' merged report equals the study played in one process.
# Usage: parallel_shards_test.sh SHAPEGATE_SIM
set -euo pipefail
sim=$(realpath "$1")
for tool in parallel ssh ssh-keygen /usr/sbin/sshd; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
work=$(mktemp -d)
sshd_pid=
cleanup() {
  [ -n "$sshd_pid" ] && kill "$sshd_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# sshd insists on its privilege-separation folder, which the system's own service start makes.
if [ ! -d /run/sshd ]; then
  if [ "$(id -u)" = 0 ]; then mkdir -p -m 0755 /run/sshd; else echo "skipped: /run/sshd is missing"; exit 77; fi
fi
ssh-keygen -q -t ed25519 -N '' -f "$work/host_key"
ssh-keygen -q -t ed25519 -N '' -f "$work/client_key"
cp "$work/client_key.pub" "$work/authorized_keys"
chmod 600 "$work/authorized_keys"
port=$((20000 + RANDOM % 20000))
/usr/sbin/sshd -D -e -f /dev/null -p "$port" -h "$work/host_key" -o ListenAddress=127.0.0.1 \
  -o AuthorizedKeysFile="$work/authorized_keys" -o StrictModes=no -o UsePAM=no -o PermitRootLogin=prohibit-password \
  -o PidFile=none 2>"$work/sshd.log" &
sshd_pid=$!
ssh_cmd="ssh -p $port -i $work/client_key -o BatchMode=yes -o StrictHostKeyChecking=no -o UserKnownHostsFile=/dev/null -o LogLevel=ERROR"
for _ in $(seq 50); do
  $ssh_cmd 127.0.0.1 true 2>/dev/null && break
  sleep 0.1
done
$ssh_cmd 127.0.0.1 true || { echo "sshd did not come up:"; cat "$work/sshd.log"; exit 1; }

study=(--seed 900 --autoplay --runs 12 --miss-rate 0.08 --offline)
# Four shards on "two machines" of two job slots each (both 127.0.0.1 here).
parallel --will-cite --ssh "$ssh_cmd" -S 2/127.0.0.1,2/127.0.0.1 --halt now,fail=1 \
  "$sim" "${study[@]}" --shard {}/4 --report-json "$work/shard-{}.json" ::: 1 2 3 4
"$sim" merge "$work"/shard-*.json --report-json "$work/merged.json"
"$sim" "${study[@]}" --report-json "$work/whole.json"
cmp "$work/merged.json" "$work/whole.json"
runs=$(grep -c '"seed"' "$work/merged.json")
[ "$runs" = 12 ] || { echo "expected 12 runs, got $runs"; exit 1; }
echo "4 shards over ssh to 127.0.0.1 merged to the whole study"
