#pragma once
// The picture's one filter: an in-place average of ten samples around each pixel of a
// rectangle, pass after pass, polling the keyboard once per computed value. The samples
// are the eight neighbours and the pixel itself twice, each as the screen holds it when the
// value is worked out (-1 off the screen), so that every value reads those written before.
#include "smoothing/SmoothingPasses.h"

struct Services;

// Runs the filter over `smoothing`'s rectangle. A key seen by a poll ends the program,
// leaving the values written before that poll; a rectangle FilterTakes refuses ends it as
// an illegal call. Each user keeps its rectangle beside what it softens: the ground's and
// the hint's in landscape/, the moon's in sky/.
void SmoothRegion(Services& services, const SmoothingPasses& smoothing);
