/*
 * Each ending is a throw; the strings travel as bare pointers and must outlive the unwinding.
 */
#include "platform/ProgramEnd.h"

void EndProgram() { throw ProgramEnded{}; }

void RaiseFatalError(const char* message, const char* where) {
  throw FatalErrorSignal{message, where};
}
