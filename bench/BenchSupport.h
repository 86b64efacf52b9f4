// Shared set-up of the benchmark programs.
#pragma once

#include "vlib/VLibManager.h"

namespace tovrane::bench {

// Loads the delivered system library beside the program, once.
inline void LoadSystemLibraryOnce() {
  static const bool loaded = [] {
    TVLibManager::GetInstance().LoadSystemLibrary();
    return true;
  }();
  (void)loaded;
}

}  // namespace tovrane::bench
