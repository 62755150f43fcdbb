/*
 * Each flag records an open that succeeded here, so the destructor leaves already open or failed
 * storages alone.
 */
#include "CKEngine.h"

CKOpenFiles::CKOpenFiles(CKStorage& input, CKStorage& output) : input_(input), output_(output) {
  if (!input_.IsOpen()) openedInput_ = input_.Open() == kCKSuccess;
  if (!output_.IsOpen()) openedOutput_ = output_.Create(-1) == kCKSuccess;
}

CKOpenFiles::~CKOpenFiles() {
  if (openedInput_) input_.Close();
  if (openedOutput_) output_.Close();
}
