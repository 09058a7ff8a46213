/*
 * Entry point that runs RunTossamek until Escape is held, then exits with status zero.
 */
#include "tossamek_frame.h"

int main() {
  RunTossamek();
  return 0;
}
