/*
 * Entry point: hands control to RunOrmundai, then exits with status 0.
 */
#include "ormundai_frame.h"

int main() {
  RunOrmundai();
  return 0;
}
