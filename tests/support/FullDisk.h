#pragma once

#include <string>

/// A full disk under one notepad, as SQLite meets it: while filled, every
/// write to the file and to its journal fails with SQLITE_FULL ("database or
/// disk is full"); reads go on. Installed as SQLite's default file system
/// layer for its lifetime, so it reaches connections opened meanwhile
/// (the program's own included); one at a time.
class FullDisk
{
public:
    FullDisk();
    ~FullDisk();
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    /// Writes to path and to the files SQLite keeps beside it fail from now on.
    void Fill(const std::string& path);
    /// Writes succeed again.
    void Free();
    bool IsFull() const;
};
