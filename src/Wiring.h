// The windows of the design editor, the print preview and the vehicle library
// connected to the controller: the one wiring of the application, used by
// tovrane itself and by the walkthrough test.
#pragma once

namespace tovrane {

void ConnectApplicationWindows();

}  // namespace tovrane
