// The program's resources: the application icon and the main menu.
#pragma once

// Makes them known to the window layer; the icon image lies beside the program.
void registerProgramResources();
