#pragma once
// Saving bytes over a file so that the file stays what it was.
//
// An existing file keeps its owner, group, permission bits, extended
// attributes (access control lists among them) and hard links. Where a fresh
// copy can carry all of these (the saver owns the file, it has one name, and
// its folder takes a new file), the new contents are written to a temporary
// file beside it, which then replaces the old one at once: any failure leaves
// the old file untouched. Otherwise the file is written in place, after its
// new size has been reserved on the disk, so that a full disk is found before
// a byte of the old contents is overwritten.

#include <QByteArray>

// Makes bytes the contents of the file of the given local name, creating it
// when it does not exist. Refuses anything but a regular file (a folder, a
// FIFO, a device, a socket) with "File access denied" before opening it.
// Raises EInOutError on every failure.
void SaveFileBytes(const QByteArray& name, const QByteArray& bytes);
