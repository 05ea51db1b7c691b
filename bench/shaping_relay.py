#!/usr/bin/env python3
"""A TCP relay on 127.0.0.1 that makes every connection look like a link to a distant host.

nginx's limit_rate applies per request and lets the first second's worth of bytes through
at once, so a client that asks for short ranges on fresh connections is never slowed down.
A real slow link caps each connection from its first byte; this relay does that, with no
burst beyond one read chunk, so every client pays the same per-connection price.

With --rtt it also delays the traffic of every connection by a round trip: each direction
by half of it, and a connection's first request by one round trip more (the handshake a
real link would have cost before it). With --vanish-after the upstream server "goes away"
once that many bytes went to clients: every connection is cut and new ones are refused.

usage: shaping_relay.py LISTEN_PORT UPSTREAM_PORT BYTES_PER_SECOND [--rtt MS]
                        [--vanish-after BYTES]
Prints "ready" once it listens, and "vanished YYYY-MM-DD HH:MM:SS,mmm" (UTC) when it cuts.
Only ever connects to 127.0.0.1:UPSTREAM_PORT.
"""
import argparse
import asyncio
import time

HOST = "127.0.0.1"


class Relay:
    def __init__(self, upstream_port, rate, rtt, vanish_after):
        self.upstream_port = upstream_port
        self.rate = rate
        self.half_trip = rtt / 2.0
        self.vanish_after = vanish_after
        self.delivered = 0
        self.writers = set()
        self.server = None
        self.vanished = False

    def vanish(self):
        if self.vanished:
            return
        self.vanished = True
        stamp = time.strftime("%Y-%m-%d %H:%M:%S", time.gmtime())
        print("vanished %s,%03d" % (stamp, int(time.time() * 1000) % 1000), flush=True)
        self.server.close()
        for writer in list(self.writers):
            writer.close()

    async def forward(self, reader, writer, capped, first_delay):
        """Copies reader to writer through a delay line; capped: never ahead of the rate."""
        loop = asyncio.get_running_loop()
        line = asyncio.Queue(maxsize=64)

        async def receive():
            extra = first_delay
            try:
                while True:
                    data = await reader.read(65536 if not capped else max(4096, min(65536, self.rate // 50)))
                    await line.put((loop.time() + self.half_trip + extra, data))
                    extra = 0
                    if not data:
                        break
            except (ConnectionError, asyncio.CancelledError):
                await line.put((loop.time(), b""))

        async def send():
            started = None
            sent = 0
            try:
                while True:
                    due, data = await line.get()
                    wait = due - loop.time()
                    if wait > 0:
                        await asyncio.sleep(wait)
                    if not data:
                        break
                    if capped and self.rate:
                        if started is None:
                            started = loop.time()
                        ahead = (sent + len(data)) / self.rate - (loop.time() - started)
                        if ahead > 0:
                            await asyncio.sleep(ahead)
                    writer.write(data)
                    sent += len(data)
                    await writer.drain()
                    if capped:
                        self.delivered += len(data)
                        if self.vanish_after and self.delivered >= self.vanish_after:
                            self.vanish()
                            break
            except (ConnectionError, asyncio.CancelledError):
                pass
            finally:
                writer.close()

        await asyncio.gather(receive(), send())

    async def handle(self, client_reader, client_writer):
        if self.vanished:
            client_writer.close()
            return
        try:
            upstream_reader, upstream_writer = await asyncio.open_connection(HOST, self.upstream_port)
        except OSError:
            client_writer.close()
            return
        self.writers.update((client_writer, upstream_writer))
        handshake = 2 * self.half_trip
        try:
            await asyncio.gather(
                self.forward(client_reader, upstream_writer, False, handshake),
                self.forward(upstream_reader, client_writer, True, 0),
            )
        finally:
            self.writers.discard(client_writer)
            self.writers.discard(upstream_writer)


async def main():
    parser = argparse.ArgumentParser(usage=__doc__)
    parser.add_argument("listen_port", type=int)
    parser.add_argument("upstream_port", type=int)
    parser.add_argument("rate", type=int)
    parser.add_argument("--rtt", type=float, default=0.0, help="round trip in milliseconds")
    parser.add_argument("--vanish-after", type=int, default=0)
    args = parser.parse_args()
    if args.rate < 0 or args.rtt < 0 or args.vanish_after < 0:
        parser.error("rate, round trip and byte count must not be negative")
    relay = Relay(args.upstream_port, args.rate, args.rtt / 1000.0, args.vanish_after)
    relay.server = await asyncio.start_server(relay.handle, HOST, args.listen_port, backlog=256)
    print("ready", flush=True)
    try:
        await relay.server.serve_forever()
    except asyncio.CancelledError:
        pass
    # Once vanished, stay up without listening, so the run's end decides when to stop.
    while True:
        await asyncio.sleep(3600)


if __name__ == "__main__":
    try:
        asyncio.run(main())
    except KeyboardInterrupt:
        pass
