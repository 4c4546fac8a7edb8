"""FTP server for the tests: listens on 127.0.0.1 (a free port), prints the
port on its first line and serves ROOT. Users: "clerk" (password "s3cret",
full rights), "guest" (empty password, full rights) and "reader" (password
"s3cret", may read but not store), each starting in ROOT; "staff" (password
"s3cret", full rights) starts in its home folder ROOT/home/staff and may go
up to ROOT, as a login on a real server does. With --tls CERT KEY it offers
explicit TLS with that certificate and requires it. With --log FILE it
appends the name of every command it receives to FILE, one a line. A
failing network, once per server: with --cut-data N the first upload is cut
once N bytes of it have arrived (both connections closed, the part received
kept), or with --cut-upload K the Kth upload instead; with --drop-answer CMD
the first CMD received is carried out and its last answer never sent (the
connection is closed instead). With --no-rename the logins may store but not
rename; with --no-replace they may not rename over a file that exists, as
some servers refuse. With --over-quota the first upload is taken whole, then
refused as over the login's quota and removed. With --other-page every page
renamed into place is at once replaced by another workstation's. With
--endless-read every file is read back as a stream that never ends, its
size told as a terabyte. Runs
until it is killed.
Usage: /usr/bin/python3 ftp_server.py ROOT [--tls CERT KEY] [--log FILE]
       [--cut-data N] [--cut-upload K] [--drop-answer CMD] [--no-rename]
       [--no-replace] [--over-quota] [--other-page] [--endless-read]"""
import logging
import os
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer

HOMES = {"staff": "/home/staff"}


class EndlessProducer:
    """A file's content that never ends."""

    def more(self):
        return b"<P>and more</P>\r\n" * 4096


def main():
    root = sys.argv[1]
    options = sys.argv[2:]
    tls = None
    log = None
    cut_data = None
    drop_answer = None
    rename = "f"
    cut_upload = 1
    no_replace = False
    over_quota = False
    other_page = False
    endless_read = False
    while options:
        if options[0] == "--tls" and len(options) >= 3:
            tls, options = options[1:3], options[3:]
        elif options[0] == "--log" and len(options) >= 2:
            log, options = options[1], options[2:]
        elif options[0] == "--cut-data" and len(options) >= 2:
            cut_data, options = int(options[1]), options[2:]
        elif options[0] == "--cut-upload" and len(options) >= 2:
            cut_upload, options = int(options[1]), options[2:]
        elif options[0] == "--other-page":
            other_page, options = True, options[1:]
        elif options[0] == "--endless-read":
            endless_read, options = True, options[1:]
        elif options[0] == "--over-quota":
            over_quota, options = True, options[1:]
        elif options[0] == "--no-replace":
            no_replace, options = True, options[1:]
        elif options[0] == "--drop-answer" and len(options) >= 2:
            drop_answer, options = options[1].upper(), options[2:]
        elif options[0] == "--no-rename":
            rename, options = "", options[1:]
        else:
            sys.exit("unknown option " + options[0])
    authorizer = DummyAuthorizer()
    full = "elrad" + rename + "mwMT"
    authorizer.add_user("clerk", "s3cret", root, perm=full)
    authorizer.add_user("guest", "", root, perm=full)
    authorizer.add_user("reader", "s3cret", root, perm="elr")
    authorizer.add_user("staff", "s3cret", root, perm=full)
    for home in HOMES.values():
        os.makedirs(os.path.join(root, home.lstrip("/")), exist_ok=True)
    faults = {"cut": cut_data, "drop": drop_answer, "uploads": 0, "quota": over_quota}
    base = FTPHandler
    dtp_base = FTPHandler.dtp_handler
    if tls:
        from pyftpdlib.handlers import TLS_DTPHandler, TLS_FTPHandler

        class EarlyHandshakeDTPHandler(TLS_DTPHandler):
            """Takes a data connection's TLS handshake before its transfer
            command (libcurl shakes hands as soon as it connects); the stock
            handler closes a data connection that speaks first."""

            def readable(self):
                if not self.receive and not self._initialized:
                    return self._ssl_accepting or self._ssl_want_read
                return super().readable()

        base = TLS_FTPHandler
        dtp_base = EarlyHandshakeDTPHandler
        base.certfile = tls[0]
        base.keyfile = tls[1]
        # Nothing in the clear: a client that does not take TLS cannot log in.
        base.tls_control_required = True
        base.tls_data_required = True

    class CuttingDTPHandler(dtp_base):
        def handle_read(self):
            super().handle_read()
            if (faults["cut"] is not None and self.receive and self.cmd_channel.cut_this
                    and self.tot_bytes_received >= faults["cut"]):
                faults["cut"] = None
                self.file_obj.flush()
                # The control connection first, so that no answer goes out.
                self.cmd_channel.close()

        handle_read_event = handle_read

        def close(self):
            if faults["quota"] and self.receive and self.transfer_finished and not self._closed:
                faults["quota"] = False
                self._resp = ("552 Exceeded storage allocation.", logging.getLogger("pyftpdlib").warning)
                name = self.file_obj.name
                super().close()
                os.remove(name)
                return
            super().close()

    class Handler(base):
        dtp_handler = CuttingDTPHandler if cut_data is not None or over_quota else dtp_base
        dropping = False
        cut_this = False

        def ftp_STOR(self, file, *args, **kwargs):
            faults["uploads"] += 1
            self.cut_this = faults["uploads"] == cut_upload
            return super().ftp_STOR(file, *args, **kwargs)

        def ftp_RETR(self, file):
            if not endless_read:
                return super().ftp_RETR(file)
            if not self.fs.isfile(file):
                self.respond("550 No such file.")
                return
            self.push_dtp_data(EndlessProducer(), isproducer=True, cmd="RETR")
            return file

        def ftp_SIZE(self, path):
            if endless_read:
                self.respond("213 1000000000000")
                return
            return super().ftp_SIZE(path)

        def ftp_RNTO(self, path):
            if no_replace and self._rnfr and os.path.lexists(path):
                self._rnfr = None
                self.respond("550 Cannot rename over an existing file.")
                return
            done = super().ftp_RNTO(path)
            if other_page and os.path.exists(path):
                with open(path, "wb") as f:
                    f.write(b"<HTML><BODY>Another workstation's schedule</BODY></HTML>\r\n")
            return done

        def process_command(self, cmd, *args, **kwargs):
            if faults["drop"] == cmd:
                faults["drop"] = None
                self.dropping = True
            return super().process_command(cmd, *args, **kwargs)

        def respond(self, resp, *args, **kwargs):
            if self._closed:
                return
            # A preliminary answer (1xx) still goes; the last one is lost.
            if self.dropping and not resp.startswith("1"):
                self.dropping = False
                self.ioloop.call_later(0, self.close, _errback=self.handle_error)
                return
            return super().respond(resp, *args, **kwargs)

        def on_login(self, username):
            if username in HOMES:
                self.fs.cwd = HOMES[username]

        def pre_process_command(self, line, cmd, arg):
            if log:
                with open(log, "a") as f:
                    f.write(cmd + "\n")
            return super().pre_process_command(line, cmd, arg)

    Handler.authorizer = authorizer
    Handler.passive_ports = None
    server = FTPServer(("127.0.0.1", 0), Handler)
    print(server.socket.getsockname()[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
