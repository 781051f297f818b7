#pragma once
class Display;

// Attributes 1..6 in the calm night colours, or in the brighter fire-lit ones.
void SetPaletteCalm(Display& display);
void SetPaletteFire(Display& display);
