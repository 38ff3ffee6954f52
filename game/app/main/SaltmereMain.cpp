// Entry point of the game program. The application object arrives with the
// engine window; until then the program only reports what it is.
#include <cstdio>

int main()
{
    std::puts("Saltmere 1.00");
    return 0;
}
