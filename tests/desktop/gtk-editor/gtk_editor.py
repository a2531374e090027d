#!/usr/bin/python3
# A GTK 4 text editor for the desktop tests, driven like the Qt test editor: one text view whose
# text is written to the state file (the first argument) after every change, and commands, one
# per line, on standard input, each answered with "ok":
#   text <JSON string>    replace the whole text (caret at the end)
#   select <start> <end>  select a range (character offsets)
#   focus                 give the text view the keyboard focus again
#   button                give the keyboard focus to the button below the text view
#   password              give the keyboard focus to the password entry below it, whose text is
#                         written to the state file's name with ".password" after every change
# Whether the window is the active one is written to the state file's name with ".active" ("1" or
# "0") whenever it changes.
# "ready" is printed once the window is shown. The text view sits inside a box and a scrolled
# window, as in real editors.
import json
import os
import sys

import gi

gi.require_version("Gtk", "4.0")
from gi.repository import Gio, GLib, Gtk  # noqa: E402

state_file = sys.argv[1] if len(sys.argv) > 1 else None


def save(buffer):
    if not state_file:
        return
    text = buffer.get_text(buffer.get_start_iter(), buffer.get_end_iter(), True)
    temporary = state_file + ".new"
    with open(temporary, "w", encoding="utf-8") as out:
        out.write(text)
    os.replace(temporary, state_file)


def activate(app):
    window = Gtk.ApplicationWindow(application=app, title="Quillory GTK Test Editor")
    window.set_default_size(500, 300)
    box = Gtk.Box(orientation=Gtk.Orientation.VERTICAL)
    scrolled = Gtk.ScrolledWindow(vexpand=True)
    view = Gtk.TextView()
    scrolled.set_child(view)
    button = Gtk.Button(label="OK")
    password = Gtk.PasswordEntry()
    box.append(scrolled)
    box.append(button)
    box.append(password)
    window.set_child(box)
    buffer = view.get_buffer()
    buffer.connect("changed", save)
    save(buffer)

    def save_password(entry):
        if state_file:
            with open(state_file + ".password", "w", encoding="utf-8") as out:
                out.write(entry.get_text())

    password.connect("changed", save_password)

    def save_active(*_):
        if state_file:
            with open(state_file + ".active", "w", encoding="utf-8") as out:
                out.write("1" if window.is_active() else "0")

    window.connect("notify::is-active", save_active)
    pending = b""

    def command(line):
        if line.startswith("text "):
            buffer.set_text(json.loads(line[5:]))
            buffer.place_cursor(buffer.get_end_iter())
        elif line.startswith("select "):
            _, start, end = line.split(" ")
            buffer.select_range(buffer.get_iter_at_offset(int(start)), buffer.get_iter_at_offset(int(end)))
        elif line == "focus":
            window.present()
            view.grab_focus()
        elif line == "button":
            button.grab_focus()
        elif line == "password":
            password.grab_focus()
        print("ok", flush=True)

    def readable(fd, condition):
        nonlocal pending
        data = os.read(fd, 4096)
        if not data:
            app.quit()
            return False
        pending += data
        while b"\n" in pending:
            line, pending = pending.split(b"\n", 1)
            command(line.decode("utf-8"))
        return True

    GLib.unix_fd_add_full(GLib.PRIORITY_DEFAULT, sys.stdin.fileno(), GLib.IOCondition.IN | GLib.IOCondition.HUP,
                          readable)
    window.present()
    view.grab_focus()
    print("ready", flush=True)


app = Gtk.Application(application_id="org.quillory.GtkTestEditor", flags=Gio.ApplicationFlags.NON_UNIQUE)
app.connect("activate", activate)
app.run([sys.argv[0]])
