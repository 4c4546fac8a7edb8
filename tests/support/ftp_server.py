"""FTP server for the tests: listens on 127.0.0.1 (a free port), prints the
port on its first line and serves ROOT. Users: "clerk" (password "s3cret",
full rights), "guest" (empty password, full rights) and "reader" (password
"s3cret", may read but not store). With --tls CERT KEY it offers explicit
TLS with that certificate and requires it. Runs until it is killed.
Usage: /usr/bin/python3 ftp_server.py ROOT [--tls CERT KEY]"""
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer


def main():
    root = sys.argv[1]
    authorizer = DummyAuthorizer()
    authorizer.add_user("clerk", "s3cret", root, perm="elradfmwMT")
    authorizer.add_user("guest", "", root, perm="elradfmwMT")
    authorizer.add_user("reader", "s3cret", root, perm="elr")
    handler = FTPHandler
    if len(sys.argv) >= 5 and sys.argv[2] == "--tls":
        from pyftpdlib.handlers import TLS_DTPHandler, TLS_FTPHandler

        class EarlyHandshakeDTPHandler(TLS_DTPHandler):
            """Takes a data connection's TLS handshake before its transfer
            command (libcurl shakes hands as soon as it connects); the stock
            handler closes a data connection that speaks first."""

            def readable(self):
                if not self.receive and not self._initialized:
                    return self._ssl_accepting or self._ssl_want_read
                return super().readable()

        handler = TLS_FTPHandler
        handler.dtp_handler = EarlyHandshakeDTPHandler
        handler.certfile = sys.argv[3]
        handler.keyfile = sys.argv[4]
        # Nothing in the clear: a client that does not take TLS cannot log in.
        handler.tls_control_required = True
        handler.tls_data_required = True
    handler.authorizer = authorizer
    handler.passive_ports = None
    server = FTPServer(("127.0.0.1", 0), handler)
    print(server.socket.getsockname()[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
