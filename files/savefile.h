// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Saving bytes over a file so that the file stays what it was, and so that a
// save killed at any point leaves the old contents or the new ones.
//
// An existing file keeps its owner, group, permission bits, extended
// attributes (access control lists among them) and hard links. Where a fresh
// copy can carry all of these (the saver owns the file, it has one name, and
// its folder takes a new file), the new contents are written to a copy beside
// it, ".NAME.<ten base-36 digits>.saving", which then replaces the old one at
// once by a rename, after which the folder is synced. Otherwise the file is
// written in place: its space is reserved first, so that a full disk is found
// before a byte of the old contents changes, and one write turns the old
// contents into the new ones; new contents shorter than the old are followed
// by Ctrl-Z up to the old length until the file is cut to their size, so the
// file always reads as the old problem or the new one. docs/saving.md gives
// the reasoning and the exact guarantee.
//
// The save writes only a file the user may write: a file its owner made
// read-only is refused, though its folder would take the copy that replaces
// it (root, who may write any file, replaces it). The name is resolved once:
// a symbolic link is followed when the saver made it, or root, or the owner
// of the file it leads to, and refused otherwise. After that the file is
// taken by its name within its folder, opened once, never through a link, and
// the file opened must be the one first looked at; a name that has changed
// hands in between is refused and nothing is written.
//
// Copies that killed saves left behind in the folder are removed by a later
// save there, once they are a minute old and no one holds them locked.

#include <QByteArray>

// Makes bytes the contents of the file of the given local name, creating it
// when it does not exist. Refuses anything but a regular file (a folder, a
// FIFO, a device, a socket, a link to nothing) with "File access denied"
// before opening it, and so a file the user may not write, a link of a user
// who could lead the saver to someone else's file, and a name that leads to
// another file when it is opened than when it was looked at. Raises
// EInOutError on every failure.
void saveFileBytes(const QByteArray& name, const QByteArray& bytes);
