#!/usr/bin/python3
# Runs inside a terminal emulator for the desktop tests: puts the terminal in raw mode and appends
# every byte it receives to the state file (the first argument), so a test sees exactly what a
# program in the terminal would read (a literal Control-V arrives as byte 0x16).
import os
import sys
import termios
import tty

state_file = sys.argv[1]
tty.setraw(sys.stdin.fileno(), termios.TCSANOW)
with open(state_file, "ab", buffering=0) as out:
    while True:
        data = os.read(sys.stdin.fileno(), 4096)
        if not data:
            break
        out.write(data)
