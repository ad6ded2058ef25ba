#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace platform {

class SqliteError;

// Whether an open failed because the file itself is damaged (it is not a database, or fails its
// integrity check): the only faults that may move a store aside. A full disk, a permission fault,
// a lock or a failing device say nothing about the file.
bool MeansDamage(const SqliteError& e);

// What stops a store at `path` from opening or saving, and what the player can do about it, for a
// fault that is not damage: "the disk is full (12 MB free on /data): free some space ...".
std::string DescribeFault(const std::filesystem::path& path, const SqliteError& e);

// Set when something at `path` that is not a regular file (a folder, a FIFO, a device, a socket)
// stands where the store or one of its side files belongs: what it is. A symbolic link counts as
// what it points to. Never opens the path, so a FIFO cannot block the caller.
std::optional<std::string> NotARegularFile(const std::filesystem::path& path);

}  // namespace platform
