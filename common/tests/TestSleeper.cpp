// A child program for the process tests: started without arguments, it runs until the file
// named by CORVELLA_SLEEPER_STOP exists (at most a minute) and then ends with status 0.

#include <cstdlib>

#include <unistd.h>

int main()
{
    const char* stopFile = std::getenv("CORVELLA_SLEEPER_STOP");
    for (int i = 0; i < 6000; ++i) {
        if (!stopFile || ::access(stopFile, F_OK) == 0)
            return 0;
        ::usleep(10000);
    }
    return 1;
}
