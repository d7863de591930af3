// Start-up: brings every subsystem up in its fixed order, shows the sign-on
// and notice screens and runs the title loop. Never returns; the program ends
// through Quit.
#pragma once

[[noreturn]] void GameMain();
