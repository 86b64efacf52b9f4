// The two forms of a rule that keeps a design's inputs consistent.
#pragma once

namespace tovrane {

// How a rule treats the design's current value: keep it when it lies in the
// rule's range (otherwise replace it), or always replace it.
enum class TRuleForm { Keep, Reset };

}  // namespace tovrane
