#!/usr/bin/env bash
# Starts and stops a private single-node Slurm cluster on this machine, for tests.
#
#   localslurm.sh start DIR   write a localhost configuration under DIR, start munged,
#                             slurmctld and slurmd, wait until the node is idle, then print
#                             the environment a client needs (KEY=VALUE lines on stdout)
#   localslurm.sh stop DIR    cancel the cluster's jobs, stop its daemons and every process
#                             they started; leaves the logs under DIR/log
#
# Nothing outside DIR is written: munged gets its own key and socket, the daemons their own
# ports, so several clusters (and a system one) can run side by side. Needs root and Debian's
# slurm-wlm and munge packages. Starting again on the same DIR first stops what is left of an
# earlier start there. LOCALSLURM_TIMEOUT (seconds, default 60) bounds the wait for the node;
# LOCALSLURM_CPUS (default: the machine's) sets how many array tasks run at once.
set -euo pipefail

# Daemons are in /usr/sbin, which is not on every PATH.
PATH=$PATH:/usr/sbin:/sbin

die() {
    echo "localslurm: $*" >&2
    exit 1
}

usage() {
    echo "usage: localslurm.sh start|stop DIR" >&2
    exit 2
}

# Every process that belongs to the cluster in $dir: the daemons carry LOCALSLURM_DIR in their
# environment (slurmstepd inherits it from slurmd); the jobs' processes are their descendants.
cluster_pids() {
    LOCALSLURM_MARKER="LOCALSLURM_DIR=$dir" /usr/bin/python3 - "$$" <<'EOF'
import os, sys
marker = os.environ["LOCALSLURM_MARKER"].encode()
caller = int(sys.argv[1])
children, roots = {}, []
for name in os.listdir("/proc"):
    if not name.isdigit() or int(name) in (caller, os.getpid()):
        continue
    try:
        with open(f"/proc/{name}/stat", "rb") as f:
            # The command name in parentheses may hold spaces: the parent follows the last ')'.
            ppid = int(f.read().rsplit(b")", 1)[1].split()[1])
        with open(f"/proc/{name}/environ", "rb") as f:
            environ = f.read().split(b"\0")
    except (OSError, IndexError, ValueError):
        continue
    children.setdefault(ppid, []).append(int(name))
    if marker in environ:
        roots.append(int(name))
seen, queue = set(), roots
while queue:
    pid = queue.pop()
    if pid not in seen:
        seen.add(pid)
        queue.extend(children.get(pid, []))
for pid in sorted(seen):
    print(pid)
EOF
}

alive() {
    local pid
    for pid in "$@"; do
        [ -e "/proc/$pid" ] && ! grep -q '^State:.*Z' "/proc/$pid/status" 2>/dev/null && echo "$pid"
    done
    return 0
}

# Waits up to $1 tenths of a second for the given processes to end; prints the survivors.
wait_gone() {
    local tenths=$1 left
    shift
    while :; do
        left=$(alive "$@")
        if [ -z "$left" ] || [ "$tenths" -le 0 ]; then
            echo "$left"
            return 0
        fi
        sleep 0.1
        tenths=$((tenths - 1))
    done
}

# The pid a daemon of this cluster wrote, if that process still runs.
daemon_pid() {
    local pid
    pid=$(cat "$dir/run/$1.pid" 2>/dev/null) || return 0
    [[ $pid =~ ^[0-9]+$ ]] && grep -qzxF -- "LOCALSLURM_DIR=$dir" "/proc/$pid/environ" 2>/dev/null &&
        alive "$pid"
    return 0
}

stop_cluster() {
    local daemons pids left=
    # Cancelling first lets the jobs end through Slurm while the controller is there.
    if [ -n "$(daemon_pid slurmctld)" ]; then
        local jobs tenths=50
        jobs=$(SLURM_CONF=$dir/slurm.conf timeout 5 squeue -h -o %A 2>/dev/null | sort -u) || jobs=
        if [ -n "$jobs" ]; then
            # shellcheck disable=SC2086
            SLURM_CONF=$dir/slurm.conf timeout 5 scancel $jobs 2>/dev/null || true
            while [ $tenths -gt 0 ] &&
                [ -n "$(SLURM_CONF=$dir/slurm.conf timeout 5 squeue -h 2>/dev/null)" ]; do
                sleep 0.1
                tenths=$((tenths - 1))
            done
        fi
    fi
    # The daemons save their state and leave on SIGTERM; whatever remains after them (step
    # daemons and jobs that lost their slurmd) is killed outright.
    daemons=$(for d in slurmd slurmctld munged; do daemon_pid "$d"; done)
    if [ -n "$daemons" ]; then
        # shellcheck disable=SC2086
        kill -TERM $daemons 2>/dev/null || true
        # shellcheck disable=SC2086
        wait_gone 100 $daemons >/dev/null
    fi
    # Twice: a job process may fork while the others are being killed.
    for _ in 1 2; do
        left=
        mapfile -t pids < <(cluster_pids)
        [ ${#pids[@]} -eq 0 ] && break
        kill -KILL "${pids[@]}" 2>/dev/null || true
        left=$(wait_gone 50 "${pids[@]}")
    done
    if [ -n "$left" ]; then
        echo "localslurm: these processes of the cluster in $dir would not end:" >&2
        # shellcheck disable=SC2086
        ps -o pid,stat,args -p $left >&2 || true
        return 1
    fi
    rm -f "$dir"/run/*
}

show_logs() {
    local log
    for log in "$dir/munge/munged.log" "$dir/log/slurmctld.log" "$dir/log/slurmd.log"; do
        [ -f "$log" ] || continue
        echo "----- $log (last 40 lines)" >&2
        tail -n 40 "$log" >&2
    done
}

# Gives up on a start: says why, shows the daemons' logs and leaves nothing running.
fail_start() {
    echo "localslurm: the local Slurm cluster in $dir did not start: $*" >&2
    show_logs
    stop_cluster || true
    exit 1
}

# Two free TCP ports below the kernel's ephemeral range, so that no outgoing connection
# takes one between this choice and the daemons binding it.
free_ports() {
    /usr/bin/python3 - <<'EOF'
import random, socket
found = []
while len(found) < 2:
    port = random.randrange(20000, 32000)
    with socket.socket() as s:
        try:
            s.bind(("127.0.0.1", port))
        except OSError:
            continue
    if port not in found:
        found.append(port)
print(*found)
EOF
}

write_config() {
    local cpus=$1 memory=$2 ctld_port=$3 slurmd_port=$4
    cat > "$dir/slurm.conf" <<EOF
# Single-node cluster on localhost, written by localslurm.sh; every path is under this folder.
ClusterName=localslurm
SlurmctldHost=localhost
SlurmctldPort=$ctld_port
SlurmdPort=$slurmd_port
SlurmUser=root
SlurmdUser=root
AuthType=auth/munge
CredType=cred/munge
AuthInfo=socket=$dir/run/munge.socket
StateSaveLocation=$dir/state
SlurmdSpoolDir=$dir/spool
SlurmctldPidFile=$dir/run/slurmctld.pid
SlurmdPidFile=$dir/run/slurmd.pid
SlurmctldLogFile=$dir/log/slurmctld.log
SlurmdLogFile=$dir/log/slurmd.log
PlugStackConfig=$dir/plugstack.conf
MailProg=/bin/true
# No cgroups and no systemd here: track processes through /proc and bind nothing.
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
MpiDefault=none
# No slurmdbd: sacct has nothing to read. Finished jobs stay in scontrol for MinJobAge
# seconds, and the completion log keeps one line per job, with its exit code.
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
JobCompType=jobcomp/filetxt
JobCompLoc=$dir/log/jobcomp.txt
MinJobAge=600
# One CPU per array task; schedule as soon as a task ends instead of batching every 3 s.
SelectType=select/cons_tres
SelectTypeParameters=CR_CPU
SchedulerParameters=batch_sched_delay=0
ReturnToService=2
# The node declares LOCALSLURM_CPUS even when the machine has fewer.
SlurmdParameters=config_overrides
NodeName=localhost NodeAddr=127.0.0.1 CPUs=$cpus RealMemory=$memory State=UNKNOWN
PartitionName=debug Nodes=localhost Default=YES MaxTime=INFINITE State=UP
EOF
    : > "$dir/plugstack.conf"
}

wait_idle() {
    local deadline=$((SECONDS + timeout)) state reason
    while :; do
        state=$(SLURM_CONF=$dir/slurm.conf timeout 5 sinfo -h -n localhost -o %t 2>/dev/null) || state=
        case $state in
            idle) return 0 ;;
            drain* | drng* | inval* | fail*)
                reason=$(SLURM_CONF=$dir/slurm.conf timeout 5 sinfo -h -n localhost -o %E 2>/dev/null) || true
                fail_start "the node is '$state' (${reason:-no reason given})" ;;
        esac
        [ -n "$(alive "$(cat "$dir/run/slurmctld.pid" 2>/dev/null || echo 0)")" ] ||
            fail_start "slurmctld has stopped"
        [ "$SECONDS" -lt "$deadline" ] ||
            fail_start "the node was not idle after ${timeout} s (last state: '${state:-no answer}')"
        sleep 0.1
    done
}

start_cluster() {
    local tool
    for tool in munged mungekey slurmctld slurmd sinfo squeue scancel; do
        command -v "$tool" >/dev/null ||
            die "$tool is missing: install Debian's slurm-wlm and munge packages"
    done
    [ "$(id -u)" -eq 0 ] || die "the local Slurm cluster must be started as root"
    local cpus=${LOCALSLURM_CPUS:-$(nproc)}
    [[ $cpus =~ ^[1-9][0-9]*$ ]] || die "LOCALSLURM_CPUS must be a positive whole number, not '$cpus'"

    mkdir -p "$dir" 2>/dev/null || die "cannot create the folder $dir"
    stop_cluster || die "could not clear what an earlier start left in $dir"
    rm -rf "$dir/munge" "$dir/run" "$dir/state" "$dir/spool" "$dir/log"
    # munged refuses a key others can read and a socket that others cannot reach.
    mkdir -p "$dir/munge" "$dir/run" "$dir/state" "$dir/spool" "$dir/log"
    chmod 700 "$dir/munge"
    chmod 755 "$dir" "$dir/run"

    mungekey --create --keyfile="$dir/munge/munge.key" >/dev/null 2>&1 ||
        fail_start "mungekey could not create $dir/munge/munge.key"
    LOCALSLURM_DIR=$dir munged --socket="$dir/run/munge.socket" \
        --key-file="$dir/munge/munge.key" --pid-file="$dir/run/munged.pid" \
        --log-file="$dir/munge/munged.log" --seed-file="$dir/munge/munged.seed" \
        </dev/null >/dev/null 2>>"$dir/munge/munged.log" || fail_start "munged did not start"

    local memory ports
    # The node's declared memory must not exceed what slurmd finds, or the node is drained.
    memory=$(awk '/^MemTotal:/ { print int($2 / 1024 * 0.9) }' /proc/meminfo)
    ports=$(free_ports) || fail_start "no free TCP port for the daemons"
    # shellcheck disable=SC2086
    write_config "$cpus" "$memory" $ports

    # The daemons fork into the background; their output goes to their logs, never to a
    # caller's pipe that would then stay open.
    LOCALSLURM_DIR=$dir SLURM_CONF=$dir/slurm.conf slurmctld -f "$dir/slurm.conf" \
        </dev/null >>"$dir/log/slurmctld.log" 2>&1 || fail_start "slurmctld did not start"
    LOCALSLURM_DIR=$dir SLURM_CONF=$dir/slurm.conf slurmd -f "$dir/slurm.conf" -N localhost \
        </dev/null >>"$dir/log/slurmd.log" 2>&1 || fail_start "slurmd did not start"
    wait_idle
    echo "SLURM_CONF=$dir/slurm.conf"
}

[ $# -eq 2 ] || usage
command=$1
[ -n "$2" ] || usage
case $2 in
    *[[:space:]]*) die "the cluster's folder may not contain white space: '$2'" ;;
esac
dir=$(realpath -m -- "$2")
timeout=${LOCALSLURM_TIMEOUT:-60}
[[ $timeout =~ ^[1-9][0-9]*$ ]] || die "LOCALSLURM_TIMEOUT must be a positive whole number of seconds, not '$timeout'"

case $command in
    start) start_cluster ;;
    stop) stop_cluster ;;
    *) usage ;;
esac
