/*
 * The value app::Main returns reaches the process's exit status through ProcessExit::End.
 */
#include "app/App.h"
#include "engine/platform/ProcessExit.h"

int main(int argc, char** argv) { return engine::ProcessExit::End(app::Main(argc, argv)); }
