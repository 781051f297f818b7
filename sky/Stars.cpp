#include "sky/Stars.h"

#include "platform/Services.h"

void DrawStars(Services&) {}
