#!/usr/bin/env python3
"""Records what Debian's telnet client sends to a server, for the replay tests.

Listens on a loopback port of its own, runs telnet in a pseudo-terminal, types keys into it and
writes every chunk the server received, one line of hex per read, to standard output. Two modes:
  line       `telnet 127.0.0.1 PORT`, and the server sends nothing: the client negotiates nothing
             and stays in line mode (local echo, a whole line sent at Enter)
  character  `telnet 127.0.0.1 -PORT`, negotiating from the start as it does on the telnet port;
             the server opens with the door's requests (WILL ECHO, WILL SGA, DO SGA, WILL BINARY,
             DO BINARY) and answers the client's offers as the door does (terminal type and
             window size taken, everything else refused): the client then sends each key as it
             is typed
Usage: record-telnet-client.py line|character > fixture
"""
import os
import pty
import select
import socket
import subprocess
import sys
import time

OPENING = bytes([255, 251, 1, 255, 251, 3, 255, 253, 3, 255, 251, 0, 255, 253, 0])
WILL, WONT, DO, DONT, SB, SE, IAC = 251, 252, 253, 254, 250, 240, 255
AGREED = {0, 1, 3}  # BINARY, ECHO, SGA
TTYPE, NAWS = 24, 31
KEYS = [b"x", b"y", b"z", b"\r"]  # three keys and Enter


def collect(conn, seconds, chunks):
    """Reads what the client sends for `seconds`, chunk by chunk."""
    deadline = time.monotonic() + seconds
    while (left := deadline - time.monotonic()) > 0:
        ready, _, _ = select.select([conn], [], [], left)
        if not ready:
            return
        data = conn.recv(4096)
        if not data:
            return
        chunks.append(data)


def answers(chunk, answered):
    """What the door answers to the client's requests in `chunk`, each request once."""
    out = b""
    for i in range(len(chunk) - 2):
        if chunk[i] != IAC or chunk[i + 1] not in (WILL, DO):
            continue
        command, option = chunk[i + 1], chunk[i + 2]
        if (command, option) in answered:
            continue
        answered.add((command, option))
        if option in AGREED:
            continue  # an answer to the door's own request
        if command == WILL and option in (TTYPE, NAWS):
            out += bytes([IAC, DO, option])
            if option == TTYPE:
                out += bytes([IAC, SB, TTYPE, 1, IAC, SE])
        else:
            out += bytes([IAC, DONT if command == WILL else WONT, option])
    return out


def drain(fd):
    """Empties the client's terminal output so the client never blocks writing to it."""
    while select.select([fd], [], [], 0)[0]:
        try:
            if not os.read(fd, 4096):
                return
        except OSError:
            return


def main():
    mode = sys.argv[1] if len(sys.argv) > 1 else ""
    if mode not in ("line", "character"):
        sys.exit(__doc__)
    server = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    server.bind(("127.0.0.1", 0))
    server.listen(1)
    port = server.getsockname()[1]
    pid, fd = pty.fork()
    if pid == 0:
        target = str(port) if mode == "line" else "-" + str(port)
        os.execvp("telnet", ["telnet", "--", "127.0.0.1", target])
    server.settimeout(10)
    conn, _ = server.accept()
    version = subprocess.run(["telnet", "--version"], capture_output=True, text=True).stdout
    print(f"# {version.splitlines()[0]}, {mode} mode: scripts/record-telnet-client.py {mode}")
    chunks = []
    answered = set()
    if mode == "character":
        conn.sendall(OPENING)
        for _ in range(4):
            got = []
            collect(conn, 0.5, got)
            chunks += got
            reply = b"".join(answers(c, answered) for c in got)
            if reply:
                conn.sendall(reply)
    else:
        collect(conn, 1.0, chunks)
    print("# at connect" + (" (after the door's requests)" if mode == "character" else ""))
    for chunk in chunks:
        print(chunk.hex(" "))
    print("# keys typed: x y z Enter")
    for key in KEYS:
        drain(fd)
        os.write(fd, key)
        chunks = []
        collect(conn, 0.5, chunks)
        for chunk in chunks:
            print(chunk.hex(" "))
    conn.close()
    os.kill(pid, 9)
    os.waitpid(pid, 0)


if __name__ == "__main__":
    main()
