/*
 * Sets the construction-stage support type, bedding factor and pipe load class on the design data
 * from the in-service values and the adjustment flags. ConstructionAdjustments needs this order:
 * the bedding factor reads the construction support type set first, and the class search reads
 * proof loads at the design's diameter.
 */
#include "calc/ConstructionAdjustments.h"

#include "calc/Calc.h"
#include "util/Rounding.h"

namespace tovrane {

bool SupportAdjustmentOffered(const TDesignData& d) {
  return d.InstallationCondition() != ConditionCode::JackingPipe && d.SupportType() != SupportCode::HS3;
}

bool MadeAtDiameter(const TDesignData& d, int loadClass) {
  return CompareAtPrecision(TCalculator::GetInstance().CrackLoad(d.NominalDiameter(), loadClass), 0.0, 1.0) != 0;
}

void SupportTypeAdjustment(TDesign& design, TRuleForm form) {
  TDesignData& d = design.Data();
  if (!SupportAdjustmentOffered(d)) {
    d.SetAdjustSupportType(false);
  }
  // Without the adjustment construction loads use the in-service support.
  if (form == TRuleForm::Reset || !d.AdjustSupportType() || d.StSupportType() < d.SupportType() ||
      d.StSupportType() > SupportCode::HS3) {
    d.SetStSupportType(d.SupportType());
  }
}

void ConstructionBeddingFactor(TDesign& design) {
  TDesignData& d = design.Data();
  // If the support type has no table entry, the in-service bedding factor is used.
  const TSupportTypeInfo* support = ByCode(SupportTypes, d.StSupportType());
  const bool raised =
      d.InstallationCondition() != ConditionCode::JackingPipe && d.StSupportType() != d.SupportType();
  d.SetStBeddingFactor(raised && support != nullptr ? support->MaximumBeddingFactor : d.BeddingFactor());
}

void PipeLoadClassAdjustment(TDesign& design, TRuleForm form) {
  TDesignData& d = design.Data();
  if (form == TRuleForm::Reset || !d.AdjustPipeLoadClass() || d.StPipeLoadClass() < d.PipeLoadClass() ||
      d.StPipeLoadClass() > HighestPipeLoadClass) {
    d.SetStPipeLoadClass(d.PipeLoadClass());
  }
  // Only classes made at this diameter can be chosen.
  while (d.StPipeLoadClass() > d.PipeLoadClass() && !MadeAtDiameter(d, d.StPipeLoadClass())) {
    d.SetStPipeLoadClass(d.StPipeLoadClass() - 1);
  }
}

void ConstructionAdjustments(TDesign& design, TRuleForm form) {
  SupportTypeAdjustment(design, form);
  ConstructionBeddingFactor(design);
  PipeLoadClassAdjustment(design, form);
}

}  // namespace tovrane
