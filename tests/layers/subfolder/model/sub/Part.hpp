  #  include "export/DxfOut.h"
