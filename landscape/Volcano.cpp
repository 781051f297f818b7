#include "landscape/Volcano.h"

#include "platform/Services.h"

void DrawVolcano(Services&) {}
