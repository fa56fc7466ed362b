// Writes the manual page: its template with the binary's tables of options,
// environment variables and exit statuses put in.
//   glimmerfall_manual TEMPLATE OUTPUT
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "engine/app/app_docs.hpp"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: glimmerfall_manual TEMPLATE OUTPUT\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  const std::string page{std::istreambuf_iterator<char>(in), {}};
  if (!in && !in.eof()) {
    std::cerr << "glimmerfall_manual: cannot read " << argv[1] << "\n";
    return 1;
  }
  const std::string tmp = std::string(argv[2]) + ".new";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out << eng::manualPage(page);
    if (!out.flush()) {
      std::cerr << "glimmerfall_manual: cannot write " << tmp << "\n";
      return 1;
    }
  }
  if (std::rename(tmp.c_str(), argv[2]) != 0) {
    std::cerr << "glimmerfall_manual: cannot write " << argv[2] << "\n";
    return 1;
  }
  return 0;
}
