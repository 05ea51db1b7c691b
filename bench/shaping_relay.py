#!/usr/bin/env python3
"""A TCP relay on 127.0.0.1 that caps every connection's download direction at a fixed rate.

nginx's limit_rate applies per request and lets the first second's worth of bytes through
at once, so a client that asks for short ranges on fresh connections is never slowed down.
A real slow link caps each connection from its first byte; this relay does that, with no
burst beyond one read chunk, so every client pays the same per-connection price.

usage: shaping_relay.py LISTEN_PORT UPSTREAM_PORT BYTES_PER_SECOND
Prints "ready" once it listens. Only ever connects to 127.0.0.1:UPSTREAM_PORT.
"""
import asyncio
import sys

HOST = "127.0.0.1"


async def forward(reader, writer, rate):
    """Copies reader to writer; with a rate, never ahead of rate x time since the first byte."""
    loop = asyncio.get_running_loop()
    chunk = max(4096, min(65536, rate // 50)) if rate else 65536
    started = None
    sent = 0
    try:
        while True:
            data = await reader.read(chunk)
            if not data:
                break
            if rate:
                if started is None:
                    started = loop.time()
                ahead = (sent + len(data)) / rate - (loop.time() - started)
                if ahead > 0:
                    await asyncio.sleep(ahead)
            writer.write(data)
            sent += len(data)
            await writer.drain()
    except (ConnectionError, asyncio.CancelledError):
        pass
    finally:
        writer.close()


async def relay(client_reader, client_writer, upstream_port, rate):
    try:
        upstream_reader, upstream_writer = await asyncio.open_connection(HOST, upstream_port)
    except OSError:
        client_writer.close()
        return
    await asyncio.gather(
        forward(client_reader, upstream_writer, 0),
        forward(upstream_reader, client_writer, rate),
    )


async def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    listen_port, upstream_port, rate = (int(value) for value in sys.argv[1:4])
    if rate <= 0:
        sys.exit("the rate must be positive")
    server = await asyncio.start_server(
        lambda r, w: relay(r, w, upstream_port, rate), HOST, listen_port, backlog=256)
    print("ready", flush=True)
    async with server:
        await server.serve_forever()


if __name__ == "__main__":
    try:
        asyncio.run(main())
    except KeyboardInterrupt:
        pass
