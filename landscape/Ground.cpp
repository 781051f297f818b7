#include "landscape/Ground.h"

#include "platform/Services.h"

void DrawGround(Services&) {}
