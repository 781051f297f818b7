#include "sky/Moon.h"

#include "platform/Services.h"

void DrawMoon(Services&, float) {}
