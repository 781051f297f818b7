#pragma once
struct Services;

// Up to 100 single-pixel stars, only on black pixels of the upper screen.
void DrawStars(Services& services);
