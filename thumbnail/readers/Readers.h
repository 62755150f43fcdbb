#pragma once
// Every reader turns one design file into the blocks and figures of the
// design under load and returns a ThumbResult. The table in ReaderTable.cpp
// pairs them with their ThumbFormatIndex.
#include <cstdint>
#include <string>

#include "ReaderFrame.h"

namespace thumb {

using ThumbReader = int32_t (*)(const std::string& path, DesignBuilder& out);

// 3-byte family, bit-coded records (dst.cpp)
int32_t ReadDst(const std::string& path, DesignBuilder& out);
int32_t ReadTap(const std::string& path, DesignBuilder& out);
int32_t ReadT01(const std::string& path, DesignBuilder& out);
// 3-byte family, flag byte first (dsb.cpp)
int32_t ReadDsb(const std::string& path, DesignBuilder& out);
int32_t ReadT03(const std::string& path, DesignBuilder& out);
int32_t ReadBarudanU(const std::string& path, DesignBuilder& out);
// 3-byte family, flag byte last (dsz.cpp)
int32_t ReadDsz(const std::string& path, DesignBuilder& out);
int32_t ReadT04(const std::string& path, DesignBuilder& out);
int32_t ReadT05(const std::string& path, DesignBuilder& out);
int32_t ReadKsm(const std::string& path, DesignBuilder& out);
// 10O (ten_o.cpp) and EXP (exp.cpp)
int32_t Read10o(const std::string& path, DesignBuilder& out);
int32_t ReadExp(const std::string& path, DesignBuilder& out);
// Formats with colours of their own (vst.cpp, qep.cpp, xxx.cpp, jef.cpp,
// sew.cpp, emd.cpp, vp3.cpp)
int32_t ReadVst(const std::string& path, DesignBuilder& out);
int32_t ReadQep(const std::string& path, DesignBuilder& out);
int32_t ReadXxx(const std::string& path, DesignBuilder& out);
int32_t ReadJef(const std::string& path, DesignBuilder& out);
int32_t ReadSew(const std::string& path, DesignBuilder& out);
int32_t ReadEmd(const std::string& path, DesignBuilder& out);
int32_t ReadVp3(const std::string& path, DesignBuilder& out);
// PES through its PEC part, the Pfaff formats and SHV (pes.cpp, pcm.cpp,
// pcs.cpp, shv.cpp)
int32_t ReadPes(const std::string& path, DesignBuilder& out);
int32_t ReadPcm(const std::string& path, DesignBuilder& out);
int32_t ReadPcs(const std::string& path, DesignBuilder& out);
int32_t ReadShv(const std::string& path, DesignBuilder& out);
// The compressed containers (hus.cpp, vip.cpp)
int32_t ReadHus(const std::string& path, DesignBuilder& out);
int32_t ReadVip(const std::string& path, DesignBuilder& out);

struct ReaderEntry {
  int index;  // ThumbFormatIndex
  ThumbReader read;
  int32_t noMemoryResult;  // what running out of memory inside it reports
};

// The reader of a format index, or null when the control has none for it.
const ReaderEntry* FindReader(int index);

}  // namespace thumb
