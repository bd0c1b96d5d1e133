#pragma once
// Small data files that must survive crashes: bounded reads and all-or-nothing replacement.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace engine {

// Replaces `target` with `bytes`: writes "<name>.tmp" in the same folder, flushes it to disk and
// renames it over the target, so a crash or a full disk leaves the old file or the new one, never a
// mix. On failure returns false with the reason in `error`; the target is untouched and the
// temporary file removed.
bool replaceFileAtomically(const std::filesystem::path& target, std::span<const std::uint8_t> bytes,
                           std::string& error);

// Reads a whole regular file of at most `maxBytes`. False with the reason (unreadable, not a
// regular file, too large) in `error`.
bool readSmallFile(const std::filesystem::path& file, std::size_t maxBytes, std::vector<std::uint8_t>& out,
                   std::string& error);

}  // namespace engine
