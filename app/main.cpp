#include "app/App.h"

int main(int argc, char** argv) { return fitgame::RunApp(argc, argv); }
