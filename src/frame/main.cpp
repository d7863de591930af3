// The executable's entry: everything else lives in the game library.
#include "frame/startup.h"

int main(int argc, char** argv) {
    // The game takes no command-line arguments; whatever is given is ignored.
    static_cast<void>(argc);
    static_cast<void>(argv);
    GameMain();
}
