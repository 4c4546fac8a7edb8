"""SMTP sink for the tests: listens on 127.0.0.1 (a free port), prints the
port on its first line, and stores every message it receives in FOLDER as
NNNN.eml (the raw message) and NNNN.json (envelope and parsed parts).
With --drop-answer N the answer to the end of the Nth message is lost: the
message is stored, then the connection is closed instead of the "250 OK".
With --refuse ADDRESS that recipient is refused ("550"), as a relay refuses
an address it does not know. Runs until it is killed.
Usage: /usr/bin/python3 smtp_sink.py FOLDER [--drop-answer N] [--refuse ADDRESS]"""
import asyncio
import base64
import email
import json
import os
import sys
from email import policy

from aiosmtpd.smtp import SMTP


class Store:
    def __init__(self, folder, drop_answer, refused):
        self.folder = folder
        self.count = 0
        self.drop_answer = drop_answer
        self.refused = refused

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address in self.refused:
            return "550 5.1.1 No such user here"
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        self.count += 1
        stem = os.path.join(self.folder, "%04d" % self.count)
        raw = envelope.content
        message = email.message_from_bytes(raw, policy=policy.default)
        body = message.get_body(preferencelist=("plain",))
        summary = {
            "mail_from": envelope.mail_from,
            "rcpt_tos": envelope.rcpt_tos,
            "to": str(message.get("To", "")),
            "subject": str(message.get("Subject", "")),
            "body": body.get_content() if body is not None else None,
            "attachments": [
                {
                    "filename": part.get_filename(),
                    "content_type": part.get_content_type(),
                    "data": base64.b64encode(part.get_payload(decode=True) or b"").decode(),
                }
                for part in message.iter_attachments()
            ],
        }
        with open(stem + ".eml", "wb") as f:
            f.write(raw)
        # Written under another name first, so a reader never sees half a file.
        with open(stem + ".tmp", "w", encoding="utf-8") as f:
            json.dump(summary, f)
        os.replace(stem + ".tmp", stem + ".json")
        if self.count == self.drop_answer:
            server.transport.close()
        return "250 OK"


async def main(folder, drop_answer, refused):
    loop = asyncio.get_running_loop()
    handler = Store(folder, drop_answer, refused)
    server = await loop.create_server(lambda: SMTP(handler, hostname="sink.test"), "127.0.0.1", 0)
    print(server.sockets[0].getsockname()[1], flush=True)
    await server.serve_forever()


if __name__ == "__main__":
    drop = None
    refused = []
    options = sys.argv[2:]
    while options:
        if options[0] == "--drop-answer" and len(options) >= 2:
            drop, options = int(options[1]), options[2:]
        elif options[0] == "--refuse" and len(options) >= 2:
            refused.append(options[1])
            options = options[2:]
        else:
            sys.exit("unknown option " + options[0])
    asyncio.run(main(sys.argv[1], drop, refused))
