// Placeholder stand-in emulator: prints a banner, a divider and no games.
#include <cstdio>

int main()
{
    std::printf("Quorvantix: A Retro 3D-Era Arcade Emulator (Version 0.3a)\r\n");
    std::printf("-------         -----\r\n");
    return 0;
}
