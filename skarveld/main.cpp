/*
 * Starts the drift program and returns 0 once Esc ends its loop.
 */
#include "skarveld_frame.h"

int main() {
  RunSkarveld();
  return 0;
}
