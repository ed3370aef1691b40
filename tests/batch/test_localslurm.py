"""The private single-node Slurm cluster that batch tests start on this machine: it starts,
runs job arrays, reports each task's outcome, and stops leaving no process behind, also when
started twice, after a crash, or beside another such cluster."""

import os
import re
import shutil
import signal
import subprocess
import tempfile
import time
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "localslurm.sh")
COMMAND_TIMEOUT = 120


def localslurm(action, directory, **environment):
    return subprocess.run([SCRIPT, action, directory], capture_output=True, text=True,
                          timeout=COMMAND_TIMEOUT, env={**os.environ, **environment})


def processes_of(directory):
    """Every process whose command line or environment names the folder: the daemons, their
    step daemons and the jobs (a job inherits SLURM_CONF from its submitter)."""
    needle = directory.encode()
    found = []
    for name in os.listdir("/proc"):
        if not name.isdigit() or int(name) == os.getpid():
            continue
        try:
            with open(f"/proc/{name}/cmdline", "rb") as f:
                cmdline = f.read()
            with open(f"/proc/{name}/environ", "rb") as f:
                environ = f.read()
        except OSError:
            continue
        if (needle in cmdline or needle in environ) and running(name):
            found.append((int(name), cmdline.replace(b"\0", b" ").decode(errors="replace")))
    return found


def running(pid):
    """Whether the process exists and has not ended (an orphan zombie waits for init)."""
    try:
        with open(f"/proc/{pid}/stat", "rb") as f:
            return f.read().rsplit(b")", 1)[1].split()[0] != b"Z"
    except OSError:
        return False


def wait_until(condition, what, seconds=60.0):
    deadline = time.monotonic() + seconds
    while not condition():
        if time.monotonic() > deadline:
            raise AssertionError(f"gave up after {seconds:.0f} s waiting for {what}")
        time.sleep(0.1)


class Cluster:
    """A started cluster in its own temporary folder, with a client environment."""

    def __init__(self, case, **environment):
        self.case = case
        self.directory = tempfile.mkdtemp(prefix="localslurm-")
        case.addCleanup(shutil.rmtree, self.directory, ignore_errors=True)
        # Cleanups run last in, first out: the folder goes only after the cluster has stopped.
        case.addCleanup(self.stop_quietly)
        self.start(**environment)

    def start(self, **environment):
        started = localslurm("start", self.directory, **environment)
        self.case.assertEqual(started.returncode, 0, started.stderr)
        self.output = started.stdout
        self.env = {**os.environ, "SLURM_CONF": os.path.join(self.directory, "slurm.conf")}

    def stop(self):
        stopped = localslurm("stop", self.directory)
        self.case.assertEqual(stopped.returncode, 0, stopped.stderr)
        self.case.assertEqual(processes_of(self.directory), [])

    def stop_quietly(self):
        localslurm("stop", self.directory)

    def run(self, *command, check=True):
        done = subprocess.run(command, capture_output=True, text=True, env=self.env,
                              cwd=self.directory, timeout=COMMAND_TIMEOUT)
        if check:
            self.case.assertEqual(done.returncode, 0, f"{command}: {done.stderr}")
        return done

    def path(self, *parts):
        return os.path.join(self.directory, *parts)

    def submit(self, *options, script):
        """Submits a batch job and returns the id that sbatch --parsable prints."""
        out = self.run("sbatch", "--parsable", "-o", "/dev/null", *options, "--wrap", script).stdout
        self.case.assertRegex(out, r"^\d+\n$")
        return out.strip()

    def queue(self, job):
        """Array tasks still in the queue, one line each: ('12_3', 'PD')."""
        out = self.run("squeue", "-h", "-r", "-j", job, "-o", "%i %t").stdout
        return [tuple(line.split()) for line in out.splitlines()]

    def tasks(self, job):
        """What the controller knows of each finished task: {task id: (state, exit code)}."""
        out = self.run("scontrol", "-o", "show", "job", job).stdout
        found = {}
        for line in out.splitlines():
            fields = dict(re.findall(r"(\w+)=(\S*)", line))
            found[int(fields["ArrayTaskId"])] = (fields["JobState"], fields["ExitCode"])
        return found


class RunningCluster(unittest.TestCase):
    def test_start_prints_the_client_environment_of_an_idle_node(self):
        cluster = Cluster(self)
        self.assertEqual(cluster.output, f"SLURM_CONF={cluster.path('slurm.conf')}\n")
        nodes = cluster.run("sinfo", "-h", "-N", "-o", "%N %t %c").stdout.split()
        self.assertEqual(nodes, ["localhost", "idle", str(len(os.sched_getaffinity(0)))])

    def test_array_task_writes_its_file_into_the_shared_folder(self):
        cluster = Cluster(self)
        cluster.run("sbatch", "--array=0-5", "--wait", "-o", cluster.path("task-%a.log"),
                    "--wrap", 'echo "$SLURM_ARRAY_TASK_ID" > "task-$SLURM_ARRAY_TASK_ID.txt"')
        for task in range(6):
            with open(cluster.path(f"task-{task}.txt")) as f:
                self.assertEqual(f.read(), f"{task}\n")

    def test_queue_lists_waiting_and_running_tasks_until_they_end(self):
        cluster = Cluster(self, LOCALSLURM_CPUS="2")
        # The tasks wait for a gate file, so the queue can be seen while they are held.
        job = cluster.submit("--array=0-3", script='while [ ! -e gate ]; do sleep 0.1; done; '
                             'touch "done-$SLURM_ARRAY_TASK_ID"')
        wait_until(lambda: sorted(s for _, s in cluster.queue(job)) == ["PD", "PD", "R", "R"],
                   "two running and two pending tasks")
        self.assertEqual(sorted(t for t, _ in cluster.queue(job)),
                         [f"{job}_{task}" for task in range(4)])
        open(cluster.path("gate"), "w").close()
        wait_until(lambda: cluster.queue(job) == [], "the queue to empty")
        for task in range(4):
            self.assertTrue(os.path.exists(cluster.path(f"done-{task}")), task)

    def test_each_task_outcome_is_known_without_accounting(self):
        cases = [  # task id, what the task does, state, exit code as Slurm shows it
            (0, "exit 0", "COMPLETED", "0:0"),
            (1, "exit 3", "FAILED", "3:0"),
            (2, "kill -KILL $$", "FAILED", "0:9"),
        ]
        cluster = Cluster(self)
        script = "case $SLURM_ARRAY_TASK_ID in " + " ".join(
            f"{task}) {action};;" for task, action, _, _ in cases) + " esac"
        job = cluster.submit("--array=0-2", script=script)
        wait_until(lambda: cluster.queue(job) == [], "the tasks to end")
        known = cluster.tasks(job)
        with open(cluster.path("log", "jobcomp.txt")) as f:
            completions = {int(fields["ArrayTaskId"]): (fields["JobState"], fields["ExitCode"])
                           for fields in (dict(re.findall(r"(\w+)=(\S*)", line)) for line in f)
                           if fields.get("ArrayJobId") == job}
        for task, action, state, code in cases:
            with self.subTest(action):
                self.assertEqual(known[task], (state, code))
                self.assertEqual(completions[task], (state, code))
        # Without a slurmdbd, sacct says so instead of listing the tasks.
        sacct = cluster.run("sacct", "-n", "-j", job, check=False)
        self.assertNotEqual(sacct.returncode, 0)
        self.assertIn("accounting storage is disabled", sacct.stderr)


class ClusterLifecycle(unittest.TestCase):
    def running_job_pid(self, cluster):
        """Submits a job that sleeps and returns the pid of its sleep."""
        cluster.submit(script="sleep 600 & echo $! > sleeper.pid; wait")
        pid_file = cluster.path("sleeper.pid")
        wait_until(lambda: os.path.exists(pid_file) and os.path.getsize(pid_file) > 0,
                   "the job to start")
        with open(pid_file) as f:
            return int(f.read())

    def test_stop_ends_the_jobs_and_leaves_no_process(self):
        cluster = Cluster(self)
        sleeper = self.running_job_pid(cluster)
        cluster.stop()
        self.assertFalse(running(sleeper))
        cluster.stop()  # a second stop finds nothing to do

    def test_start_again_replaces_what_an_earlier_start_left(self):
        def kill_daemons(cluster):
            for daemon in ("slurmd", "slurmctld", "munged"):
                with open(cluster.path("run", f"{daemon}.pid")) as f:
                    os.kill(int(f.read()), signal.SIGKILL)

        cases = [
            ("cluster still running", lambda cluster: None),
            ("daemons killed, their files left", kill_daemons),
        ]
        for label, mishap in cases:
            with self.subTest(label):
                cluster = Cluster(self)
                sleeper = self.running_job_pid(cluster)
                mishap(cluster)
                cluster.start()
                self.assertFalse(running(sleeper))
                self.assertEqual(cluster.run("squeue", "-h").stdout, "")
                cluster.submit(script="touch after-restart")
                wait_until(lambda: os.path.exists(cluster.path("after-restart")),
                           "a job on the new cluster")
                cluster.stop()

    def test_two_clusters_run_side_by_side(self):
        first, second = Cluster(self), Cluster(self)
        sleeper = self.running_job_pid(second)
        first.submit(script="touch first-ran")
        wait_until(lambda: os.path.exists(first.path("first-ran")), "the first cluster's job")
        first.stop()
        self.assertTrue(running(sleeper), "the other cluster's job goes on")
        self.assertNotEqual(processes_of(second.directory), [])
        second.stop()

    def test_refused_starts_say_why_and_leave_nothing_running(self):
        insecure = tempfile.mkdtemp(prefix="localslurm-open-")
        self.addCleanup(shutil.rmtree, insecure, ignore_errors=True)
        os.chmod(insecure, 0o777)
        cases = [  # folder, environment, exit code, words of the error
            (os.path.join(insecure, "cluster"), {}, 1,
             ["did not start", "munged", "world-writable"]),
            (os.path.join(insecure, "with space"), {}, 1, ["white space"]),
            (os.path.join(insecure, "cpus"), {"LOCALSLURM_CPUS": "two"}, 1,
             ["LOCALSLURM_CPUS", "'two'"]),
            (os.path.join(insecure, "timeout"), {"LOCALSLURM_TIMEOUT": "0"}, 1,
             ["LOCALSLURM_TIMEOUT"]),
        ]
        for directory, environment, code, words in cases:
            with self.subTest(directory=directory, environment=environment):
                self.addCleanup(localslurm, "stop", directory)
                refused = localslurm("start", directory, **environment)
                self.assertEqual(refused.returncode, code, refused.stderr)
                self.assertEqual(refused.stdout, "")
                for word in words:
                    self.assertIn(word, refused.stderr)
                self.assertEqual(processes_of(directory), [])


if __name__ == "__main__":
    unittest.main()
