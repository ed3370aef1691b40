"""Ping-pong: two actors send a message back and forth and measure the round trips.

Deployment: ping_pong_deployment.xml. Ping takes the number of rounds and the message size in
bytes; pong answers every message it receives on its own host's mailbox.
"""

import gridsim
from simgrid import Engine, Mailbox, this_actor


def ping(rounds, size):
    rounds, size = int(rounds), int(size)
    inbox = Mailbox.by_name("ping")
    outbox = Mailbox.by_name("pong")
    for number in range(rounds):
        sent = Engine.clock
        outbox.put(f"ping {number}", size)
        inbox.get()
        print(f"Round {number}: {Engine.clock - sent:.6f} s there and back.")
    outbox.put("bye", 0)


def pong():
    inbox = Mailbox.by_name("pong")
    outbox = Mailbox.by_name("ping")
    while True:
        message = inbox.get()
        if message == "bye":
            break
        outbox.put(message.replace("ping", "pong"), 1000)
    print(f"Pong on {this_actor.get_host().name} is done.")


def main(platform, deployment):
    return gridsim.run(platform, deployment)


def stop():
    gridsim.stop()
