#pragma once
struct Services;

// The textured ground band, y 295..450, softened by three passes; a key ends the
// program during the softening.
void DrawGround(Services& services);
