#pragma once
// EXP designs: no header, 2-byte moves, control pairs beginning 0x80 that apply
// to the move pair after them, no end record.
#include <string>

#include "ReadMove.h"

namespace rt {
class BinaryFile;
}

namespace engine::formats {

// One output record: the control pair its type calls for, then the move.
// `trimPending` is cleared when it has been written as a jump.
std::string EncodeExpRecord(int type, long dx, long dy, bool splitPending, bool& trimPending);

// Reads control pairs up to the next move pair; the end of the file ends the design.
ReadResult ReadExpRecord(rt::BinaryFile& source, ReadMove& out);

}  // namespace engine::formats
