// Moving a damaged profile file out of the way under a timestamped name, never deleting it.
#pragma once
#include <string>

namespace engine {

/// Renames `file` (and its SQLite companions `file`-wal/-shm/-journal when present) to
/// `file`.<tag>-YYYYMMDD-HHMMSS[-N], picking a name nothing has yet. Returns the new name; empty when the
/// rename failed (`error` tells why).
std::string MoveAside(const std::string& file, const std::string& tag, std::string& error);

}  // namespace engine
