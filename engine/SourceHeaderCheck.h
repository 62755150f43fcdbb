#pragma once
// Whether a source file can hold a design of its format at all, tested
// before a conversion touches its destination: a file too short for its
// format's fixed header, one whose header fails the format's own marks, or
// one whose header points past the end holds no design, and converting it
// would only replace a good destination by an empty one.
#include <cstdint>
#include <string>

#include "BinaryFile.h"

namespace engine {

// Raises rt::kInvalidFileFormat, with a description that says what is
// wrong, when `source` (opened for reading) cannot be a design of the
// DesignFormatCode `code`. A valid header without records passes: that is an
// empty design. Codes without a format pass unchecked.
void CheckSourceHeader(int16_t code, rt::BinaryFile& source);

// Raises rt::kInvalidFileFormat for a source of `code` found damaged while it
// is read, saying why.
[[noreturn]] void RaiseDamagedSource(int16_t code, const std::string& why);

}  // namespace engine
