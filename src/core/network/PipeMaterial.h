// What a network file says a pipe is made of, as the schedule needs to know
// it: concrete (scheduled), another material (not: the program vouches only
// for concrete pipes), or a text it does not know. Exporters write the
// material in many forms and languages ("RCP", "Steel Reinforced Concrete",
// "Betoni", "béton armé", "uPVC", "DICL").
#pragma once

#include <string_view>

namespace tovrane {

enum class EPipeMaterial { NoneGiven, Concrete, Other, Unknown };

EPipeMaterial ClassifyPipeMaterial(std::string_view material);

}  // namespace tovrane
