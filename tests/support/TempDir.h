#pragma once

#include <string>

/// A fresh folder under the system temp folder, removed with its contents on destruction.
class TempDir
{
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return m_path; }
    /// Path of a file inside the folder (not created).
    std::string File(const std::string& name) const;

private:
    std::string m_path;
};

/// Writes bytes to a file, replacing it. Returns false on failure.
bool WriteFileBytes(const std::string& path, const std::string& bytes);
/// Reads a whole file; empty when it cannot be read.
std::string ReadFileBytes(const std::string& path);
