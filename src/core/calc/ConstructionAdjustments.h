// The construction adjustments: construction loads checked with a higher
// support type or pipe load class than the in-service design (StSupportType,
// StBeddingFactor, StPipeLoadClass). The analysis applies them in keep form
// before the construction run; the construction page offers them.
#pragma once

#include "calc/RuleForm.h"
#include "model/Design.h"

namespace tovrane {

// The class code of the highest pipe load class (class 10).
inline constexpr int HighestPipeLoadClass = static_cast<int>(PipeLoadClasses.size());

// Support adjustment is offered except for jacked pipes and HS3 support.
bool SupportAdjustmentOffered(const TDesignData& d);
// Whether pipes of the design's nominal diameter are made in a load class
// (its proof load is not zero).
bool MadeAtDiameter(const TDesignData& d, int loadClass);

// Support adjustment: not offered for jacked pipes or HS3 support (then off).
// The construction support type is the in-service one in reset form, when
// not adjusting and when it lies outside the in-service type .. HS3.
void SupportTypeAdjustment(TDesign& design, TRuleForm form);
// The construction bedding factor: the maximum of a raised support type,
// otherwise the in-service bedding factor.
void ConstructionBeddingFactor(TDesign& design);
// Class adjustment: the construction class is the in-service one in reset
// form, when not adjusting and when it lies outside the in-service class .. 6;
// a class not made at the diameter falls back to the next lower one.
void PipeLoadClassAdjustment(TDesign& design, TRuleForm form);
// All three, in that order.
void ConstructionAdjustments(TDesign& design, TRuleForm form);

}  // namespace tovrane
