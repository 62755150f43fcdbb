#pragma once
// A scratch engine with the PCS tables built, and conversion by format code.
#include "EngineTestSupport.h"
#include "PcsCoordinateTables.h"
#include "StitchConvert.h"

class OtherFormatsTest : public enginetest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::BuildPcsDecodeTables();
    engine::BuildPcsEncodeTables();
  }
  void TearDown() override {
    engine::ClearPcsDecodeTables();
    engine::ClearPcsEncodeTables();
    EngineTest::TearDown();
  }
  int16_t Convert(int16_t from, const std::string& source, int16_t to, const std::string& dest) {
    engine::StitchConvertRequest r;
    r.sourceCode = from;
    r.destCode = to;
    r.sourcePath = Path(source);
    r.destPath = Path(dest);
    // The sidecars and the name fields follow the files, as on the conversion road.
    r.sidecarSourcePath = r.sourcePath;
    r.sidecarDestPath = r.colDestPath = r.designName = r.destPath;
    return engine::StitchConvert(engine::Module(), r);
  }
};
