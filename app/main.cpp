// The velmora executable: hands the command line to the application.
#include "app/App.h"

int main(int argc, char** argv) { return app::Main(argc, argv); }
