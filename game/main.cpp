#include <cstdio>

int main(int, char**) {
  std::puts("glimmerfall");
  return 0;
}
