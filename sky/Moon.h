#pragma once
struct Services;

// The moon disc around (450, 100); softened by three passes when `smooth` is 1.
void DrawMoon(Services& services, float smooth);
