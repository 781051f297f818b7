#pragma once
struct Services;

// The cone of 40 ribs of 90 segments around the crater at (190, 230); a key ends the
// program before the next segment is drawn.
void DrawVolcano(Services& services);
