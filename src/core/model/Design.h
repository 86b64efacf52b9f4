// One design of a project: its record and the results of its last analysis.
#pragma once

#include "model/DesignTypes.h"
#include "model/Results.h"

namespace tovrane {

class TDesign {
 public:
  TDesignData& Data() noexcept { return FData; }
  const TDesignData& Data() const noexcept { return FData; }

 private:
  TDesignData FData;
};

}  // namespace tovrane
