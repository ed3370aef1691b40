"""Master and workers that show their work on the network drawing: each worker raises its
host's red level while it computes, writes the task it is on above its host, and the master
marks the backbone link while it hands tasks out.

Deployment: master_worker_deployment.xml (same actors and arguments as master_worker.py).
"""

import gridsim
from sg_script_api import SimgridSimulationInterface
from simgrid import Mailbox, this_actor


def api():
    return SimgridSimulationInterface.instance()


def master(task_count, flops, size, *workers):
    task_count, flops, size = int(task_count), float(flops), int(size)
    api().setComponentMessage("Backbone", "carrying tasks")
    mailboxes = [Mailbox.by_name(host) for host in workers]
    for number in range(task_count):
        mailboxes[number % len(mailboxes)].put(("task", number, flops), size)
    for mailbox in mailboxes:
        mailbox.put(("stop", -1, 0), 0)
    api().setComponentMessage("Backbone", "")


def worker():
    host = this_actor.get_host().name
    mailbox = Mailbox.by_name(host)
    api().setComponentRedLevel(host, 0)
    while True:
        kind, number, flops = mailbox.get()
        if kind == "stop":
            break
        api().setComponentMessage(host, f"task {number}")
        api().incComponentRedLevel(host)
        this_actor.execute(flops)
        api().decComponentRedLevel(host)
    api().setComponentMessage(host, "idle")
    api().setComponentRedLevel(host, 0)


def main(platform, deployment):
    return gridsim.run(platform, deployment)


def stop():
    gridsim.stop()
