#!/usr/bin/python3
"""A mail server for tests, on 127.0.0.1 only.

    smtp_sink.py --port 0 --out DIR [--refuse] [--auth] [--lifetime SECONDS]

Prints "PORT=<n>" as its first line on stdout. Each message received is kept
in DIR as NNNN.eml (the raw message, as sent after DATA) next to NNNN.session
(lines "mail_from=", "rcpt_to=", one per recipient, and with --auth "login="
and "password=" of the client's AUTH). Both are complete before the client
gets its 250 for the message.

--refuse answers every MAIL, RCPT and DATA with a 5xx reply.
--auth offers AUTH PLAIN and LOGIN without TLS and accepts any login.

The server stops when its stdin reaches end of file (the test that started
it is gone or done) or after --lifetime seconds (120 by default).

Needs aiosmtpd: run it with Debian's /usr/bin/python3.
"""

import argparse
import asyncio
import logging
import os
import sys
import threading

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword

REFUSAL = "554 5.7.1 Transaction refused by the test server"


class Sink:
    def __init__(self, out, refuse):
        self.out = out
        self.refuse = refuse
        self.count = 0

    async def handle_MAIL(self, server, session, envelope, address, mail_options):
        if self.refuse:
            return REFUSAL
        envelope.mail_from = address
        envelope.mail_options.extend(mail_options)
        return "250 OK"

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if self.refuse:
            return REFUSAL
        envelope.rcpt_tos.append(address)
        envelope.rcpt_options.extend(rcpt_options)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        if self.refuse:
            return REFUSAL
        self.count += 1
        stem = os.path.join(self.out, "%04d" % self.count)
        lines = ["mail_from=" + (envelope.mail_from or "")]
        lines += ["rcpt_to=" + rcpt for rcpt in envelope.rcpt_tos]
        login = session.auth_data
        if isinstance(login, LoginPassword):
            lines.append("login=" + login.login.decode("utf-8", "replace"))
            lines.append("password=" + login.password.decode("utf-8", "replace"))
        write_whole(stem + ".session", ("\n".join(lines) + "\n").encode("utf-8"))
        write_whole(stem + ".eml", envelope.original_content)
        return "250 OK: message accepted"


def write_whole(path, data):
    """Writes under a temporary name first, so a reader never sees half a file."""
    partial = path + ".part"
    with open(partial, "wb") as f:
        f.write(data)
    os.replace(partial, path)


def accept_any_login(server, session, envelope, mechanism, auth_data):
    return AuthResult(success=True, auth_data=auth_data)


def stop_at_end_of_stdin(loop, stop):
    def wait():
        try:
            while sys.stdin.buffer.read(4096):
                pass
        except (OSError, ValueError):
            pass
        loop.call_soon_threadsafe(stop.set)

    threading.Thread(target=wait, daemon=True).start()


async def serve(args):
    loop = asyncio.get_running_loop()
    handler = Sink(args.out, args.refuse)
    options = {"hostname": "sink.test", "timeout": 30, "loop": loop}
    if args.auth:
        options.update(auth_require_tls=False, authenticator=accept_any_login)
    server = await loop.create_server(
        lambda: SMTP(handler, **options), host="127.0.0.1", port=args.port)
    port = server.sockets[0].getsockname()[1]
    print("PORT=%d" % port, flush=True)

    stop = asyncio.Event()
    stop_at_end_of_stdin(loop, stop)
    try:
        await asyncio.wait_for(stop.wait(), timeout=args.lifetime)
    except asyncio.TimeoutError:
        pass
    server.close()
    await server.wait_closed()


def main():
    parser = argparse.ArgumentParser(description="SMTP sink for tests")
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--out", required=True)
    parser.add_argument("--refuse", action="store_true")
    parser.add_argument("--auth", action="store_true")
    parser.add_argument("--lifetime", type=float, default=120.0)
    args = parser.parse_args()
    if not os.path.isdir(args.out):
        parser.error("--out must name an existing folder")
    logging.basicConfig(level=logging.ERROR)
    asyncio.run(serve(args))


if __name__ == "__main__":
    main()
