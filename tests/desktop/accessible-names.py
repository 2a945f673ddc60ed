#!/usr/bin/python3

# SPDX-FileCopyrightText: 2026 The Transportni problem developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Reads the running window's accessibility tree over the AT-SPI bus, as a
screen reader does, and checks what it would announce.

    accessible-names.py PID LIST [NAME[=TEXT] ...]

PID is the program's process; LIST is written with one line per showing
object, tab-separated: role, accessible name, text (an edit's contents, a
label's text where it offers one). Checks that
  - every showing edit has a non-empty accessible name and no two share one;
  - for each NAME argument a showing object of that name exists and, with
    =TEXT, holds that text.
The tree is read again, once a second, until the checks pass or WAIT seconds
(environment, default 10) have gone, so that a window still settling after a
click is read once it has settled. Prints what a screen reader would say for
each NAME and any check that failed; exits 1 if one did.
"""

import os
import sys
import time

import pyatspi

EDIT_ROLES = {pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY, pyatspi.ROLE_PASSWORD_TEXT, pyatspi.ROLE_SPIN_BUTTON}


def application(pid):
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def text_of(accessible):
    try:
        return accessible.queryText().getText(0, -1)
    except NotImplementedError:
        return ""


def showing_objects(app):
    """(role id, role name, name, text) of every showing object under app,
    in the order of the tree."""
    found = []

    def walk(accessible):
        if accessible is None:
            return
        if accessible.getState().contains(pyatspi.STATE_SHOWING):
            found.append((accessible.getRole(), accessible.getRoleName(), accessible.name, text_of(accessible)))
        for child in accessible:
            walk(child)

    walk(app)
    return found


def faults_in(objects, expected):
    faults = []
    names = {}
    for role, _, name, _ in objects:
        if role in EDIT_ROLES:
            names[name] = names.get(name, 0) + 1
    if "" in names:
        faults.append(f"{names.pop('')} showing edits have no accessible name")
    faults += [f"{count} edits are named {name!r}" for name, count in names.items() if count > 1]
    for want in expected:
        name, _, text = want.partition("=")
        match = [o for o in objects if o[2] == name]
        if not match:
            faults.append(f"no showing object named {name!r}")
        elif text and match[0][3] != text:
            faults.append(f"{name!r} holds {match[0][3]!r}, not {text!r}")
    return faults


def main():
    pid, listing, expected = int(sys.argv[1]), sys.argv[2], sys.argv[3:]
    deadline = time.monotonic() + float(os.environ.get("WAIT", "10"))
    # No single call may hang for longer than a few seconds.
    pyatspi.setTimeout(3000, 3000)
    objects, faults = [], ["the program never showed up on the AT-SPI bus"]
    while True:
        app = application(pid)
        if app is not None:
            objects = showing_objects(app)
            faults = faults_in(objects, expected)
        if not faults or time.monotonic() > deadline:
            break
        time.sleep(1)
    with open(listing, "w", encoding="utf-8") as out:
        for _, role_name, name, text in objects:
            out.write(f"{role_name}\t{name}\t{text}\n")
    for want in expected:
        name = want.partition("=")[0]
        for _, role_name, found, text in objects:
            if found == name:
                # A screen reader says the name, the role and, for an edit, its contents.
                print("heard:", ", ".join(part for part in (name, role_name, text) if part))
                break
    edits = sum(1 for o in objects if o[0] in EDIT_ROLES)
    print(f"{len(objects)} showing objects, {edits} of them edits, listed in {listing}")
    for fault in faults:
        print("  " + fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
