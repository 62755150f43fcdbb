#pragma once
// The engine's four compression members over files and byte arrays. A failure
// raises a RuntimeError that reaches the caller.
#include <cstdint>
#include <string>

namespace engine {

int32_t CompressFileExtern(const std::string& sourceFile, const std::string& destinationFile);
int32_t DecompressFileExtern(const std::string& sourceFile, const std::string& destinationFile);
std::string CompressMemExtern(const std::string& source);
std::string DecompressMemExtern(const std::string& source);

// CompressFileExtern's work, returning the kit's status: 0, or the negative
// code of the compressor or of a storage (a source that cannot be read, an
// output that cannot be written).
int32_t CompressFileStatus(const std::string& sourceFile, const std::string& destinationFile);

// DecompressFileExtern with the plain file held to at most maxBytes: a few
// bytes of a damaged stream can otherwise expand to gigabytes.
void DecompressFileBounded(const std::string& sourceFile, const std::string& destinationFile, int32_t maxBytes);

}  // namespace engine
