#pragma once
struct Services;

// The moon disc around (450, 100); softened by three passes when `smooth`.
void DrawMoon(Services& services, bool smooth);
