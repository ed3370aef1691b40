"""Master and workers that chart their progress: one graph, "Task progress", with the time at
which a worker started each task and the time at which its result came back to the master.

Deployment: master_worker_deployment.xml (same actors and arguments as master_worker.py).
"""

import gridsim
from sg_script_api import SimgridSimulationInterface
from simgrid import Comm, Engine, Mailbox, this_actor


def master(task_count, flops, size, *workers):
    task_count, flops, size = int(task_count), float(flops), int(size)
    graph = SimgridSimulationInterface.instance().createGraphic()
    graph.setTitle("Task progress")
    graph.setXText("task")
    graph.setYText("simulated time (s)")
    graph.setMinX(0)
    graph.setMinY(0)
    started = graph.createCurve()
    started.setText("started")
    started.setColor(0, 0, 255)
    finished = graph.createCurve()
    finished.setText("result back")
    finished.setColor(200, 0, 0)
    finished.setStyle(2)  # dashed
    finished.setWidth(2)

    results = Mailbox.by_name("results")
    sends = []
    for number in range(task_count):
        host = workers[number % len(workers)]
        sends.append(Mailbox.by_name(host).put_async((number, flops), size))
    times = {}
    for _ in range(task_count):
        number, start = results.get()
        times[number] = (start, Engine.clock)
    # Results come back in any order; the curves run along the task numbers.
    for number in sorted(times):
        start, back = times[number]
        started.addPoint(number, start)
        finished.addPoint(number, back)
    Comm.wait_all(sends)
    for host in workers:
        Mailbox.by_name(host).put((-1, 0), 0)
    print(f"{graph.title()}: {finished.text()} has {task_count} points.")


def worker():
    inbox = Mailbox.by_name(this_actor.get_host().name)
    results = Mailbox.by_name("results")
    while True:
        number, flops = inbox.get()
        if number < 0:
            break
        start = Engine.clock
        this_actor.execute(flops)
        results.put((number, start), 100)


def main(platform, deployment):
    return gridsim.run(platform, deployment)


def stop():
    gridsim.stop()
