"""Master and workers: the master hands computation tasks out to the workers in turn.

Deployment: master_worker_deployment.xml. The master takes the number of tasks, the flops of
a task, the bytes it carries and the hosts of the workers; every worker serves the mailbox
named after its host until it receives a task of no work.
"""

import gridsim
from simgrid import Mailbox, this_actor


class Task:
    def __init__(self, name, flops):
        self.name = name
        self.flops = flops


def master(task_count, flops, size, *workers):
    task_count, flops, size = int(task_count), float(flops), int(size)
    mailboxes = [Mailbox.by_name(host) for host in workers]
    for number in range(task_count):
        mailboxes[number % len(mailboxes)].put(Task(f"Task {number}", flops), size)
    for mailbox in mailboxes:
        mailbox.put(Task("Finalize", 0), 0)
    print(f"The master sent {task_count} tasks to {len(mailboxes)} workers.")


def worker():
    host = this_actor.get_host().name
    mailbox = Mailbox.by_name(host)
    done = 0
    while True:
        task = mailbox.get()
        if task.flops <= 0:
            break
        this_actor.execute(task.flops)
        done += 1
    print(f"The worker on {host} computed {done} tasks.")


def main(platform, deployment):
    return gridsim.run(platform, deployment)


def stop():
    gridsim.stop()
