#pragma once
// One fuzz input through the readers of stored files: blob files, text lists
// and record chains. The first byte picks the reader, the second steers the
// operations, the rest becomes the file. Must neither crash nor hang; the
// library's own exceptions are the expected answer to damage.
#include <cstddef>
#include <cstdint>
#include <string>

namespace opslagfuzz {

// Selects administration 1 under basis folder `folder` (a native path).
void Opzet(const std::string& folder);
void Invoer(const uint8_t* data, size_t size);

}  // namespace opslagfuzz
