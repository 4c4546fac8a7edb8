"""FTP server for the tests: listens on 127.0.0.1 (a free port), prints the
port on its first line and serves ROOT. Users: "clerk" (password "s3cret",
full rights), "guest" (empty password, full rights) and "reader" (password
"s3cret", may read but not store), each starting in ROOT; "staff" (password
"s3cret", full rights) starts in its home folder ROOT/home/staff and may go
up to ROOT, as a login on a real server does. With --tls CERT KEY it offers
explicit TLS with that certificate and requires it. With --log FILE it
appends the name of every command it receives to FILE, one a line. Runs
until it is killed.
Usage: /usr/bin/python3 ftp_server.py ROOT [--tls CERT KEY] [--log FILE]"""
import os
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer

HOMES = {"staff": "/home/staff"}


def main():
    root = sys.argv[1]
    options = sys.argv[2:]
    tls = None
    log = None
    while options:
        if options[0] == "--tls" and len(options) >= 3:
            tls, options = options[1:3], options[3:]
        elif options[0] == "--log" and len(options) >= 2:
            log, options = options[1], options[2:]
        else:
            sys.exit("unknown option " + options[0])
    authorizer = DummyAuthorizer()
    authorizer.add_user("clerk", "s3cret", root, perm="elradfmwMT")
    authorizer.add_user("guest", "", root, perm="elradfmwMT")
    authorizer.add_user("reader", "s3cret", root, perm="elr")
    authorizer.add_user("staff", "s3cret", root, perm="elradfmwMT")
    for home in HOMES.values():
        os.makedirs(os.path.join(root, home.lstrip("/")), exist_ok=True)
    base = FTPHandler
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
        base.dtp_handler = EarlyHandshakeDTPHandler
        base.certfile = tls[0]
        base.keyfile = tls[1]
        # Nothing in the clear: a client that does not take TLS cannot log in.
        base.tls_control_required = True
        base.tls_data_required = True

    class Handler(base):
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
