#pragma once
#include <QString>

// Files replaced so that a crash or a full disk leaves either the old file
// or the new one, never a mix: the new one is written beside, flushed to the
// disk, then put in place by one rename.
namespace durable {

// Flushes a file's content, or a folder's list of names, to the disk.
bool syncFile(const QString &path);
bool syncFolder(const QString &folder);
// Puts source in target's place in one step (both on one file system) and
// flushes the folders. False, with the system's reason in why, on failure.
bool replace(const QString &source, const QString &target, QString *why = nullptr);
// The same step without the flushes, for a batch of renames that ends with
// one flush of each folder it touched.
bool rename(const QString &source, const QString &target, QString *why = nullptr);
// Gives source's content a second name without copying it (a hard link);
// false when the file system cannot or target exists.
bool link(const QString &source, const QString &target);

} // namespace durable
