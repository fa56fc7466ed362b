#include "engine/testing/app_main.hpp"

int main(int argc, char** argv) { return eng::runApp(argc, argv); }
