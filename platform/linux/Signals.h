#pragma once
// The terminal's signals as requests the window acts on at its next hook: the handlers
// only count, because nothing else is safe inside a signal handler. SIGINT is the break
// key; SIGTERM and SIGHUP end the program in order.
#include <cstdint>

void InstallSignalHandlers();

// SIGINTs received since the last call.
int TakeInterruptRequests();
// Whether SIGTERM or SIGHUP has been received.
bool EndRequested();
